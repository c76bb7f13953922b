/*
 * Weighs each character, counting a surrogate pair as one astral character, and cuts before the
 * first one that passes the bound.
 */
#include "platform/ui/TextBound.h"

namespace platform::ui {

QString TextBound::shown(const QString &text)
{
    qsizetype weight = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        weight += pair ? kAstralWeight : 1;
        if (weight > kCharacters)
            return text.first(i) + QChar(kEndingMark);
        // Skips the low half, so a cut never splits a pair.
        if (pair)
            ++i;
    }
    return text;
}

} // namespace platform::ui
