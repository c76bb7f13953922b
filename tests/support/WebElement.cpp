/*
 * Polls a web view until an element exists or until its grabbed picture shows more than one
 * colour. Each wait runs the event loop through waitFor up to a deadline. A QPointer guards the
 * view, so a deleted view ends the wait with false.
 */
#include "support/WebElement.h"

#include "platform/web/WebView.h"
#include "support/EventLoopWait.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>

namespace testsupport {

bool waitForElement(platform::web::WebView *page, const QString &id, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QPointer<platform::web::WebView> view(page);
    while (view && !deadline.hasExpired()) {
        // Shared with the callback, which may come after a time-out.
        auto found = std::make_shared<std::optional<bool>>();
        view->evaluateJavaScript(QStringLiteral("!!document.getElementById('%1')").arg(id),
                                 [found](const QVariant &value) { *found = value.toBool(); });
        // remainingTime is what is left of the one deadline shared by all rounds.
        if (!waitFor([&] { return found->has_value(); }, static_cast<int>(deadline.remainingTime())))
            return false;
        // A false answer sends the loop round to ask again.
        if (**found)
            return true;
    }
    return false;
}

namespace {

// Compares every pixel with the top-left one. An empty image counts as one colour.
bool isOneColour(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

} // namespace

bool waitForDrawnPage(platform::web::WebView *page, int timeoutMs)
{
    const QPointer<platform::web::WebView> view(page);
    // The view is grabbed again on each poll.
    return waitFor([&] { return view && !isOneColour(view->grab().toImage()); }, timeoutMs);
}

} // namespace testsupport
