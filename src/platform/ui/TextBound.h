#pragma once

#include <QString>

namespace platform::ui {

// Text from outside may be of any length. What of it is measured and laid
// out is bounded: its first kCharacters characters, never half of a pair,
// then an ending mark when text was left out. The bound only guards the
// layout, keeping measuring and laying out a text to some tens of
// milliseconds: a label that caps its lines cuts the text where its last line
// ends, and a label of the measured height shows the bounded text whole.
class TextBound {
public:
    // Twice the Latin text the longest capped label shows (the POI panel's
    // text cell: 100 lines of 608 points hold about 10,000 Latin or 4,600
    // Chinese characters), so such a label is cut by its lines, never here.
    static constexpr qsizetype kCharacters = 20000;
    // A character beyond the basic plane, where the colour emoji lie, counts
    // as this many: Qt decodes an emoji's picture each time it shapes it, some
    // fifty times a letter's cost, and a row that caps no lines shapes it twice
    // (measured, then drawn). A text of emoji is cut after five hundred of
    // them, about a sixth of what the POI text cell's lines hold.
    static constexpr qsizetype kAstralWeight = 40;
    static constexpr char16_t kEndingMark = u'…';

    // The text itself when within the bound.
    static QString shown(const QString &text);
};

} // namespace platform::ui
