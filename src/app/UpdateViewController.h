#pragma once

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>

// The forced-update screen that covers the window while the server says this
// version is over: the server's notice (HTML) and the button "立即更新".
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

private:
    QWidget *addNoticePanel(QWidget *view);

    QString updateURL_;
    QString updateContent_;
    QPointer<platform::web::WebView> notice_;
};
