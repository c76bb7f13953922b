/*
 * Answers device questions by asking DeviceFacts at each call and reshaping the answer. An unknown
 * or flat orientation folds to portrait, a model id maps to a name, and a hardware address is
 * normalised into a device id. Font names depend on the system version read as a float.
 */
#include "core/DeviceHelpers.h"

#include "platform/foundation/Value.h"

#include <QCryptographicHash>
#include <QHash>

using platform::services::DeviceFacts;
using Orientation = platform::services::DeviceFacts::Orientation;

namespace {

// Fonts of these weights came with system 5.
bool hasLightFonts()
{
    // The comparison is on a float: "5.0" and "5.1.1" (read as 5.1) pass, while "4.3" does not.
    return getSystemVersion() >= 5.0f;
}

} // namespace

bool isNonEmptyString(const QVariant &value)
{
    // Only a variant holding a QString counts; a QByteArray or a number holding text gives false.
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

float getSystemVersion()
{
    return float(platform::foundation::doubleValue(DeviceFacts::systemVersion()));
}

bool isPadDevice()
{
    return DeviceFacts::isPad();
}

Orientation getDeviceOrientation()
{
    const Orientation orientation = DeviceFacts::orientation();
    // Unknown, FaceUp and FaceDown all give Portrait, so a device lying flat passes
    // isPortraitOrientation.
    switch (orientation) {
    case Orientation::Unknown:
    case Orientation::FaceUp:
    case Orientation::FaceDown:
        return Orientation::Portrait;
    default:
        return orientation;
    }
}

bool isPortraitOrientation()
{
    const Orientation orientation = getDeviceOrientation();
    return orientation == Orientation::Portrait || orientation == Orientation::PortraitUpsideDown;
}

bool isLandscapeOrientation()
{
    const Orientation orientation = getDeviceOrientation();
    return orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight;
}

QString getDeviceModelName()
{
    static const QHash<QString, QString> names{
        {"iPhone1,1", "iPhone 1G"},       {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},      {"iPhone3,1", "iPhone 4 (GSM)"},
        {"iPhone3,2", "iPhone 4 (CDMA)"}, {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},     {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},     {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2 (WiFi)"},     {"iPad2,2", "iPad 2 (GSM)"},
        {"iPad2,3", "iPad 2 (CDMA)"},     {"i386", "Simulator"},
    };
    const QString model = DeviceFacts::modelId();
    // An id missing from the table, such as a later model, is returned unchanged.
    return names.value(model, model);
}

QString getBundleVersion()
{
    return DeviceFacts::bundleVersion();
}

std::optional<QString> getDeviceId()
{
    return deviceIdFromHardwareAddress(DeviceFacts::hardwareAddress());
}

std::optional<QString> deviceIdFromHardwareAddress(const QString &address)
{
    // Example: "00:1E:C2:A4:05:FF" splits into six parts, and "05" parses to 5 and prints as "5",
    // giving "0:1E:C2:A4:5:FF".
    const QStringList bytes = address.split(u':');
    if (bytes.size() != 6)
        return std::nullopt;
    QStringList fields;
    for (const QString &byte : bytes) {
        bool ok = false;
        const uint value = byte.toUInt(&ok, 16);
        // An empty part fails toUInt; a part such as "0FF" parses but is refused for its length,
        // so each field stays one byte.
        if (!ok || byte.size() > 2)
            return std::nullopt;
        fields.append(QString::number(value, 16).toUpper());
    }
    return fields.join(u':');
}

QString getMD5String(const QString &text)
{
    // toHex yields lower-case ASCII, which is upper-cased before it becomes a 32-character
    // QString.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString getLightFontName()
{
    return hasLightFonts() ? QStringLiteral("HelveticaNeue-Light") : QStringLiteral("HelveticaNeue");
}

QString getBoldFontName()
{
    return hasLightFonts() ? QStringLiteral("HelveticaNeue-Medium") : QStringLiteral("HelveticaNeue-Bold");
}
