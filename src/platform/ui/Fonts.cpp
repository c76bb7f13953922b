#include "platform/ui/Fonts.h"

namespace platform::ui {

namespace {
// Covers Latin and Chinese text alike.
constexpr const char *kSystemFamily = "Noto Sans CJK SC";
} // namespace

QFont Fonts::systemFont(qreal size)
{
    QFont font(kSystemFamily);
    font.setPixelSize(qRound(size));
    return font;
}

QFont Fonts::boldSystemFont(qreal size)
{
    QFont font = systemFont(size);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace platform::ui
