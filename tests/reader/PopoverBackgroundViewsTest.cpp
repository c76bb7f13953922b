#include "platform/ui/ImageView.h"
#include "platform/ui/Popover.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "reader/LumoCustomPopoverBackgroundView.h"

#include <QLabel>

#include <gtest/gtest.h>

using Layout = PopoverBackgroundLayout;

namespace {

// The frames the views take, in the popover's area (the view's bounds).
QRect inBounds(const LumoCustomPopoverBackgroundForShareView &view, const QWidget *child)
{
    return child->geometry().translated(-view.outsetOrigin());
}

TEST(PopoverBackgroundViewsTest, BothBackgroundsPlaceFrameAndArrowByTheLayout)
{
    const QRect frame(0, 0, 329, 200);
    LumoCustomPopoverBackgroundForShareView share(frame);
    LumoCustomPopoverBackgroundView catalogue(frame);
    const struct {
        LumoCustomPopoverBackgroundForShareView *view;
        Layout::Style style;
    } views[] = {{&share, Layout::Style::Plain}, {&catalogue, Layout::Style::Heading}};
    for (const auto &v : views) {
        EXPECT_EQ(v.view->boundsSize(), frame.size());
        for (unsigned direction : {1u, 2u, 4u, 8u, 0u, 3u}) {
            v.view->setArrowDirection(direction);
            v.view->setArrowOffset(40);
            const Layout::Frames expected = Layout::layout(v.style, frame.size(), direction, 40);
            EXPECT_EQ(inBounds(*v.view, v.view->popoverBackgroundImageView()), expected.background.toRect())
                << direction;
            EXPECT_EQ(inBounds(*v.view, v.view->arrowImageView()), expected.arrow.toRect()) << direction;
            // With no single arrow the last one stays.
            EXPECT_FALSE(v.view->arrowImageView()->image().isNull()) << direction;
        }
    }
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
    popover.setPopoverContentSize({329, 123});
    popover.setPopoverBackgroundViewClass<LumoCustomPopoverBackgroundView>();
    popover.presentPopoverFromRect(button->rect(), button, platform::ui::PopoverArrowDirection::Up, false);

    auto *background = qobject_cast<LumoCustomPopoverBackgroundView *>(popover.backgroundView());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->headingLabel()->text(), QStringLiteral("目录"));
    EXPECT_EQ(inBounds(*background, background->headingLabel()), QRect(10, -15, 345 - 20, 28));
    const QRect arrow = inBounds(*background, background->arrowImageView());
    EXPECT_EQ(arrow.y(), -28);
    EXPECT_EQ(inBounds(*background, background->popoverBackgroundImageView()), QRect(0, -20, 345, 148 + 21));

    // Nothing the background draws is cut off by the popover, and the
    // content still lies within the inset frame below the heading.
    QWidget *frame = window.findChild<QWidget *>("popover");
    const QRect heading(background->headingLabel()->mapTo(frame, QPoint()), background->headingLabel()->size());
    EXPECT_TRUE(frame->rect().contains(heading));
    EXPECT_TRUE(frame->rect().contains(QRect(background->arrowImageView()->mapTo(frame, QPoint()), arrow.size())));
    const QWidget *content = popover.contentViewController()->view();
    EXPECT_EQ(content->geometry().topLeft() - background->geometry().topLeft() - background->outsetOrigin(),
              QPoint(8, 17));
    EXPECT_GT(content->mapTo(frame, QPoint()).y(), heading.bottom());
}

} // namespace
