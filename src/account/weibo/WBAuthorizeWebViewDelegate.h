/*
 * Receives the authorise code read from Weibo's return.
 */
#pragma once

#include <QString>

class WBAuthorizeWebView;

class WBAuthorizeWebViewDelegate {
public:
    virtual ~WBAuthorizeWebViewDelegate() = default;
    virtual void didReceiveAuthorizeCode(WBAuthorizeWebView *webView, const QString &code) = 0;
};
