#include "support/WebElement.h"

#include "platform/web/WebView.h"
#include "support/EventLoopWait.h"

#include <QDeadlineTimer>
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
        if (!waitFor([&] { return found->has_value(); }, static_cast<int>(deadline.remainingTime())))
            return false;
        if (**found)
            return true;
    }
    return false;
}

} // namespace testsupport
