/*
 * Builds the black popover frame from two child image views, a stretchable background and an
 * arrow, and places them with PopoverBackgroundLayout. The public constructor always uses the
 * plain style with no outsets, while the protected one lets a subclass choose the heading style
 * and its outsets. The four arrow pixmaps are loaded once at construction. Each layout pass
 * re-places both views and swaps the arrow picture only when the layout names exactly one
 * direction.
 */
#include "account/LumoCustomPopoverBackgroundForShareView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"

using platform::ui::Images;
using platform::ui::ImageView;
using platform::ui::StretchableImage;

namespace {
// The frame's curved corners and its darker head stay whole when it stretches.
const QMargins backgroundCapInsets(46, 69, 45, 49);
} // namespace

// Same as the protected constructor with the plain style and zero outsets.
LumoCustomPopoverBackgroundForShareView::LumoCustomPopoverBackgroundForShareView(const QRect &frame, QWidget *parent)
    : LumoCustomPopoverBackgroundForShareView(frame, PopoverBackgroundLayout::Style::Plain, QMargins(), parent)
{
}

// All four arrow pixmaps are kept, so a direction change only picks one of them and never reloads
// it.
LumoCustomPopoverBackgroundForShareView::LumoCustomPopoverBackgroundForShareView(const QRect &frame,
                                                                                 PopoverBackgroundLayout::Style style,
                                                                                 const QMargins &outsets,
                                                                                 QWidget *parent)
    : PopoverBackgroundView(frame, outsets, parent)
    , style_(style)
    , topArrowImage_(Images::named(QStringLiteral("popover-black-top-arrow-image")))
    , leftArrowImage_(Images::named(QStringLiteral("popover-black-left-arrow-image")))
    , bottomArrowImage_(Images::named(QStringLiteral("popover-black-bottom-arrow-image")))
    , rightArrowImage_(Images::named(QStringLiteral("popover-black-right-arrow-image")))
    , popoverBackgroundImageView_(new ImageView(
          StretchableImage(Images::named(QStringLiteral("popover-black-bcg-image")), backgroundCapInsets), this))
    , arrowImageView_(new ImageView(this))
{
    popoverBackgroundImageView_->setObjectName("popoverBackgroundImageView");
    arrowImageView_->setObjectName("arrowImageView");
    // Places both image views at once from the frame given, so they have their frames from the
    // start rather than waiting for a later layout.
    layoutSubviews();
}

// The same inset on all four sides: the layout's contentViewInset of 8, truncated to int.
QMargins LumoCustomPopoverBackgroundForShareView::contentViewInsets()
{
    const int inset = int(PopoverBackgroundLayout::contentViewInset);
    return {inset, inset, inset, inset};
}

// Unchanged yields a null pixmap; layoutSubviews checks for Unchanged first and never asks for it.
QPixmap LumoCustomPopoverBackgroundForShareView::arrowImage(PopoverBackgroundLayout::ArrowImage which) const
{
    switch (which) {
    case PopoverBackgroundLayout::ArrowImage::Top:
        return topArrowImage_;
    case PopoverBackgroundLayout::ArrowImage::Bottom:
        return bottomArrowImage_;
    case PopoverBackgroundLayout::ArrowImage::Left:
        return leftArrowImage_;
    case PopoverBackgroundLayout::ArrowImage::Right:
        return rightArrowImage_;
    case PopoverBackgroundLayout::ArrowImage::Unchanged:
        break;
    }
    return {};
}

void LumoCustomPopoverBackgroundForShareView::layoutSubviews()
{
    // The frames are computed in bounds coordinates. For example, the plain style with an Up arrow
    // and bounds of 200×100 gives a background of (0, 8, 200, 91) and an arrow at (93, 0, 14, 9)
    // when the offset is 0.
    const auto frames = PopoverBackgroundLayout::layout(style_, boundsSize(), arrowDirection(), arrowOffset());
    // Both frames are shifted by outsetOrigin() so that rectangles computed from boundsSize() land
    // where the base view puts its outset area.
    popoverBackgroundImageView_->setGeometry(frames.background.toRect().translated(outsetOrigin()));
    arrowImageView_->setGeometry(frames.arrow.toRect().translated(outsetOrigin()));
    // With no single arrow the view keeps the arrow it had.
    if (frames.arrowImage != PopoverBackgroundLayout::ArrowImage::Unchanged)
        arrowImageView_->setImage(StretchableImage(arrowImage(frames.arrowImage)));
}
