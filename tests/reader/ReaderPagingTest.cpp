/*
 * Checks ReaderPaging, which keeps a window of at most three live page views around the shown
 * page. It reports each change as placements into slots plus the pages dropped. The tests also
 * cover the first page to open, finding pages by scroll offset, what a tap does in each screen
 * area, and starting and ending a turn by tap. show returns nothing when the page is already shown
 * or lies outside the document, and reset empties the window so the next show builds it again.
 */
#include "reader/ReaderPaging.h"

#include <gtest/gtest.h>

using Action = ReaderPaging::TapAction;
using Placement = ReaderPaging::Placement;

namespace {

struct WindowCase {
    int pageCount;
    int page;
    int first;
    int last;
    // Slot of the shown page within the window, 0 to 2.
    int offsetSlot;
};

class PageWindowTest : public ::testing::TestWithParam<WindowCase> {};

} // namespace

TEST_P(PageWindowTest, WindowAndOffsetFollowThePage)
{
    const WindowCase c = GetParam();
    ReaderPaging paging(c.pageCount);
    const auto change = paging.show(c.page);
    ASSERT_TRUE(change);
    // Ten pages on page 5 give window 4 to 6 with page 5 in slot 1; page 10 gives 8 to 10 in slot
    // 2, since the window stops at the document's end.
    EXPECT_EQ(ReaderPaging::window(c.pageCount, c.page), std::make_pair(c.first, c.last));
    EXPECT_EQ(change->offsetSlot, c.offsetSlot);
    QList<Placement> expected;
    for (int p = c.first; p <= c.last; ++p)
        expected.append({p, p - c.first, true});
    EXPECT_EQ(change->placements, expected);
    EXPECT_TRUE(change->dropped.isEmpty());
    // A document shorter than three pages uses one slot per page.
    EXPECT_EQ(ReaderPaging::contentSlots(c.pageCount), std::min(c.pageCount, 3));
}

INSTANTIATE_TEST_SUITE_P(Guides, PageWindowTest,
                         ::testing::Values(WindowCase{1, 1, 1, 1, 0}, WindowCase{2, 1, 1, 2, 0},
                                           WindowCase{2, 2, 1, 2, 1}, WindowCase{3, 1, 1, 3, 0},
                                           WindowCase{3, 2, 1, 3, 1}, WindowCase{3, 3, 1, 3, 2},
                                           WindowCase{10, 1, 1, 3, 0}, WindowCase{10, 5, 4, 6, 1},
                                           WindowCase{10, 10, 8, 10, 2}, WindowCase{20, 2, 1, 3, 1},
                                           WindowCase{20, 9, 8, 10, 1}, WindowCase{20, 19, 18, 20, 1}));

TEST(ReaderPagingTest, MovingTheWindowKeepsThePagesThatStayInIt)
{
    ReaderPaging paging(10);
    paging.show(5);
    const auto change = paging.show(6);
    ASSERT_TRUE(change);
    // Moving from 5 to 6 keeps the views for 5 and 6, each shifted down a slot, adds only 7 and
    // drops 4.
    EXPECT_EQ(change->placements, (QList<Placement>{{5, 0, false}, {6, 1, false}, {7, 2, true}}));
    EXPECT_EQ(change->dropped, QList<int>{4});
    EXPECT_EQ(paging.livePages(), (QList<int>{5, 6, 7}));
    EXPECT_EQ(paging.currentPage(), 6);
}

TEST(ReaderPagingTest, AJumpDropsEveryViewAndMakesThreeNewOnes)
{
    ReaderPaging paging(20);
    paging.show(2);
    const auto change = paging.show(9);
    ASSERT_TRUE(change);
    // From 2 (window 1 to 3) to 9 (window 8 to 10) no page stays, so all three views are new and
    // all old ones are dropped.
    EXPECT_EQ(change->placements, (QList<Placement>{{8, 0, true}, {9, 1, true}, {10, 2, true}}));
    EXPECT_EQ(change->dropped, (QList<int>{1, 2, 3}));
}

TEST(ReaderPagingTest, TheShownPageAndPagesOutsideTheDocumentChangeNothing)
{
    ReaderPaging paging(10);
    paging.show(4);
    // The current page, and pages 0, -1 and 11 of a ten-page document, all return no change and
    // leave the window as it was.
    for (int page : {4, 0, -1, 11})
        EXPECT_FALSE(paging.show(page)) << page;
    EXPECT_EQ(paging.currentPage(), 4);
    EXPECT_EQ(paging.livePages(), (QList<int>{3, 4, 5}));
}

TEST(ReaderPagingTest, TheFirstShowOpensOnAPageOfTheDocument)
{
    // The saved page is clamped to the range 1 to the page count; a count of 0 still opens page 1.
    EXPECT_EQ(ReaderPaging::firstShowPage(7, 10), 7);
    EXPECT_EQ(ReaderPaging::firstShowPage(0, 10), 1);
    EXPECT_EQ(ReaderPaging::firstShowPage(-3, 10), 1);
    EXPECT_EQ(ReaderPaging::firstShowPage(25, 10), 10);
    EXPECT_EQ(ReaderPaging::firstShowPage(4, 0), 1);
    // A stored page count wins over the counted one; without a stored count, the counted pages are
    // used.
    EXPECT_EQ(ReaderPaging::pageCountFor(QVariant(12), 30), 12);
    EXPECT_EQ(ReaderPaging::pageCountFor(QVariant(), 30), 30);
}

TEST(ReaderPagingTest, SwipesAndReLayoutFindPagesBySlot)
{
    ReaderPaging paging(10);
    paging.show(5);
    // Offsets go in page widths: 0 is slot 0 (page 4) and 1536 is slot 2 (page 6) of window 4 to
    // 6; 700 lies between slots and finds no page.
    EXPECT_EQ(paging.pageAtOffset(0, 768), 4);
    EXPECT_EQ(paging.pageAtOffset(1536, 768), 6);
    EXPECT_FALSE(paging.pageAtOffset(700, 768));
    EXPECT_EQ(paging.slotOf(6), 2);
    // A page outside the window gives slot 0.
    EXPECT_EQ(paging.slotOf(9), 0);
    paging.reset();
    EXPECT_EQ(paging.currentPage(), 0);
    EXPECT_TRUE(paging.livePages().isEmpty());
    EXPECT_TRUE(paging.show(5)) << "the rebuilt screen shows its page again";
}

namespace {

struct TapCase {
    const char *name;
    QPointF point;
    int taps;
    int fingers;
    Action action;
};

class TapZoneTest : public ::testing::TestWithParam<TapCase> {};

} // namespace

TEST_P(TapZoneTest, EachAreaOfTheScreenHasItsAction)
{
    const TapCase c = GetParam();
    // The screen is 768 by 1024. In the cases below, the left band lies below x 48 and the right
    // band runs from x 720 to the screen's width; x 800 is off the screen.
    EXPECT_EQ(ReaderPaging::tapAction(c.point, QSizeF(768, 1024), c.taps, c.fingers), c.action) << c.name;
}

// In the page area, double taps zoom in with one finger and out with two. In the bands they turn
// pages, and near the top and bottom edges they do nothing, though a single tap there is still a
// page tap.
INSTANTIATE_TEST_SUITE_P(Taps, TapZoneTest,
                         ::testing::Values(TapCase{"middle", {384, 512}, 1, 1, Action::PageTap},
                                           TapCase{"top edge, middle", {384, 5}, 1, 1, Action::PageTap},
                                           TapCase{"page side of left line", {48, 512}, 1, 1, Action::PageTap},
                                           TapCase{"right band", {730, 512}, 1, 1, Action::TurnNext},
                                           TapCase{"right band's line", {720, 512}, 1, 1, Action::TurnNext},
                                           TapCase{"left band", {10, 900}, 1, 1, Action::TurnPrevious},
                                           TapCase{"outside", {800, 512}, 1, 1, Action::None},
                                           TapCase{"double, middle", {384, 512}, 2, 1, Action::ZoomIn},
                                           TapCase{"double, two fingers", {384, 512}, 2, 2, Action::ZoomOut},
                                           TapCase{"double, right band", {760, 10}, 2, 1, Action::TurnNext},
                                           TapCase{"double, left band", {5, 1000}, 2, 2, Action::TurnPrevious},
                                           TapCase{"double, top margin", {384, 20}, 2, 1, Action::None},
                                           TapCase{"double, bottom margin", {384, 990}, 2, 1, Action::None}));

TEST(ReaderPagingTest, OnlyTapsInTheSideBandsActTheSameWhenDoubled)
{
    const QSizeF screen(768, 1024);
    // x 47 is in the left band but 48 is not; in the bands a doubled tap acts as a single one,
    // even near the corners.
    for (QPointF band : {QPointF(740, 512), QPointF(760, 10), QPointF(5, 1020), QPointF(47, 512)})
        EXPECT_TRUE(ReaderPaging::doubleTapActsAsSingle(band, screen)) << band.x() << "," << band.y();
    // Points in the page area, its top and bottom margins included, do not act as single taps.
    for (QPointF page : {QPointF(384, 512), QPointF(48, 512), QPointF(384, 10), QPointF(384, 1000)})
        EXPECT_FALSE(ReaderPaging::doubleTapActsAsSingle(page, screen)) << page.x() << "," << page.y();
}

TEST(ReaderPagingTest, ATurnByTapStartsOnlyWithinTheDocumentAndOneAtATime)
{
    ReaderPaging paging(10);
    // beginTurn returns the target page or nothing; before any show there is no page to turn from.
    EXPECT_FALSE(paging.beginTurn(1)) << "nothing shown yet";
    paging.show(1);
    EXPECT_FALSE(paging.beginTurn(-1)) << "first page";
    EXPECT_EQ(paging.beginTurn(1), 2);
    EXPECT_FALSE(paging.beginTurn(1)) << "a turn is under way";
    EXPECT_TRUE(paging.isTurning());
    // endTurn hands back the target once and then nothing.
    EXPECT_EQ(paging.endTurn(), 2);
    EXPECT_FALSE(paging.endTurn());
    paging.show(2);
    EXPECT_EQ(paging.beginTurn(1), 3) << "the page turned once";

    ReaderPaging last(10);
    last.show(10);
    EXPECT_FALSE(last.beginTurn(1)) << "last page";
    EXPECT_EQ(last.beginTurn(-1), 9);

    // A one-page document can turn neither way.
    ReaderPaging single(1);
    single.show(1);
    EXPECT_FALSE(single.beginTurn(1));
    EXPECT_FALSE(single.beginTurn(-1));
}
