#pragma once

#include "account/weibo/WBAuthorizeDelegate.h"
#include "account/weibo/WBAuthorizeWebView.h"
#include "account/weibo/WBAuthorizeWebViewDelegate.h"
#include "account/weibo/WBRequest.h"
#include "platform/foundation/WeakDelegate.h"

#include <QObject>
#include <QPointer>

#include <memory>

// One run of the authorisation: shows the authorise page with a fresh random
// state, takes the code from the return and exchanges it for the token. Going
// away, it cancels its token request and hides its page.
class WBAuthorize : public QObject, public WBAuthorizeWebViewDelegate, public WBRequestDelegate {
    Q_OBJECT
public:
    WBAuthorize(const QString &appKey, const QString &appSecret, QObject *parent = nullptr);
    ~WBAuthorize() override;

    void setRedirectURI(const QString &redirectURI) { redirectURI_ = redirectURI; }
    void setDelegate(WBAuthorizeDelegate *delegate) { delegate_ = delegate; }

    void startAuthorize();
    void requestAccessTokenWithAuthorizeCode(const QString &code);

    // The page while it is shown.
    WBAuthorizeWebView *webView() const { return webView_; }

    void didReceiveAuthorizeCode(WBAuthorizeWebView *webView, const QString &code) override;
    void didFailWithError(WBRequest *request, const WBError &error) override;
    void didFinishLoadingWithResult(WBRequest *request, const QVariant &result) override;

private:
    QString appKey_;
    QString appSecret_;
    QString redirectURI_;
    QString state_;
    std::unique_ptr<WBRequest> request_;
    platform::foundation::WeakDelegate<WBAuthorizeDelegate> delegate_;
    QPointer<WBAuthorizeWebView> webView_;
};
