#include "platform/foundation/TextBound.h"

#include <algorithm>
#include <utility>

namespace platform::foundation {

namespace {

// A character is at most this many bytes of UTF-8 and weighs at least one.
constexpr qsizetype kMaxUtf8Bytes = 4;

// The basic plane's characters shown as colour emoji unasked (Unicode's
// Emoji_Presentation there), as ranges.
constexpr std::pair<char16_t, char16_t> kBasicPlaneEmoji[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
    {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
    {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
    {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
};
// Asks for the colour picture of the character before it.
constexpr char32_t kEmojiPresentationSelector = 0xFE0F;

} // namespace

QString TextBound::shown(const QString &text)
{
    // Nothing so short can pass the bound, whatever it holds.
    if (text.size() * kEmojiWeight <= kCharacters)
        return text;
    qsizetype weight = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t character = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        weight += isColourEmoji(character) ? kEmojiWeight : 1;
        if (weight > kCharacters)
            return text.first(i) + QChar(kEndingMark);
        i += pair ? 2 : 1;
    }
    return text;
}

QString TextBound::shownFromUtf8(const char *bytes, qsizetype size)
{
    // One character more than the bound holds, in whole characters however
    // the cut falls: the decoded part then passes the bound wherever the text
    // does, and a character cut in two lies beyond the ending mark.
    constexpr qsizetype kDecoded = (kCharacters + 2) * kMaxUtf8Bytes;
    QString decoded = QString::fromUtf8(bytes, std::min(size, kDecoded));
    // Decoding reserves a unit per byte: three times what Chinese text needs,
    // held for as long as the record lives.
    decoded.squeeze();
    return shown(decoded);
}

bool TextBound::isColourEmoji(char32_t character)
{
    if (character >= 0x1F000)
        return character <= 0x1FAFF;
    if (character == kEmojiPresentationSelector)
        return true;
    // Most text lies outside the table's span, and costs a comparison.
    if (character < std::begin(kBasicPlaneEmoji)->first || character > std::rbegin(kBasicPlaneEmoji)->second)
        return false;
    return std::any_of(std::begin(kBasicPlaneEmoji), std::end(kBasicPlaneEmoji), [character](const auto &range) {
        return character >= range.first && character <= range.second;
    });
}

} // namespace platform::foundation
