#pragma once

#include <QString>

class QWidget;

// The checks a download from a detail panel passes: the number of downloads
// allowed without login (`mobileDownloadLimit`), then the network. Every
// download that passes is counted in `downloadGuideCount`, which never goes
// down; only the download a login unlocked is left uncounted.
class DetailDownloadGate {
public:
    enum class Outcome { Pass, LoginNeeded, Offline };

    static inline const QString kLimitKey = QStringLiteral("mobileDownloadLimit");
    static inline const QString kCountKey = QStringLiteral("downloadGuideCount");
    static constexpr int kDefaultLimit = 5;

    // Writes the defaults' missing limit and count (0).
    static void seedDefaults();
    // Seeds the defaults first.
    static Outcome check();
    static void countDownload();
    static bool isOffline();
};
