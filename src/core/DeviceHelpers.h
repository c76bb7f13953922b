#pragma once

#include "platform/services/DeviceFacts.h"

#include <QString>
#include <QVariant>

#include <optional>

// Small questions about the device, asked afresh at every call.

// True only for a text of one character or more.
bool isNonEmptyString(const QVariant &value);
// The system version read as a decimal number from its start: "6.1.3" is 6.1.
float getSystemVersion();
bool isPadDevice();
// The device's orientation; while it reports none, or lies face up or down,
// the window's (always portrait).
platform::services::DeviceFacts::Orientation getDeviceOrientation();
bool isPortraitOrientation();
bool isLandscapeOrientation();
// The marketing name of the hardware model; an unknown model id as it is.
QString getDeviceModelName();
QString getBundleVersion();
// The hardware address of the primary network interface as
// "%X:%X:%X:%X:%X:%X"; nothing when there is no such interface.
std::optional<QString> getDeviceId();
// "00:1E:C2:A4:05:FF" gives "0:1E:C2:A4:5:FF"; anything but six hex bytes nothing.
std::optional<QString> deviceIdFromHardwareAddress(const QString &address);
// MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
QString getMD5String(const QString &text);
QString getLightFontName();
QString getBoldFontName();
