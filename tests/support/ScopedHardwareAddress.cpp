/*
 * Sets DeviceFacts' hardware address override for the object's lifetime. Destruction clears it
 * with nullopt rather than restoring an earlier override.
 */
#include "support/ScopedHardwareAddress.h"

#include "platform/services/DeviceFacts.h"

namespace testsupport {

using platform::services::DeviceFacts;

ScopedHardwareAddress::ScopedHardwareAddress(const QString &address)
{
    DeviceFacts::setHardwareAddressOverride(address);
}

ScopedHardwareAddress::~ScopedHardwareAddress()
{
    DeviceFacts::setHardwareAddressOverride(std::nullopt);
}

} // namespace testsupport
