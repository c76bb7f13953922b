/*
 * Tests Popover placement and dismissal on a platform Window. Presenting from a rect in an
 * anchor's coordinates sizes the frame as the content plus the background's insets and arrow,
 * picks an allowed arrow direction and keeps the frame inside the window. It also tells the
 * background where the arrow points. The fixture installs ArrowBackground and acts as delegate,
 * counting dismissals. A click on the overlay dismisses and tells the delegate; hiding the content
 * or dismissPopoverAnimated does not. The last test uses the standard background's outline to find
 * the arrow tip and corners.
 */
#include "platform/ui/Popover.h"
#include "platform/ui/PopoverStandardBackground.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Popover;
using platform::ui::PopoverArrowDirection;
using platform::ui::PopoverBackgroundView;

namespace {

// A background with a 9-point arrow and 8-point insets that remembers what it
// was told.
class ArrowBackground : public PopoverBackgroundView {
public:
    using PopoverBackgroundView::PopoverBackgroundView;
    // Popover reads these from the class given to setPopoverBackgroundViewClass: the frames below
    // grow by 16 and by 9.
    static int arrowHeight() { return 9; }
    static QMargins contentViewInsets() { return {8, 8, 8, 8}; }
};

class PopoverTest : public ::testing::Test, public platform::ui::PopoverDelegate {
protected:
    PopoverTest()
    {
        window_.show();
        // The anchor spans window x 100 to 140, so its middle is x 120.
        anchor_ = new QWidget(&window_);
        anchor_->setGeometry(100, 10, 40, 30);
        // With the 8-point insets and 9-point arrow, the frame becomes 345 by 148.
        popover_.setPopoverContentSize({329, 123});
        popover_.setPopoverBackgroundViewClass<ArrowBackground>();
        popover_.setDelegate(this);
    }
    void popoverControllerDidDismissPopover(Popover *) override { ++dismissals_; }
    // The popover's frame is found on the window by object name.
    QWidget *frame() const { return window_.findChild<QWidget *>("popover"); }

    platform::ui::Window window_;
    QWidget *anchor_;
    Popover popover_{new platform::ui::ViewController};
    int dismissals_ = 0;
};

TEST_F(PopoverTest, ShowsBelowItsRectWithTheArrowToldToTheBackground)
{
    // The rect, shifted 31 down in the anchor, ends at window y 71 (10 + 31 + 30), where the
    // frame's top is placed.
    popover_.presentPopoverFromRect(anchor_->rect().translated(0, 31), anchor_, PopoverArrowDirection::Up, true);

    ASSERT_TRUE(popover_.isPopoverVisible());
    // 329 + 16 wide; kept 10 points off the left edge, so the arrow points 52.5 left of the middle.
    EXPECT_EQ(frame()->geometry(), QRect(10, 71, 345, 123 + 16 + 9));
    EXPECT_EQ(popover_.popoverArrowDirection(), PopoverArrowDirection::Up);
    // The offset is taken from the frame's middle, 182.5: the anchor's middle 120 less that,
    // negative for an arrow left of centre.
    EXPECT_DOUBLE_EQ(popover_.backgroundView()->arrowOffset(), 120 - (10 + 345 / 2.0));
    EXPECT_EQ(popover_.backgroundView()->geometry(), QRect(0, 0, 345, 148));
    // Content sits inside the insets and below the arrow: y 17 is 8 + 9.
    EXPECT_EQ(popover_.contentViewController()->view()->geometry(), QRect(8, 17, 329, 123));
    EXPECT_TRUE(popover_.contentViewController()->isOnScreen());
}

TEST_F(PopoverTest, TakesTheNextPermittedDirectionWhenTheFirstDoesNotFit)
{
    // There is no room below the anchor near the window's bottom, so Up is passed over for Down,
    // and the frame's bottom meets the anchor's top at 950.
    anchor_->setGeometry(300, 950, 40, 30);
    popover_.presentPopoverFromRect(anchor_->rect(), anchor_, PopoverArrowDirection::Up | PopoverArrowDirection::Down,
                                    false);
    EXPECT_EQ(popover_.popoverArrowDirection(), PopoverArrowDirection::Down);
    EXPECT_EQ(frame()->geometry().bottom() + 1, 950);
}

TEST_F(PopoverTest, AClickOutsideDismissesAndTellsTheDelegateButAClickInsideDoesNot)
{
    popover_.presentPopoverFromRect(anchor_->rect(), anchor_, PopoverArrowDirection::Up, false);
    // A click inside the content does not reach the overlay, so nothing is dismissed.
    QTest::mouseClick(popover_.contentViewController()->view(), Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(popover_.isPopoverVisible());
    EXPECT_EQ(dismissals_, 0);

    auto *overlay = window_.findChild<QWidget *>("popoverOverlay");
    // A click on the overlay far from the frame dismisses the popover and takes the content off
    // screen.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, {700, 900});
    EXPECT_FALSE(popover_.isPopoverVisible());
    EXPECT_EQ(dismissals_, 1);
    EXPECT_FALSE(popover_.contentViewController()->isOnScreen());
}

TEST_F(PopoverTest, HidingOrDismissingCountsAsDismissedWithoutTellingTheDelegate)
{
    popover_.presentPopoverFromRect(anchor_->rect(), anchor_, PopoverArrowDirection::Up, false);
    // Hiding the content view counts as dismissed, with no delegate call.
    popover_.contentViewController()->view()->hide();
    EXPECT_FALSE(popover_.isPopoverVisible());

    popover_.presentPopoverFromRect(anchor_->rect(), anchor_, PopoverArrowDirection::Up, false);
    EXPECT_TRUE(popover_.isPopoverVisible());
    // A dismissal asked for in code is not reported to the delegate either.
    popover_.dismissPopoverAnimated(true);
    EXPECT_FALSE(popover_.isPopoverVisible());
    EXPECT_EQ(dismissals_, 0);
}

TEST(PopoverStandardLookTest, WithoutABackgroundClassALightPanelPointsItsArrowAtTheRect)
{
    platform::ui::Window window;
    window.show();
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(100, 10, 40, 30);
    Popover popover(new platform::ui::ViewController);
    popover.setPopoverContentSize({280, 114});
    // With no background class set, the background is a PopoverStandardBackground.
    popover.presentPopoverFromRect(anchor->rect(), anchor, PopoverArrowDirection::Up, false);

    auto *background = qobject_cast<platform::ui::PopoverStandardBackground *>(popover.backgroundView());
    ASSERT_NE(background, nullptr);
    // 8-point insets and a 13-point arrow; centred under the anchor where the window lets it.
    EXPECT_EQ(window.findChild<QWidget *>("popover")->geometry(), QRect(10, 40, 296, 114 + 16 + 13));
    EXPECT_EQ(popover.contentViewController()->view()->geometry(), QRect(8, 21, 280, 114));
    const QPainterPath outline = background->outline();
    // The tip sits over the anchor's middle, x 120, which is 110 in frame coordinates, since the
    // frame starts at x 10.
    const double tipX = 120 - 10;
    EXPECT_TRUE(outline.contains(QPointF(tipX, 3)));
    EXPECT_FALSE(outline.contains(QPointF(tipX + 20, 3)));
    EXPECT_FALSE(outline.contains(QPointF(1, 14))) << "a rounded corner";
    // A point well inside the panel's body.
    EXPECT_TRUE(outline.contains(QPointF(148, 142)));

    // Pointing down from a rect near the bottom, the arrow is at the bottom.
    anchor->setGeometry(600, 980, 40, 30);
    popover.presentPopoverFromRect(anchor->rect(), anchor, PopoverArrowDirection::Down, false);
    background = qobject_cast<platform::ui::PopoverStandardBackground *>(popover.backgroundView());
    ASSERT_NE(background, nullptr);
    const QPainterPath below = background->outline();
    const QRect frame = window.findChild<QWidget *>("popover")->geometry();
    EXPECT_EQ(frame.bottom() + 1, 980);
    // Near the bottom, the tip lies 3 points above the frame's bottom at the anchor's middle, x
    // 620; 20 points to the right is outside.
    EXPECT_TRUE(below.contains(QPointF(620 - frame.x(), frame.height() - 3)));
    EXPECT_FALSE(below.contains(QPointF(620 - frame.x() + 20, frame.height() - 3)));
}

} // namespace
