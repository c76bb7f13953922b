#include "platform/ui/Fonts.h"

#include <gtest/gtest.h>

using platform::ui::Fonts;

TEST(Fonts, ANamedFontIsTheSystemFamilyInTheWeightOfItsSuffix)
{
    const struct {
        const char *name;
        QFont::Weight weight;
    } cases[] = {
        {"HelveticaNeue-Light", QFont::Light},
        {"HelveticaNeue-Medium", QFont::Medium},
        {"HelveticaNeue-Bold", QFont::Bold},
        {"HelveticaNeue", QFont::Normal},
    };
    for (const auto &c : cases) {
        const QFont font = Fonts::fontWithName(QString::fromLatin1(c.name), 18);
        EXPECT_EQ(font.weight(), c.weight) << c.name;
        EXPECT_EQ(font.family(), Fonts::systemFont(18).family()) << c.name;
        EXPECT_EQ(font.pixelSize(), 18) << c.name;
    }
}
