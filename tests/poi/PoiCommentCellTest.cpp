/*
 * Tests PoiCommentCell's five-star rating row and the thin strips that frame the card. greenStars
 * reads each star's picture back and compares it with the two named star images. sideStrips picks
 * the vertical strips out of the cell's direct children by their 2-pixel width. Each test builds a
 * cell, drives its setters in order and checks pictures, geometry and which child widgets survive.
 */
#include "poi/PoiCommentCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"

#include <QPointer>

#include <gtest/gtest.h>

using platform::ui::Images;
using platform::ui::ImageView;

namespace {

// How many of the five stars are green, or -1 when a star has no picture.
int greenStars(const PoiCommentCell &cell)
{
    // Both reference images are loaded on every call and compared by QImage equality, so a star
    // counts only when its picture matches exactly.
    const QImage green = Images::named(QStringLiteral("点评星icon@2x")).toImage();
    const QImage gray = Images::named(QStringLiteral("icon_star_gray30@2x")).toImage();
    int count = 0;
    for (int star = 1; star <= 5; ++star) {
        const QImage shown = cell.userCommentRateView(star)->image().pixmap().toImage();
        if (shown == green)
            ++count;
        else if (shown != gray)
            return -1;
    }
    return count;
}

QList<ImageView *> sideStrips(PoiCommentCell &cell)
{
    QList<ImageView *> strips;
    // Only direct children are scanned, and width 2 keeps just the left and right strips, since
    // the horizontal strips are hundreds of pixels wide.
    for (ImageView *view : cell.findChildren<ImageView *>(Qt::FindDirectChildrenOnly))
        if (view->width() == 2)
            strips << view;
    return strips;
}

} // namespace

TEST(PoiCommentCellTest, ShowsTheScoreAsWholeGreenStars)
{
    PoiCommentCell cell(QStringLiteral("poicommentcell"));
    const struct {
        QVariant rate;
        int green;
    } cases[] = {{7, 3}, {1, 0}, {10, 5}, {11, 5}, {12, 0}, {QStringLiteral("8"), 4}, {-4, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate.toString().toStdString());
        cell.initCommentRateViewByRate(c.rate);
        EXPECT_EQ(greenStars(cell), c.green);
    }
    // The last case left no green star, so five green here comes from setAllRateViewColorful and
    // not from an earlier rate.
    cell.setAllRateViewColorful();
    EXPECT_EQ(greenStars(cell), 5);
    EXPECT_EQ(cell.userCommentRateView(5)->geometry(), QRect(121, 29, 10, 10));
}

TEST(PoiCommentCellTest, StripsFrameTheCardAndARefillReplacesThem)
{
    PoiCommentCell cell(QStringLiteral("poicommentcell"));
    cell.resize(650, 70);
    // A height of 61 gives side strips 62 tall and a bottom strip at y 61. The right strip sits at
    // 650 - 2 = 648, and the bottom strip spans from 21 to 647.
    cell.initBorderViewWithHeight(61);
    // QPointer turns null if the strip is deleted, so the check after the refill can tell deletion
    // from reparenting.
    QPointer<ImageView> firstLeft = cell.leftLabel();
    EXPECT_EQ(cell.leftLabel()->geometry(), QRect(19, 0, 2, 62));
    EXPECT_EQ(cell.rightLabel()->geometry(), QRect(648, 0, 2, 62));
    EXPECT_EQ(cell.bottomLabel()->geometry(), QRect(21, 61, 626, 2));

    // Mode 0 is the closing edge; mode 2 after it keeps that frame with no picture.
    cell.setBottomLabelColor(PoiCommentCell::ClosingEdge);
    // The closing edge widens the bottom strip to run from x 18 to the cell's right edge (650 - 18
    // = 632).
    EXPECT_EQ(cell.bottomLabel()->geometry(), QRect(18, 61, 632, 2));
    EXPECT_FALSE(cell.bottomLabel()->image().pixmap().isNull());
    cell.setBottomLabelColor(PoiCommentCell::NoLine);
    EXPECT_EQ(cell.bottomLabel()->geometry(), QRect(18, 61, 632, 2));
    EXPECT_TRUE(cell.bottomLabel()->image().pixmap().isNull());
    cell.setBottomLabelColor(PoiCommentCell::Line);
    EXPECT_EQ(cell.bottomLabel()->width(), 626);

    // Filled again for another row: the earlier strips are gone, not stacked.
    cell.initBorderViewWithHeight(90);
    // Either outcome is accepted: the first strip is deleted, or it no longer belongs to the cell.
    EXPECT_TRUE(firstLeft.isNull() || firstLeft->parentWidget() != &cell);
    EXPECT_EQ(sideStrips(cell).size(), 2);
    // The side strips again reach one pixel past the given height: 90 gives 91.
    EXPECT_EQ(cell.leftLabel()->height(), 91);

    // The top strip is made once and shown or hidden.
    cell.initTopBorderView();
    QPointer<ImageView> top = cell.topLabel();
    EXPECT_EQ(top->geometry(), QRect(18, -1, 632, 2));
    cell.removeTopBorderView();
    EXPECT_TRUE(top->isHidden());
    cell.initTopBorderView();
    // A second initTopBorderView returns the same widget and only shows it again.
    EXPECT_EQ(cell.topLabel(), top.data());
    EXPECT_FALSE(top->isHidden());
}
