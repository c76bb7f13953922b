/*
 * Derives the place interface's key from the device id by hashing it, rotating the hex digest at a
 * position read from settings, and hashing the result again. Nothing is cached.
 */
#include "core/Authkey.h"

#include "core/DeviceHelpers.h"
#include "platform/services/Settings.h"

std::optional<QString> Authkey::getAuthKeyP()
{
    const std::optional<QString> deviceId = getDeviceId();
    // An unreadable device id yields no key, and nothing is hashed.
    if (!deviceId)
        return std::nullopt;
    return authKeyForDeviceId(*deviceId);
}

QString Authkey::authKeyForDeviceId(const QString &deviceId)
{
    // The cut position is shared with the place interface.
    const QString digest = getMD5String(deviceId);
    const auto cut = platform::services::Settings::intValue(QStringLiteral("AUTH_KEY_CUT"), 0, digest.size());
    // The digest is rotated left by cut characters. With the digest "ABCDE" and a cut of 2, "CDE"
    // + "AB" gives "CDEAB". A cut of 0 hashes the digest unchanged.
    return getMD5String(digest.mid(cut) + digest.left(cut));
}
