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

QFont Fonts::fontWithName(const QString &name, qreal size)
{
    static const struct {
        const char *suffix;
        QFont::Weight weight;
    } kWeights[] = {{"-Light", QFont::Light}, {"-Medium", QFont::Medium}, {"-Bold", QFont::Bold}};
    QFont font = systemFont(size);
    for (const auto &entry : kWeights)
        if (name.endsWith(QLatin1String(entry.suffix)))
            font.setWeight(entry.weight);
    return font;
}

} // namespace platform::ui
