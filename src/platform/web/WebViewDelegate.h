#pragma once

#include <QString>
#include <QUrl>

namespace platform::web {

class WebView;

// What a web view tells its delegate about loads; every operation does
// nothing (or allows) by default.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    // Asked for every navigation of the page and of each of its frames.
    virtual bool shouldStartLoadWithRequest(WebView *webView, const QUrl &url, bool isMainFrame)
    {
        Q_UNUSED(webView);
        Q_UNUSED(url);
        Q_UNUSED(isMainFrame);
        return true;
    }
    virtual void webViewDidStartLoad(WebView *webView) { Q_UNUSED(webView); }
    virtual void webViewDidFinishLoad(WebView *webView) { Q_UNUSED(webView); }
    // A load that failed or was stopped.
    virtual void didFailLoadWithError(WebView *webView, const QString &error)
    {
        Q_UNUSED(webView);
        Q_UNUSED(error);
    }
};

} // namespace platform::web
