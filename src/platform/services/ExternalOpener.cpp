#include "platform/services/ExternalOpener.h"

#include "platform/foundation/Logging.h"
#include <QDesktopServices>

namespace platform::services {

namespace {

ExternalOpener::Hook &testHook()
{
    static ExternalOpener::Hook hook;
    return hook;
}

} // namespace

bool ExternalOpener::openURL(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // The scheme only: the rest of an address may carry tokens.
        qCWarning(lcServices, "ExternalOpener: refused an address of scheme \"%s\"", qPrintable(scheme));
        return false;
    }
    if (testHook())
        return testHook()(url);
    return QDesktopServices::openUrl(url);
}

void ExternalOpener::setTestHook(Hook hook)
{
    testHook() = std::move(hook);
}

} // namespace platform::services
