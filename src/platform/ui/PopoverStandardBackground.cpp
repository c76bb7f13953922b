/*
 * Draws the standard popover as one path: a rounded panel inset by the arrow's depth on the
 * arrow's side, united with a triangle for the arrow. The arrow's middle follows the offset but
 * keeps clear of the corners. paintEvent shifts by the outset origin, then fills and strokes that
 * path.
 */
#include "platform/ui/PopoverStandardBackground.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr qreal kCornerRadius = 10;
const QColor kFill(248, 248, 248);
const QColor kBorder(178, 178, 178);

// The arrow's middle along an edge: centred, moved by the offset, kept clear
// of the rounded corners.
qreal arrowMiddle(qreal edgeLength, qreal offset)
{
    // Margin is corner radius plus half the arrow's base, 10 + 13 = 23. Example: edge 300, offset
    // -200 gives 150 - 200 = -50, clamped up to 23. The upper bound is raised to the margin on
    // short edges so the clamp's bounds never cross.
    const qreal margin = kCornerRadius + PopoverStandardBackground::arrowBase() / 2.0;
    return std::clamp(edgeLength / 2 + offset, margin, std::max(margin, edgeLength - margin));
}

} // namespace

PopoverStandardBackground::PopoverStandardBackground(const QRect &frame, QWidget *parent)
    : PopoverBackgroundView(frame, parent)
{
}

QPainterPath PopoverStandardBackground::outline() const
{
    const qreal depth = arrowHeight();
    const qreal half = arrowBase() / 2.0;
    QRectF panel(QPointF(0, 0), QSizeF(boundsSize()));
    QPolygonF arrow;
    switch (arrowDirection()) {
    case PopoverArrowDirection::Up: {
        panel.setTop(depth);
        const qreal x = arrowMiddle(panel.width(), arrowOffset());
        // The triangle's base lies one unit inside the panel, so the union merges the two with no
        // border line across the arrow's base.
        arrow << QPointF(x - half, depth + 1) << QPointF(x, 0) << QPointF(x + half, depth + 1);
        break;
    }
    case PopoverArrowDirection::Down: {
        panel.setBottom(panel.bottom() - depth);
        const qreal x = arrowMiddle(panel.width(), arrowOffset());
        arrow << QPointF(x - half, panel.bottom() - 1) << QPointF(x, panel.bottom() + depth)
              << QPointF(x + half, panel.bottom() - 1);
        break;
    }
    case PopoverArrowDirection::Left: {
        panel.setLeft(depth);
        const qreal y = arrowMiddle(panel.height(), arrowOffset());
        arrow << QPointF(depth + 1, y - half) << QPointF(0, y) << QPointF(depth + 1, y + half);
        break;
    }
    case PopoverArrowDirection::Right: {
        panel.setRight(panel.right() - depth);
        const qreal y = arrowMiddle(panel.height(), arrowOffset());
        arrow << QPointF(panel.right() - 1, y - half) << QPointF(panel.right() + depth, y)
              << QPointF(panel.right() - 1, y + half);
        break;
    }
    // With no direction set, the panel fills the bounds and has no arrow.
    default:
        break;
    }
    QPainterPath path;
    // Inset by half a unit so the one-wide border stroke stays within the bounds.
    path.addRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    if (!arrow.isEmpty()) {
        QPainterPath tip;
        tip.addPolygon(arrow);
        tip.closeSubpath();
        path = path.united(tip);
    }
    return path;
}

void PopoverStandardBackground::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is in the frame's coordinates; the widget is larger by the outsets.
    painter.translate(outsetOrigin());
    painter.setPen(QPen(kBorder, 1));
    painter.setBrush(kFill);
    painter.drawPath(outline());
}

} // namespace platform::ui
