#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using platform::ui::Fonts;

namespace {

// The faces that draw a line of mixed text, in the order of its runs.
QStringList facesDrawing(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName() + '/' + run.rawFont().styleName();
    faces.sort();
    return faces;
}

} // namespace

TEST(Fonts, TheTabletsFontNamesMapToInstalledFaces)
{
    const QString text = QString::fromUtf8("Guide 途笺");
    const struct {
        const char *name;
        QStringList faces; // for the Latin and the Chinese part of the text
    } cases[] = {
        {"ArialMT", {"Liberation Sans/Regular", "Noto Sans CJK SC/Regular"}},
        {"HelveticaNeue-Light", {"Noto Sans CJK SC/Light"}},
        {"HelveticaNeue", {"Noto Sans CJK SC/Regular"}},
        {"HelveticaNeue-Medium", {"Noto Sans CJK SC/Medium"}},
        {"HelveticaNeue-Bold", {"Noto Sans CJK SC/Bold"}},
        {"HiraKakuProN-W6", {"Noto Sans CJK SC/Bold"}},
        {"NoSuchFont", {"Noto Sans CJK SC/Regular"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = Fonts::fontWithName(QString::fromLatin1(c.name), 18);
        EXPECT_EQ(font.pixelSize(), 18);
        EXPECT_EQ(facesDrawing(text, font), c.faces);
    }
}

// Text that asks for no font draws in the system family, at the size it had.
TEST(FontsTest, TheSystemFamilyBecomesTheDefaultAtTheDesktopsSize)
{
    const QFont before = QApplication::font();
    Fonts::makeSystemFamilyTheDefault();
    const QFont after = QApplication::font();
    QApplication::setFont(before);
    EXPECT_EQ(after.pointSizeF(), before.pointSizeF());
    EXPECT_EQ(facesDrawing(QString::fromUtf8("Guide 途笺"), after), QStringList{"Noto Sans CJK SC/Regular"});
}
