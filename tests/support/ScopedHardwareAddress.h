#pragma once

#include <QString>

namespace testsupport {

// The machine's hardware address, and with it the device id the tracking
// and place requests carry, is this one for the lifetime of the object, on
// any host: "02:FC:00:00:00:01" gives the device id "2:FC:0:0:0:1".
class ScopedHardwareAddress {
public:
    explicit ScopedHardwareAddress(const QString &address = QStringLiteral("02:FC:00:00:00:01"));
    ~ScopedHardwareAddress();
    ScopedHardwareAddress(const ScopedHardwareAddress &) = delete;
    ScopedHardwareAddress &operator=(const ScopedHardwareAddress &) = delete;
};

} // namespace testsupport
