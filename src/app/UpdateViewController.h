#pragma once

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>

// The forced-update screen that covers the window while the server says this
// version is over: the server's notice (HTML) and the button "立即更新". While
// it shows it holds the keyboard focus, so typing never reaches what it covers.
class UpdateViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit UpdateViewController(QObject *parent = nullptr);

    void setUpdateURL(const QString &url) { updateURL_ = url; }
    QString updateURL() const { return updateURL_; }
    // Shown when the view is built; a later notice is kept but not shown.
    void setUpdateContent(const QString &content) { updateContent_ = content; }
    QString updateContent() const { return updateContent_; }
    // Opens the update address outside the program.
    void clickUpdateButton();

    platform::web::WebView *noticeView() const { return notice_; }

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *addNoticePanel(QWidget *view);
    void takeFocus();

    QString updateURL_;
    QString updateContent_;
    QPointer<platform::web::WebView> notice_;
    QMetaObject::Connection focusGuard_;
};
