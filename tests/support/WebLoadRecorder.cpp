/*
 * Records each load request, refuses the listed addresses, and counts started, finished and failed
 * loads. A URL is refused only when its full string matches an entry exactly.
 */
#include "support/WebLoadRecorder.h"

#include "support/EventLoopWait.h"

namespace testsupport {

bool WebLoadRecorder::shouldStartLoadWithRequest(platform::web::WebView *, const QUrl &url, bool isMainFrame)
{
    asked.emplace_back(url, isMainFrame);
    return !refused.contains(url.toString());
}

bool WebLoadRecorder::waitForFinish(int count, bool orFail) const
{
    // For example, count 2 with orFail is met by one finish and one failure.
    return waitFor([&] { return finished + (orFail ? failed : 0) >= count; });
}

} // namespace testsupport
