#pragma once

#include "account/weibo/WBAuthorizeWebViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/web/WebViewDelegate.h"

#include <QUrl>
#include <QWidget>

namespace platform::ui {
class ActivityIndicatorView;
}
namespace platform::web {
class WebView;
}

// Weibo's authorise page in a dark panel over the whole window (portrait).
// It watches every navigation, redirects included: the return to the
// redirect address is cancelled and read (WBRedirect); a good code goes to
// the delegate, any other return only hides the page. A click outside the
// panel hides the page too. The window owns the page while it is shown.
class WBAuthorizeWebView : public QWidget, public platform::web::WebViewDelegate {
    Q_OBJECT
public:
    static constexpr QRect kPanelFrame{74, 292, 620, 460};
    static constexpr int kLoadTimeoutMs = 60000;

    WBAuthorizeWebView();

    void setDelegate(WBAuthorizeWebViewDelegate *delegate) { delegate_ = delegate; }
    // The address Weibo returns to and the state it must bring back.
    void setRedirect(const QUrl &redirectURI, const QString &state);
    void loadRequestWithURL(const QUrl &url);
    void show(bool animated);
    // Fades out (0.3 s) and leaves the window; a second call does nothing.
    void hide(bool animated);

    platform::web::WebView *webView() const { return webView_; }
    QWidget *panelView() const { return panelView_; }
    platform::ui::ActivityIndicatorView *indicatorView() const { return indicatorView_; }

    bool shouldStartLoadWithRequest(platform::web::WebView *webView, const QUrl &url, bool isMainFrame) override;
    void webViewDidStartLoad(platform::web::WebView *webView) override;
    void webViewDidFinishLoad(platform::web::WebView *webView) override;
    void didFailLoadWithError(platform::web::WebView *webView, const QString &error) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *panelView_;
    QWidget *containerView_;
    platform::web::WebView *webView_;
    platform::ui::ActivityIndicatorView *indicatorView_;
    platform::foundation::WeakDelegate<WBAuthorizeWebViewDelegate> delegate_;
    QUrl redirectURI_;
    QString state_;
    // Set once Weibo has returned: later returns are cancelled and ignored.
    bool returned_ = false;
    bool hiding_ = false;
};
