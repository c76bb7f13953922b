/*
 * Builds request addresses from settings values and this device's identity. The place interface's
 * address needs both the device id and the auth key, and either one missing gives no address.
 */
#include "core/RequestURL.h"

#include "core/Authkey.h"
#include "core/DeviceHelpers.h"
#include "platform/services/Settings.h"

using platform::services::Settings;

namespace {

// action names the place interface's operation ("addtrack", "submitdevice").
std::optional<QString> placeAddress(const QString &action)
{
    const std::optional<QString> deviceId = getDeviceId();
    const std::optional<QString> authKey = Authkey::getAuthKeyP();
    if (!deviceId || !authKey)
        return std::nullopt;
    // Trailing slashes are chopped, so "base/" and "base//" both give "base" before
    // "/interface/..." is appended.
    QString base = Settings::value(QStringLiteral("PLACE_BASE"));
    while (base.endsWith(u'/'))
        base.chop(1);
    return QStringLiteral("%1/interface/mobile_action_%2_deviceid_%3_authkey_%4")
        .arg(base, action, *deviceId, *authKey);
}

} // namespace

QList<platform::net::HttpRequest::FormField> RequestURL::clientPair()
{
    // The settings are read on each call, so a changed setting shows in the next request.
    return {{QStringLiteral("client_id"), Settings::value(QStringLiteral("CLIENT_ID"))},
            {QStringLiteral("client_secret"), Settings::value(QStringLiteral("CLIENT_SECRET"))}};
}

QString RequestURL::registerUrl()
{
    // The path is appended with no separator, so API_BASE has to end with a slash.
    return Settings::value(QStringLiteral("API_BASE")) + QStringLiteral("user/register");
}

QString RequestURL::feedbackUrl()
{
    return Settings::value(QStringLiteral("API_BASE")) + QStringLiteral("app_feedback/add");
}

std::optional<QString> RequestURL::userTrack()
{
    return placeAddress(QStringLiteral("addtrack"));
}

std::optional<QString> RequestURL::submitDevice()
{
    return placeAddress(QStringLiteral("submitdevice"));
}
