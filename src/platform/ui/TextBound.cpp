#include "platform/ui/TextBound.h"

namespace platform::ui {

QString TextBound::shown(const QString &text)
{
    if (text.size() <= kCharacters)
        return text;
    qsizetype end = kCharacters;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.first(end) + QChar(kEndingMark);
}

} // namespace platform::ui
