/*
 * Sets the environment variable TUJIAN_ plus the given name and rereads the settings. On
 * destruction it unsets the variable and rereads them again.
 */
#include "support/ScopedSetting.h"

#include "platform/services/Settings.h"

namespace testsupport {

ScopedSetting::ScopedSetting(const char *name, const QByteArray &value)
    : variable_(QByteArray("TUJIAN_") + name)
{
    // The reload comes right after, so settings read from now on see the new value.
    qputenv(variable_.constData(), value);
    platform::services::Settings::reload();
}

ScopedSetting::~ScopedSetting()
{
    qunsetenv(variable_.constData());
    platform::services::Settings::reload();
}

} // namespace testsupport
