/*
 * Checks aspect-fit geometry and the thumbnail built on it. The image is scaled by the smaller of
 * the width and height ratios and centred in the target box. The uncovered margins of the box stay
 * transparent.
 */
#include "reader/ThumbnailFit.h"

#include <QColor>

#include <gtest/gtest.h>

TEST(ThumbnailFitTest, ImagesFitCentredWithoutDistortion)
{
    // Example: 100x100 into 512x384 scales by min(5.12, 3.84) = 3.84 to 384x384, leaving (512 -
    // 384) / 2 = 64 on each side; 2048x1536 into 300x400 scales by 300/2048 to 300x225, centred at
    // (400 - 225) / 2 = 87.5.
    const struct {
        QSizeF image;
        QSizeF target;
        QRectF fit;
    } cases[] = {
        {{100, 100}, {512, 384}, {64, 0, 384, 384}},     // target wider: full height
        {{800, 200}, {512, 384}, {0, 128, 512, 128}},    // target taller: full width
        {{1024, 768}, {512, 384}, {0, 0, 512, 384}},     // same shape
        {{2048, 1536}, {300, 400}, {0, 87.5, 300, 225}}, // cover into a portrait box
    };
    for (const auto &c : cases)
        EXPECT_EQ(ThumbnailFit::aspectFitRect(c.image, c.target), c.fit) << c.image.width() << "x" << c.image.height();
}

TEST(ThumbnailFitTest, TheThumbnailIsExactlyTheSizeAskedWithTransparentMargins)
{
    QImage square(50, 50, QImage::Format_RGB32);
    square.fill(Qt::red);
    // The 50x50 square is drawn into the 384x384 fit rect spanning x 64 to 448, so x 10 and x 500
    // lie in the transparent margins while x 70 on row 2 is inside the image.
    const QImage thumb = ThumbnailFit::thumbnailWithImageWithoutScale(square, QSize(512, 384));
    EXPECT_EQ(thumb.size(), QSize(512, 384));
    EXPECT_EQ(thumb.pixelColor(10, 192).alpha(), 0);
    EXPECT_EQ(thumb.pixelColor(500, 192).alpha(), 0);
    EXPECT_EQ(thumb.pixelColor(256, 192), QColor(Qt::red));
    EXPECT_EQ(thumb.pixelColor(70, 2), QColor(Qt::red));

    EXPECT_TRUE(ThumbnailFit::thumbnailWithImageWithoutScale(QImage(), QSize(512, 384)).isNull());
}
