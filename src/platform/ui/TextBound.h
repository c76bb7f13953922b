#pragma once

#include <QString>

namespace platform::ui {

// Text from outside may be of any length. What of it is measured and laid
// out is bounded: its first kCharacters characters, never half of a pair,
// then an ending mark when text was left out. That is pages of reading at
// any of the screens' widths, and keeps measuring and laying out a text to
// a few milliseconds, so a label of the measured height shows the bounded
// text whole and says where it was cut.
class TextBound {
public:
    // As much as the longest of the screens' text cells shows (100 lines
    // of the POI panel's), and measured and laid out within 100 ms.
    static constexpr qsizetype kCharacters = 4000;
    static constexpr char16_t kEndingMark = u'…';

    // The text itself when within the bound.
    static QString shown(const QString &text);
};

} // namespace platform::ui
