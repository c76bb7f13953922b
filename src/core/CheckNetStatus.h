#pragma once

// Whether the probe host (the NET_CHECK_HOST setting) can be reached, asked
// synchronously: 0 not reachable, 1 over WiFi, 2 over the mobile network.
class CheckNetStatus {
public:
    static int checkMyNetStatus();
    int netStatus() const;
};
