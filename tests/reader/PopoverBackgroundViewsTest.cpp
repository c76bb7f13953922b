/*
 * Tests the two popover backgrounds: where the frame image and the arrow sit for each arrow
 * direction and offset, and the catalogue background's heading, which stands above the content.
 * inBounds subtracts outsetOrigin so child frames can be compared in the popover's own area, where
 * the catalogue's parts can have negative y. The second test presents a real popover and checks
 * that nothing the background draws is cut off and that the content starts below the heading.
 */
#include "platform/ui/ImageView.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "reader/LumoCustomPopoverBackgroundView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The frames the views take, in the popover's area (the view's bounds).
QRect inBounds(const LumoCustomPopoverBackgroundForShareView &view, const QWidget *child)
{
    // Child frames are relative to the view, whose origin is outset; moving by -outsetOrigin gives
    // bounds coordinates.
    return child->geometry().translated(-view.outsetOrigin());
}

TEST(PopoverBackgroundViewsTest, BothBackgroundsPlaceFrameAndArrowByDirectionAndOffset)
{
    const QRect frame(0, 0, 329, 200);
    LumoCustomPopoverBackgroundForShareView share(frame);
    LumoCustomPopoverBackgroundView catalogue(frame);
    // With the arrow offset 40: along the 329-wide edge round((329 - 14) / 2 + 40) = 198, along the
    // 200-high one (200 - 14) / 2 + 40 = 133. The catalogue's frame is raised 28 and grows 30.
    const struct {
        LumoCustomPopoverBackgroundForShareView *view;
        unsigned direction;
        QRect background;
        QRect arrow;
    } cases[] = {
        {&share, 1, {0, 8, 329, 191}, {198, 0, 14, 9}},         {&share, 2, {0, 0, 329, 193}, {198, 191, 14, 9}},
        {&share, 4, {7, 0, 320, 200}, {0, 133, 9, 14}},         {&share, 8, {0, 0, 322, 200}, {320, 133, 9, 14}},
        {&share, 0, {0, 0, 329, 193}, {0, 0, 14, 9}},           {&share, 3, {0, 0, 329, 193}, {0, 0, 14, 9}},
        {&catalogue, 1, {0, -20, 329, 221}, {198, -28, 14, 9}}, {&catalogue, 2, {0, -28, 329, 223}, {198, 163, 14, 9}},
        {&catalogue, 4, {7, -28, 320, 230}, {0, 105, 9, 14}},   {&catalogue, 8, {0, -28, 322, 230}, {320, 105, 9, 14}},
        {&catalogue, 0, {0, -28, 329, 223}, {0, -28, 14, 9}},   {&catalogue, 3, {0, -28, 329, 223}, {0, -28, 14, 9}},
    };
    // The bounds stay the frame's size even though the catalogue draws outside them.
    EXPECT_EQ(share.boundsSize(), frame.size());
    EXPECT_EQ(catalogue.boundsSize(), frame.size());
    for (const auto &c : cases) {
        const char *name = c.view == &share ? "share" : "catalogue";
        // One view serves several cases, so each case sets both direction and offset again.
        c.view->setArrowDirection(c.direction);
        c.view->setArrowOffset(40);
        EXPECT_EQ(inBounds(*c.view, c.view->popoverBackgroundImageView()), c.background) << name << c.direction;
        EXPECT_EQ(inBounds(*c.view, c.view->arrowImageView()), c.arrow) << name << c.direction;
        // With no single arrow the last one stays.
        EXPECT_FALSE(c.view->arrowImageView()->image().isNull()) << name << c.direction;
    }
    // These insets and the 9x14 arrow are the numbers the expected frames above are built from.
    EXPECT_EQ(LumoCustomPopoverBackgroundForShareView::contentViewInsets(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(LumoCustomPopoverBackgroundForShareView::arrowHeight(), 9);
    EXPECT_EQ(LumoCustomPopoverBackgroundForShareView::arrowBase(), 14);
}

TEST(PopoverBackgroundViewsTest, TheCatalogueHeadingStandsAboveTheContentInsideThePopover)
{
    platform::ui::Window window;
    window.show();
    auto *button = new QWidget(&window);
    button->setGeometry(90, 20, 44, 44);
    platform::ui::Popover popover(new platform::ui::ViewController);
    // A content area 329 wide and 123 high.
    popover.setPopoverContentSize({329, 123});
    popover.setPopoverBackgroundViewClass<LumoCustomPopoverBackgroundView>();
    popover.presentPopoverFromRect(button->rect(), button, platform::ui::PopoverArrowDirection::Up, false);

    auto *background = qobject_cast<LumoCustomPopoverBackgroundView *>(popover.backgroundView());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->headingLabel()->text(), QStringLiteral("目录"));
    // 345 is the 329 content width plus the 8-point inset on each side; the heading is 10 in from
    // each side, 28 high, and begins above the bounds.
    EXPECT_EQ(inBounds(*background, background->headingLabel()), QRect(10, -15, 345 - 20, 28));
    const QRect arrow = inBounds(*background, background->arrowImageView());
    EXPECT_EQ(arrow.y(), -28);
    EXPECT_EQ(inBounds(*background, background->popoverBackgroundImageView()), QRect(0, -20, 345, 148 + 21));

    // Nothing the background draws is cut off by the popover, and the
    // content still lies within the inset frame below the heading.
    QWidget *frame = window.findChild<QWidget *>("popover");
    // The heading's rectangle in the popover frame's coordinates, so it can be checked against the
    // frame.
    const QRect heading(background->headingLabel()->mapTo(frame, QPoint()), background->headingLabel()->size());
    EXPECT_TRUE(frame->rect().contains(heading));
    EXPECT_TRUE(frame->rect().contains(QRect(background->arrowImageView()->mapTo(frame, QPoint()), arrow.size())));
    const QWidget *content = popover.contentViewController()->view();
    // The content sits at (8, 17) from the background's bounds origin.
    EXPECT_EQ(content->geometry().topLeft() - background->geometry().topLeft() - background->outsetOrigin(),
              QPoint(8, 17));
    // The content's top lies below the heading's last row.
    EXPECT_GT(content->mapTo(frame, QPoint()).y(), heading.bottom());
}

} // namespace
