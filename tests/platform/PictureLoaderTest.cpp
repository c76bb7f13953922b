#include "platform/net/PictureLoader.h"
#include "support/Files.h"

#include <QImage>

#include <gtest/gtest.h>

using platform::net::PictureLoader;

// The size comes from the header: a longer side than a screen draws is
// refused; a box gives a scaled read that keeps the proportions and never
// enlarges, and an empty one (a view not laid out yet) none.
TEST(PictureLoader, DecodesWithinTheSideBoundAndFitsIntoABox)
{
    constexpr int kMax = PictureLoader::kMaxSide;
    const QSize refused(0, 0);
    const struct {
        QSize picture;
        QSize box;
        QSize decoded;
    } rows[] = {
        {{kMax, 10}, {}, {kMax, 10}},         {{kMax + 1, 10}, {}, refused},        {{10, kMax + 1}, {}, refused},
        {{670, 447}, {150, 150}, {150, 100}}, {{447, 670}, {150, 150}, {100, 150}}, {{100, 60}, {150, 150}, {100, 60}},
        {{2000, 4}, {150, 150}, {150, 1}},    {{670, 447}, {0, 0}, {670, 447}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.picture.width() << " x " << row.picture.height());
        QImage picture(row.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QImage decoded = PictureLoader::decoded(testsupport::pngBytes(picture), {kMax, row.box});
        EXPECT_EQ(decoded.size(), row.decoded);
        if (!decoded.isNull())
            EXPECT_EQ(decoded.pixel(0, 0), QColor(Qt::red).rgb());
    }
    EXPECT_TRUE(PictureLoader::decoded("<html></html>", {}).isNull());
}
