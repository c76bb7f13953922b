/*
 * Tests that RoundedImageLabel stretches the picture over its whole rect by default. With aspect
 * fit, it centres the largest rect that keeps the picture's shape and paints the fill colour
 * around it, still clipped by the label's corner radius.
 */
#include "platform/ui/RoundedImageLabel.h"

#include <QPixmap>

#include <gtest/gtest.h>

using platform::ui::RoundedImageLabel;

TEST(RoundedImageLabelTest, AspectFitCentresTheWholePictureOverTheFill)
{
    RoundedImageLabel label(4);
    label.resize(100, 50);
    label.setFillColor(Qt::green);
    QPixmap square(20, 20);
    square.fill(Qt::red);
    label.setPixmap(square);
    EXPECT_EQ(label.pictureRect(), QRectF(0, 0, 100, 50)) << "filled by default";

    label.setAspectFit(true);
    // The 20x20 picture scales by 50/20 = 2.5 to 50x50 and is centred at x = (100 - 50) / 2 = 25.
    EXPECT_EQ(label.pictureRect(), QRectF(25, 0, 50, 50));
    const QImage shot = label.grab().toImage();
    EXPECT_EQ(shot.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(10, 25), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(90, 25), QColor(Qt::green));
    // The label's rounded corner still cuts, not the picture's own.
    EXPECT_EQ(shot.pixelColor(26, 1), QColor(Qt::red));
    // The label's radius of 4 cuts the top-left corner, so neither fill nor picture shows there.
    EXPECT_NE(shot.pixelColor(0, 0), QColor(Qt::green));
}
