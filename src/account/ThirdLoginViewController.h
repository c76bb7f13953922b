#pragma once

#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewDelegate.h"

#include <QPointer>
#include <QUrl>

// The log-in through a partner's (Weibo's or QQ's) pages on the login site,
// flipped in place of the login screen's panel. The site's last page holds
// the result as JSON text; a success stores the login state and posts
// THIRD_LOGIN_SUCCESS, on which the login screen finishes and closes. The
// login address carries the client secret and is never logged.
class ThirdLoginViewController : public platform::ui::ViewController, public platform::web::WebViewDelegate {
    Q_OBJECT
public:
    explicit ThirdLoginViewController(QObject *parent = nullptr);

    // Set by the login screen before it asks for the view.
    void setTitleText(const QString &text) { titleText_ = text; }
    QString titleText() const { return titleText_; }
    void setLoginURL(const QUrl &url) { loginURL_ = url; }
    QUrl loginURL() const { return loginURL_; }
    void setFromView(QWidget *view) { fromView_ = view; }
    QWidget *fromView() const { return fromView_; }
    platform::web::WebView *webView() const { return webView_; }

    // "取消": flip back to the login screen's panel.
    void clickCloseButton();
    // Takes a finished page's text as the site's result, when it is one.
    void readPage(const QUrl &page, const QString &text);

    bool shouldStartLoadWithRequest(platform::web::WebView *webView, const QUrl &url, bool isMainFrame) override;
    void webViewDidFinishLoad(platform::web::WebView *webView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString titleText_;
    QUrl loginURL_;
    QPointer<QWidget> fromView_;
    QPointer<platform::web::WebView> webView_;
};
