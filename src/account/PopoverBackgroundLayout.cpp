/*
 * Computes the background and arrow rectangles for a popover of a given size. plainLayout chooses
 * them by arrow direction, and layout then raises both for the heading style. arrowPosition
 * centres the arrow on its edge, moves it by the offset and pushes it back from the corners once.
 */
#include "account/PopoverBackgroundLayout.h"

#include <cmath>

namespace {

// The frame's curved corners keep the arrow this far from either end.
constexpr qreal cornerClearance = 9;
// The heading style raises the frame to make room for its title.
constexpr qreal headingRaise = 28;
// The top moves up by 28 and the bottom moves down by 30 − 28 = 2, so the frame grows 30 taller.
constexpr qreal headingGrowth = 30;

} // namespace

qreal PopoverBackgroundLayout::arrowPosition(qreal edgeLength, qreal arrowOffset)
{
    // Edge 200 with offset 0 gives round(186 / 2) = 93. With offset 90 it gives 183, and 183 + 14
    // = 197 > 191, so the result is 174.
    qreal position = std::round((edgeLength - arrowBase) / 2 + arrowOffset);
    // Each check moves the arrow by the clearance at most once. With edge 200 and offset −90 the
    // start is 3, which is below 9, so it becomes 12.
    if (position + arrowBase > edgeLength - cornerClearance)
        position -= cornerClearance;
    if (position < cornerClearance)
        position += cornerClearance;
    return position;
}

PopoverBackgroundLayout::Frames PopoverBackgroundLayout::plainLayout(QSizeF bounds, unsigned direction,
                                                                     qreal arrowOffset)
{
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    switch (direction) {
    // The arrow takes the top rows 0–8, and the background starts at 8, so the two overlap by one
    // row.
    case Up:
        return {QRectF(0, 8, w, h - 9), QRectF(arrowPosition(w, arrowOffset), 0, arrowBase, arrowHeight),
                ArrowImage::Top};
    case Down:
        return {QRectF(0, 0, w, h - 7), QRectF(arrowPosition(w, arrowOffset), h - 9, arrowBase, arrowHeight),
                ArrowImage::Bottom};
    case Left:
        return {QRectF(7, 0, w - 9, h), QRectF(0, arrowPosition(h, arrowOffset), arrowHeight, arrowBase),
                ArrowImage::Left};
    case Right:
        return {QRectF(0, 0, w - 7, h), QRectF(w - 9, arrowPosition(h, arrowOffset), arrowHeight, arrowBase),
                ArrowImage::Right};
    // Any value that is not exactly one direction bit, such as 0 or Up|Down = 3, returns
    // Unchanged, so the view keeps its previous arrow picture.
    default:
        return {QRectF(0, 0, w, h - 7), QRectF(0, 0, arrowBase, arrowHeight), ArrowImage::Unchanged};
    }
}

PopoverBackgroundLayout::Frames PopoverBackgroundLayout::layout(Style style, QSizeF bounds, unsigned direction,
                                                                qreal arrowOffset)
{
    Frames frames = plainLayout(bounds, direction, arrowOffset);
    if (style == Style::Heading) {
        // Up with bounds 200×100: a background of (0, 8, 200, 91) becomes top −20 with height 121.
        frames.background.adjust(0, -headingRaise, 0, headingGrowth - headingRaise);
        // The arrow moves up by the same 28 so it stays on the raised frame's edge.
        frames.arrow.translate(0, -headingRaise);
    }
    return frames;
}

QRectF PopoverBackgroundLayout::headingFrame(qreal initialWidth)
{
    // Inset 10 on each side, 15 above the top and 28 tall. For example, a width of 300 gives (10,
    // −15, 280, 28).
    return QRectF(10, -15, initialWidth - 20, 28);
}
