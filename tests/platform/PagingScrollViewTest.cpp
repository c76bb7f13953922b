/*
 * Drives PagingScrollView through drags, wheel turns, keys and animated offsets, and checks where
 * the content comes to rest and which delegate calls it makes. The fixture is its own delegate:
 * end-of-deceleration and end-of-animation calls go into seen_, and each reported x offset goes
 * into scrolled_. Clock::useManual lets the wheel test move time with Clock::advance. Pages are
 * 100 wide, so a resting x of 0, 100 or 200 means page 0, 1 or 2. The last test widens the content
 * and turns Animation on.
 */
#include "platform/ui/PagingScrollView.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ZoomScrollView.h"
#include "support/HangDeadline.h"
#include "support/Wheel.h"

#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::foundation::Clock;
using platform::ui::PagingScrollView;

namespace {

// Three pages of 100 x 50; the middle one is a zoom view that cannot scroll,
// as a reader page at zoom 1 is.
class PagingScrollViewTest : public ::testing::Test, public platform::ui::PagingScrollViewDelegate {
protected:
    PagingScrollViewTest()
    {
        // Time starts at 0 and moves only when a test advances it, so the wheel's pause is reached
        // exactly.
        Clock::useManual(0);
        paging_.resize(100, 50);
        paging_.setContentSize({300, 50});
        // The zoom view is a child of the content view at the second page, so drags starting on it
        // must still reach the pager.
        page_ = new platform::ui::ZoomScrollView(paging_.contentView());
        page_->setGeometry(100, 0, 100, 50);
        paging_.setDelegate(this);
        paging_.show();
    }

    void scrollViewDidEndDecelerating(PagingScrollView *) override { seen_.push_back("decelerating"); }
    void scrollViewDidEndScrollingAnimation(PagingScrollView *) override { seen_.push_back("animation"); }
    void scrollViewDidScroll(PagingScrollView *view) override { scrolled_.push_back(view->contentOffset().x()); }

    // Presses at the middle, moves halfway and then the whole dx, and releases there; a negative
    // dx drags left, toward the next page, and the two moves give the bouncing test two offsets
    // before release.
    void drag(QWidget *target, int dx)
    {
        QTest::mousePress(target, Qt::LeftButton, {}, {50, 25});
        QTest::mouseMove(target, {50 + dx / 2, 25});
        QTest::mouseMove(target, {50 + dx, 25});
        QTest::mouseRelease(target, Qt::LeftButton, {}, {50 + dx, 25});
    }
    void wheel(int dx)
    {
        // Sends a horizontal wheel event straight to the pager, with dx as both pixel and angle
        // delta and no scroll phase.
        QWheelEvent event({50, 25}, paging_.mapToGlobal(QPointF(50, 25)), QPoint(dx, 0), QPoint(dx, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&paging_, &event);
    }

    PagingScrollView paging_;
    platform::ui::ZoomScrollView *page_;
    std::vector<std::string> seen_;
    std::vector<double> scrolled_;
};

TEST_F(PagingScrollViewTest, DragsComeToRestOnAPage)
{
    // From 0, 60 left turns to 100; from 100, 20 left falls short and returns, while 45 right
    // turns back to 0; at either end a drag outward stays put.
    struct Case {
        double from;
        int dx;
        double rest;
    };
    // Past the turning distance to the neighbour, short of it back; never past the ends.
    for (const Case c :
         {Case{0, -60, 100}, Case{100, -20, 100}, Case{100, 45, 0}, Case{200, -90, 200}, Case{0, 80, 0}}) {
        paging_.setContentOffset({c.from, 0});
        seen_.clear();
        drag(&paging_, c.dx);
        EXPECT_EQ(paging_.contentOffset().x(), c.rest) << c.from << " " << c.dx;
        // Every drag ends with exactly one deceleration report, even one that goes nowhere.
        EXPECT_EQ(seen_, std::vector<std::string>{"decelerating"});
    }
}

TEST_F(PagingScrollViewTest, ADragStartedOnAPageViewThatCannotScrollTurnsThePage)
{
    paging_.setContentOffset({100, 0});
    // The drag starts on the zoom view of the middle page, which cannot scroll, and the pager
    // still turns to page 2.
    drag(page_, -60);
    EXPECT_EQ(paging_.contentOffset().x(), 200);
    EXPECT_EQ(paging_.currentPage(), 2);
}

TEST_F(PagingScrollViewTest, AHorizontalWheelTurnSnapsAfterItsPause)
{
    // Two -30 turns move the content 60 with no report; once the clock has moved 200, it snaps to
    // the nearest page, 100.
    wheel(-30);
    wheel(-30);
    EXPECT_EQ(paging_.contentOffset().x(), 60);
    EXPECT_TRUE(seen_.empty());
    Clock::advance(200);
    EXPECT_EQ(paging_.contentOffset().x(), 100);
    EXPECT_EQ(seen_, std::vector<std::string>{"decelerating"});

    // A vertical turn is not a swipe.
    QWheelEvent vertical({50, 25}, {50, 25}, QPoint(0, -30), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    QApplication::sendEvent(&paging_, &vertical);
    // Unaccepted, the vertical event is left for a parent to handle.
    EXPECT_FALSE(vertical.isAccepted());
}

TEST_F(PagingScrollViewTest, AnAnimatedOffsetReportsTheEndOfItsAnimation)
{
    // The animated set reaches 200 here at once and reports the end of an animation, not
    // deceleration.
    paging_.setContentOffset({200, 0}, true);
    EXPECT_EQ(paging_.contentOffset().x(), 200);
    EXPECT_EQ(seen_, std::vector<std::string>{"animation"});
    // Out-of-range offsets are kept within the content.
    paging_.setContentOffset({900, 0});
    // 900 is held at the largest offset, content 300 less view 100.
    EXPECT_EQ(paging_.contentOffset().x(), 200);
}

TEST_F(PagingScrollViewTest, ABouncingDragReportsOffsetsPastEitherEnd)
{
    paging_.setBounces(true);
    drag(&paging_, 60);
    // Dragging 60 right from 0 reports -15 and -30, half the finger's 30 and 60, and then 0 on
    // release.
    EXPECT_EQ(scrolled_, (std::vector<double>{-15, -30, 0})) << "half pace past the start, then back";
    paging_.setContentOffset({200, 0});
    scrolled_.clear();
    drag(&paging_, -40);
    // From 200, dragging 40 left reports 210 and 220 past the end, then 200.
    EXPECT_EQ(scrolled_, (std::vector<double>{210, 220, 200}));

    // Without bouncing the offset stays inside: nothing moves, nothing is told.
    paging_.setBounces(false);
    scrolled_.clear();
    drag(&paging_, -40);
    // With bounces off, the offset stays at 200, so scrollViewDidScroll is never called.
    EXPECT_TRUE(scrolled_.empty());
}

TEST_F(PagingScrollViewTest, LeftAndRightKeysTurnOnePageAsASwipeDoes)
{
    const struct {
        Qt::Key key;
        double rest;
    } presses[] = {{Qt::Key_Right, 100}, {Qt::Key_Right, 200}, {Qt::Key_Right, 200},
                   {Qt::Key_Left, 100},  {Qt::Key_Left, 0},    {Qt::Key_Left, 0}};
    for (const auto &press : presses) {
        seen_.clear();
        QTest::keyClick(&paging_, press.key);
        EXPECT_EQ(paging_.contentOffset().x(), press.rest);
        EXPECT_EQ(seen_, std::vector<std::string>{"decelerating"}) << "at an end too, as a short swipe";
    }
    seen_.clear();
    // Up is not a paging key and makes no delegate call.
    QTest::keyClick(&paging_, Qt::Key_Up);
    EXPECT_TRUE(seen_.empty());
}

// A press or a notch while a page slides ends that slide on its page at once
// and turns on from there: each one counts, however quickly they come.
TEST_F(PagingScrollViewTest, EachPressAndNotchTurnsOnePageHoweverQuicklyTheyCome)
{
    // Ten pages, so the three presses and the wheel turns below stay inside the content.
    paging_.setContentSize({1000, 50});
    platform::ui::Animation::setEnabled(true);
    const auto animationsOff = qScopeGuard([] { platform::ui::Animation::setEnabled(false); });
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(&paging_, Qt::Key_Right);
    // Each press ends the running slide on its page, which reports deceleration, and starts the
    // next; the third slide, toward 300, is still running.
    EXPECT_TRUE(paging_.isAnimatingOffset());
    EXPECT_EQ(seen_, std::vector<std::string>(2, "decelerating")) << "the first two ended on their pages";
    EXPECT_EQ(paging_.contentOffset().x(), 200);

    // The full notch ends the slide at 300 and starts one to 400; the two half notches add up to
    // one more notch, which ends that slide at 400.
    testsupport::turnWheel(&paging_, {-120, 0});
    testsupport::turnWheel(&paging_, {-60, 0});
    EXPECT_EQ(paging_.contentOffset().x(), 300) << "half a notch turns nothing";
    testsupport::turnWheel(&paging_, {-60, 0});
    EXPECT_EQ(paging_.contentOffset().x(), 400);
    // The right notch ends the slide at 500 and starts one back to 400.
    testsupport::turnWheel(&paging_, {120, 0});
    EXPECT_EQ(paging_.contentOffset().x(), 500) << "the slide to 500 ended, and one back begins";
    // The last slide must finish within the hang deadline; each of the three presses and three
    // turns ends one slide, giving six reports.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paging_.isAnimatingOffset(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(paging_.contentOffset().x(), 400);
    EXPECT_EQ(seen_, std::vector<std::string>(6, "decelerating"));
}

} // namespace
