#pragma once

#include "platform/web/WebViewDelegate.h"

#include <QStringList>
#include <QUrl>

#include <utility>
#include <vector>

namespace testsupport {

// A web view's delegate that notes every load event and refuses the
// addresses it is told to; waitForFinish waits on the event loop.
class WebLoadRecorder : public platform::web::WebViewDelegate {
public:
    bool shouldStartLoadWithRequest(platform::web::WebView *, const QUrl &url, bool isMainFrame) override;
    void webViewDidStartLoad(platform::web::WebView *) override { ++started; }
    void webViewDidFinishLoad(platform::web::WebView *) override { ++finished; }
    void didFailLoadWithError(platform::web::WebView *, const QString &) override { ++failed; }

    // True once finished (or failed, with orFail) has reached count.
    bool waitForFinish(int count = 1, bool orFail = false) const;

    QStringList refused;
    std::vector<std::pair<QUrl, bool>> asked; // address, main frame
    int started = 0;
    int finished = 0;
    int failed = 0;
};

} // namespace testsupport
