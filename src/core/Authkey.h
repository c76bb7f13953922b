#pragma once

#include <QString>

#include <optional>

// The key the legacy place interface expects beside the device id, derived
// from it afresh at every call and never stored.
class Authkey {
public:
    // 32 upper-case hexadecimal digits; nothing when the device id cannot be read.
    static std::optional<QString> getAuthKeyP();
    // The key for this device id.
    static QString authKeyForDeviceId(const QString &deviceId);
};
