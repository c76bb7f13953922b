#pragma once

#include "platform/net/HttpClient.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <QPointer>

// The registration form, flipped in place of the login screen's panel: e-mail,
// user name and the password twice in a table of text fields (tag 2000, each
// field tag 1001), which are the only store of what was typed. A success flips
// back and posts REGISTER_SUCCESS with the name and the password, on which
// the login screen logs in.
class RegisterView : public platform::ui::ImageView,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kTableTag = 2000;
    static constexpr int kRowLabelTag = 1000;
    static constexpr int kRowFieldTag = 1001;

    // Lays itself out at its own frame in parent.
    explicit RegisterView(QWidget *parent = nullptr);

    void setFromView(QWidget *view) { fromView_ = view; }
    QWidget *fromView() const { return fromView_; }
    bool isRegistering() const { return registering_; }

    // "立即注册".
    void registerAction();
    // "返回": flip back to the login screen's panel.
    void hideForm();

    // The login screen's request signature: the server checks both forms alike.
    static QString accountSignature(const QString &name, const QString &password);

    int numberOfSectionsInTableView(platform::ui::TableView *tableView) override;
    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;

private:
    QString fieldText(int row) const;
    void showMessage(const QString &message, double seconds);
    void stopWith(const QString &message);
    void sendRegistration(const QString &email, const QString &name, const QString &password);
    void registerAnswered(const platform::net::HttpResponse &response);
    void registerSucceed();

    QPointer<QWidget> fromView_;
    platform::ui::TableView *table_ = nullptr;
    bool registering_ = false;
    platform::net::HttpHandle request_;
};
