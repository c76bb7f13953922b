#pragma once

#include <QString>

// A count from the server as a screen shows it beside its words: its digits
// while it lies from 0 to most, which each place sets to what its room holds;
// anything else (a negative, ten digits) is no count and shows nothing.
class ShownCount {
public:
    // What the POI screens' places hold: the header's count and photo badge
    // and the all-comments button.
    static constexpr qint64 kPoiMost = 9'999;
    // The photo browser's title, "position/total", beside a position of up
    // to two digits.
    static constexpr qint64 kTitleMost = 999'999;
    // The download counts of the guide panels, which have a line to spare.
    static constexpr qint64 kDownloadsMost = 99'999'999;

    static bool isShown(qint64 count, qint64 most) { return count >= 0 && count <= most; }
    // The digits, or nothing.
    static QString text(qint64 count, qint64 most);
};
