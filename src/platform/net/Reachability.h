#pragma once

#include <QString>

#include <optional>

namespace platform::net {

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

// Whether the network can be reached, asked synchronously: the system's
// network information when it has any; else any interface up, loopback
// included, as the program's own server usually runs on this machine.
class Reachability {
public:
    static NetworkStatus currentStatus();
    // A loopback host is reachable whatever the wider network does.
    static NetworkStatus statusForHost(const QString &host);
    // Tests steer every answer through this; nullopt returns to the real status.
    static void setOverride(std::optional<NetworkStatus> status);
};

} // namespace platform::net
