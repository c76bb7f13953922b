/*
 * Reports facts about the device, mostly read from settings: the system version, model, bundle
 * version and screen scale, while isPad and orientation always answer a tablet in portrait.
 * hardwareAddress gives a network interface's Ethernet-style address, and a test override set
 * through setHardwareAddressOverride takes precedence over the real interfaces.
 */
#include "platform/services/DeviceFacts.h"

#include "platform/services/Settings.h"

#include <QNetworkInterface>

namespace platform::services {

namespace {

// The densest screens a tablet of this kind has.
constexpr double kMaxScreenScale = 3;

// A function-local static; an override holding an empty string is an override meaning "no
// address", distinct from nullopt.
std::optional<QString> &addressOverride()
{
    static std::optional<QString> address;
    return address;
}

bool hasEthernetAddress(const QNetworkInterface &interface)
{
    const QString address = interface.hardwareAddress();
    // Five colons means six octets, which rules out interfaces with no hardware address or with a
    // longer one; the all-zero address is refused as well.
    return address.count(u':') == 5 && address != QLatin1String("00:00:00:00:00:00");
}

} // namespace

QString DeviceFacts::systemVersion()
{
    return Settings::value(QStringLiteral("SYSTEM_VERSION"));
}

QString DeviceFacts::modelId()
{
    return Settings::value(QStringLiteral("DEVICE_MODEL"));
}

bool DeviceFacts::isPad()
{
    return true;
}

DeviceFacts::Orientation DeviceFacts::orientation()
{
    return Orientation::Portrait;
}

QString DeviceFacts::bundleVersion()
{
    return Settings::value(QStringLiteral("BUNDLE_VERSION"));
}

double DeviceFacts::screenScale()
{
    return Settings::realValue(QStringLiteral("SCREEN_SCALE"), 1, kMaxScreenScale);
}

QString DeviceFacts::hardwareAddress()
{
    if (addressOverride())
        return *addressOverride();
    const QString name = Settings::value(QStringLiteral("NETWORK_INTERFACE"));
    // When an interface is named, only that one is consulted: a missing name or one without an
    // address gives an empty result, with no fallback to the others.
    if (!name.isEmpty()) {
        const QNetworkInterface interface = QNetworkInterface::interfaceFromName(name);
        return interface.isValid() && hasEthernetAddress(interface) ? interface.hardwareAddress() : QString();
    }
    // The first match in the order allInterfaces lists them wins.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsLoopBack) && hasEthernetAddress(interface))
            return interface.hardwareAddress();
    }
    return {};
}

void DeviceFacts::setHardwareAddressOverride(std::optional<QString> address)
{
    addressOverride() = std::move(address);
}

} // namespace platform::services
