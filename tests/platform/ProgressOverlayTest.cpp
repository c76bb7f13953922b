/*
 * Tests a ProgressOverlay made as a child of a view. It must cover the view, keep its progress
 * within 0 to 1, let mouse events through until told to take clicks, and paint a dimming layer
 * with a ring that fills as progress rises. The view lives on the stack and owns the overlay, so
 * the view's destructor deletes it.
 */
#include "platform/ui/ProgressOverlay.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::ui::ProgressOverlay;

TEST(ProgressOverlayTest, CoversItsViewKeepsProgressWithinRangeAndTakesClicksWhenAsked)
{
    QWidget view;
    view.resize(130, 195);
    auto *overlay = new ProgressOverlay(&view);
    EXPECT_EQ(overlay->geometry(), view.rect());
    // The offset moves the indicator up or down from the view's centre. With a 130x195 view,
    // rect().center() is (64, 97), so the indicator lands at (64, 87).
    overlay->setYOffset(-10);
    EXPECT_EQ(overlay->indicatorCenter(), view.rect().center() + QPoint(0, -10));

    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double given;
        double kept;
    } rows[] = {{0.25, 0.25}, {-1, 0}, {1.5, 1}, {inf, 1}, {std::nan(""), 0}};
    for (const auto &row : rows) {
        overlay->setProgress(row.given);
        EXPECT_DOUBLE_EQ(overlay->progress(), row.kept) << row.given;
    }

    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    overlay->setTakesClicks(true);
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ProgressOverlayTest, DimsTheViewAndFillsTheRingAsProgressGrows)
{
    QWidget view;
    view.resize(130, 195);
    view.setStyleSheet(QStringLiteral("background: white;"));
    auto *overlay = new ProgressOverlay(&view);
    // The sample point is 8 px right of and 4 px below the ring's centre, so it reads the ring's
    // right half.
    const QPoint insideRingRight = overlay->indicatorCenter() + QPoint(8, 4);
    overlay->setProgress(0);
    const QColor dimmed = view.grab().toImage().pixelColor(5, 5);
    EXPECT_LT(dimmed.lightness(), 200);
    const QColor empty = view.grab().toImage().pixelColor(insideRingRight);
    overlay->setProgress(0.5);
    const QColor half = view.grab().toImage().pixelColor(insideRingRight);
    EXPECT_GT(half.lightness(), empty.lightness()) << "the right half fills first";
}
