/*
 * Records each URL given to ExternalOpener in the list itself, with the hook returning true, until
 * destruction removes the hook.
 */
#include "support/OpenedOutside.h"

#include "platform/services/ExternalOpener.h"

namespace testsupport {

OpenedOutside::OpenedOutside()
{
    platform::services::ExternalOpener::setTestHook([this](const QUrl &url) {
        append(url);
        return true;
    });
}

OpenedOutside::~OpenedOutside()
{
    platform::services::ExternalOpener::setTestHook({});
}

} // namespace testsupport
