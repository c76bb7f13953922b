#include "platform/services/ExternalOpener.h"

#include "platform/foundation/Logging.h"
#include "platform/services/DesktopProgram.h"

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
    const QString program = DesktopProgram::find(QStringLiteral("URL_OPENER"));
    if (program.isEmpty()) {
        qCWarning(lcServices, "ExternalOpener: no program opens web addresses");
        return false;
    }
    return DesktopProgram::start(program, {url.toString(QUrl::FullyEncoded)}, "ExternalOpener: the web opener");
}

void ExternalOpener::setTestHook(Hook hook)
{
    testHook() = std::move(hook);
}

} // namespace platform::services
