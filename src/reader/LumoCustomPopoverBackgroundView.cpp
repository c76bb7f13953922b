/*
 * Builds the catalogue popover's background from the share background in heading style, with
 * outsets that lift it above the popover's area, and places a fixed heading label on the raised
 * part.
 */
#include "reader/LumoCustomPopoverBackgroundView.h"

#include "platform/ui/Fonts.h"

#include <QLabel>

LumoCustomPopoverBackgroundView::LumoCustomPopoverBackgroundView(const QRect &frame, QWidget *parent)
    : LumoCustomPopoverBackgroundForShareView(frame, PopoverBackgroundLayout::Style::Heading, backgroundOutsets(),
                                              parent)
    , headingLabel_(new QLabel(QStringLiteral("目录"), this))
{
    headingLabel_->setObjectName("headingLabel");
    // Placed once, from the width the view is made with.
    headingLabel_->setGeometry(
        PopoverBackgroundLayout::headingFrame(frame.width()).toRect().translated(outsetOrigin()));
    headingLabel_->setAlignment(Qt::AlignCenter);
    headingLabel_->setFont(platform::ui::Fonts::boldSystemFont(20));
    headingLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Plain text, so the heading is never parsed as rich text.
    headingLabel_->setTextFormat(Qt::PlainText);
}

// Lays out the heading style with an empty area and the arrow up; the arrow's top is negative
// there, so negating it gives the top outset. Example: an arrow top of -40 gives margins 0, 40, 0,
// 0.
QMargins LumoCustomPopoverBackgroundView::backgroundOutsets()
{
    // The arrow pointing up stands highest: raised by the heading's room.
    return {0,
            int(-PopoverBackgroundLayout::layout(PopoverBackgroundLayout::Style::Heading, {},
                                                 PopoverBackgroundLayout::Up, 0)
                     .arrow.top()),
            0, 0};
}
