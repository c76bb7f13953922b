#pragma once

#include <QString>

#include <optional>

namespace platform::services {

// What the program tells about the device it runs as. The window keeps the
// tablet's portrait geometry, so most facts are settings with fixed defaults.
class DeviceFacts {
public:
    // The tablet platform's numbering of device orientations.
    enum class Orientation {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        FaceUp = 5,
        FaceDown = 6,
    };

    static QString systemVersion();
    // The hardware model id (the tablet's "hw.machine").
    static QString modelId();
    static bool isPad();
    static Orientation orientation();
    static QString bundleVersion();
    // Pixels per point: the setting SCREEN_SCALE, from 1 to 3.
    static double screenScale();
    // The hardware address of NETWORK_INTERFACE (or of the first non-loopback
    // interface that has one) as "00:1E:C2:A4:05:FF"; empty when there is none.
    static QString hardwareAddress();
    // Tests give the machine a hardware address of their choosing (empty:
    // none) until nullopt puts the machine's own back.
    static void setHardwareAddressOverride(std::optional<QString> address);
};

} // namespace platform::services
