#pragma once

// The list screens' word that the network is away: the window's toast
// "貌似网络有点不好，检查一下吧..." for 1.5 s.
class OfflineToast {
public:
    // Shows the toast and answers true when the network cannot be reached.
    static bool showWhenOffline();
};
