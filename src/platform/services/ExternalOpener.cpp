/*
 * Passes web addresses to the desktop's opener program, refusing an invalid address or any scheme
 * other than http and https with a log line that names only the scheme. A test hook, once set,
 * receives the accepted addresses in place of the desktop.
 */
#include "platform/services/ExternalOpener.h"

#include "platform/foundation/Logging.h"
#include "platform/net/WebAddress.h"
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
    // The check comes before the hook, so tests see the same refusals the desktop path makes.
    if (!url.isValid() || !net::isWebAddress(url)) {
        net::logRefused(lcServices(), "ExternalOpener", url);
        return false;
    }
    if (testHook())
        return testHook()(url);
    const QString program = DesktopProgram::find(QStringLiteral("URL_OPENER"));
    if (program.isEmpty()) {
        qCWarning(lcServices, "ExternalOpener: no program opens web addresses");
        return false;
    }
    // The address goes as a single, fully encoded argument, so spaces and other special characters
    // reach the opener percent-encoded, with no shell involved.
    return DesktopProgram::start(program, {url.toString(QUrl::FullyEncoded)}, "ExternalOpener: the web opener");
}

void ExternalOpener::setTestHook(Hook hook)
{
    testHook() = std::move(hook);
}

} // namespace platform::services
