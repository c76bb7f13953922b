#pragma once

class QWidget;

// The checks a download from a detail panel passes: the number of downloads
// allowed without login (`mobileDownloadLimit`), then the network. Every
// download that passes is counted in `downloadGuideCount`, which never goes
// down; only the download a login unlocked is left uncounted.
class DetailDownloadGate {
public:
    enum class Outcome { Pass, LoginNeeded, Offline };

    // Writes the defaults' missing limit (5) and count (0) first.
    static Outcome check();
    static void countDownload();
    static bool isOffline();
};
