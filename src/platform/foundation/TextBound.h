#pragma once

#include <QString>

namespace platform::foundation {

// Text from outside may be of any length. What of it is kept, measured and
// laid out is bounded: its first kCharacters characters, never half of a
// pair, then an ending mark when text was left out. Every text read from JSON
// is bounded so (JsonValue), and a label and a measured row bound what they
// are given again. The bound keeps a record's texts to some tens of kilobytes
// and measuring and laying out a text to some tens of milliseconds: a label
// that caps its lines cuts the text where its last line ends, and a label of
// the measured height shows the bounded text whole.
class TextBound {
public:
    // Twice the Latin text the longest capped label shows (the POI panel's
    // text cell: 100 lines of 608 points hold about 10,000 Latin or 4,600
    // Chinese characters), so such a label is cut by its lines, never here.
    static constexpr qsizetype kCharacters = 20000;
    // A colour emoji counts as this many: Qt decodes its picture each time it
    // shapes it, about a thousand times a letter's cost (0.1 ms), so a text of
    // emoji is cut after 500 of them, some 55 ms of shaping. Other characters
    // beyond the basic plane (CJK Extension B, say) are drawn from outlines
    // as cheaply as the rest and count as one.
    static constexpr qsizetype kEmojiWeight = 40;
    static constexpr char16_t kEndingMark = u'…';

    // The text itself when within the bound.
    static QString shown(const QString &text);
    // shown of UTF-8 text, of which only what the bound can hold is decoded.
    static QString shownFromUtf8(const char *bytes, qsizetype size);
    // Whether a character is drawn as a colour emoji: the blocks of
    // pictographs, emoticons, symbols and regional indicators beyond the
    // basic plane, the basic plane's characters shown as emoji unasked, and
    // the selector that asks for an emoji picture (U+FE0F).
    static bool isColourEmoji(char32_t character);
};

} // namespace platform::foundation
