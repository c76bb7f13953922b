/*
 * Keeps a popover background's arrow direction and offset, running the subclass's layout after
 * either changes and after each resize; the widget's geometry is the given frame grown by the
 * outsets.
 */
#include "platform/ui/PopoverBackgroundView.h"

namespace platform::ui {

// No outsets: the widget is exactly the frame.
PopoverBackgroundView::PopoverBackgroundView(const QRect &frame, QWidget *parent)
    : PopoverBackgroundView(frame, QMargins(), parent)
{
}

PopoverBackgroundView::PopoverBackgroundView(const QRect &frame, const QMargins &outsets, QWidget *parent)
    : QWidget(parent)
    , outsets_(outsets)
{
    setGeometry(frame.marginsAdded(outsets));
}

void PopoverBackgroundView::setArrowDirection(unsigned direction)
{
    arrowDirection_ = direction;
    layoutSubviews();
}

void PopoverBackgroundView::setArrowOffset(double offset)
{
    arrowOffset_ = offset;
    layoutSubviews();
}

void PopoverBackgroundView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

} // namespace platform::ui
