/*
 * Builds QFonts from the fixed system family at a rounded pixel size. It maps the tablet's font
 * names through a static table to a family list and a weight; an unknown name falls back to the
 * system font with a warning.
 */
#include "platform/ui/Fonts.h"

#include "platform/foundation/Logging.h"

#include <QApplication>
#include <QStringList>

namespace platform::ui {

namespace {

// Covers Latin and Chinese text alike.
constexpr const char *kSystemFamily = "Noto Sans CJK SC";

// The tablet's font names the screens ask for.
struct NamedFont {
    const char *name;
    // Tried in order for each character, so Chinese falls through to the CJK family.
    QStringList families;
    QFont::Weight weight;
};

const NamedFont *namedFont(const QString &name)
{
    static const QString kSystem = QString::fromLatin1(kSystemFamily);
    // A linear scan over eight entries; a name must match exactly, case included.
    static const NamedFont kTable[] = {
        {"ArialMT", {QStringLiteral("Liberation Sans"), kSystem}, QFont::Normal},
        {"Arial", {QStringLiteral("Liberation Sans"), kSystem}, QFont::Normal},
        {"HelveticaNeue", {kSystem}, QFont::Normal},
        {"HelveticaNeue-Light", {kSystem}, QFont::Light},
        {"HelveticaNeue-Medium", {kSystem}, QFont::Medium},
        {"HelveticaNeue-Bold", {kSystem}, QFont::Bold},
        {"HiraKakuProN-W3", {kSystem}, QFont::Normal},
        {"HiraKakuProN-W6", {kSystem}, QFont::Bold},
    };
    for (const NamedFont &entry : kTable)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

} // namespace

QFont Fonts::systemFont(qreal size)
{
    QFont font(kSystemFamily);
    // Sizes are whole pixels: 13.5 becomes 14, since qRound rounds halves away from zero.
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
    QFont font = systemFont(size);
    if (const NamedFont *entry = namedFont(name)) {
        // setFamilies replaces the single family that systemFont set, so per-character fallback
        // follows the list.
        font.setFamilies(entry->families);
        font.setWeight(entry->weight);
    } else {
        qCWarning(lcUi) << "no font named" << name << "- the system font stands in";
    }
    return font;
}

void Fonts::makeSystemFamilyTheDefault()
{
    QFont font = QApplication::font();
    // Only the family changes; the application font's size and other settings stay.
    font.setFamily(QString::fromLatin1(kSystemFamily));
    QApplication::setFont(font);
}

} // namespace platform::ui
