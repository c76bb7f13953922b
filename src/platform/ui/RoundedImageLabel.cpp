/*
 * Paints the label itself in place of QLabel's drawing: a rounded fill, then the pixmap used as a
 * brush over the rounded shape, cut to the fitted rect in aspect-fit mode, then a border drawn
 * inside the edge. pictureRect decides where the picture lands, and paintEvent scales the brush to
 * match it.
 */
#include "platform/ui/RoundedImageLabel.h"

#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

RoundedImageLabel::RoundedImageLabel(qreal cornerRadius, QWidget *parent)
    : QLabel(parent)
    , cornerRadius_(cornerRadius)
{
    setScaledContents(true);
}

void RoundedImageLabel::setFillColor(const QColor &color)
{
    fillColor_ = color;
    update();
}

void RoundedImageLabel::setBorder(qreal width, const QColor &color)
{
    borderWidth_ = width;
    borderColor_ = color;
    update();
}

void RoundedImageLabel::setAspectFit(bool fit)
{
    aspectFit_ = fit;
    update();
}

QRectF RoundedImageLabel::pictureRect() const
{
    const QRectF area(rect());
    const QPixmap shown = pixmap();
    // Filling, or with no picture, the whole label is used.
    if (!aspectFit_ || shown.isNull())
        return area;
    // Example: a 200x100 picture in a 100x100 label becomes 100x50, centred from y 25 to 75.
    const QSizeF fitted = QSizeF(shown.size()).scaled(area.size(), Qt::KeepAspectRatio);
    QRectF placed(QPointF(), fitted);
    placed.moveCenter(area.center());
    return placed;
}

void RoundedImageLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QRectF area(rect());
    if (fillColor_.alpha() > 0) {
        painter.setBrush(fillColor_);
        painter.drawRoundedRect(area, cornerRadius_, cornerRadius_);
    }
    // Filling the rounded shape with the picture keeps its edge smooth, which a clip path would not.
    const QPixmap shown = pixmap();
    if (!shown.isNull()) {
        const QRectF placed = pictureRect();
        QBrush picture(shown);
        // Scaling then translating maps the pixmap's pixels onto the placed rect; for the example
        // above the scale is 0.5 both ways and the offset (0, 25).
        picture.setTransform(QTransform::fromScale(placed.width() / shown.width(), placed.height() / shown.height())
                             * QTransform::fromTranslate(placed.x(), placed.y()));
        painter.setBrush(picture);
        QPainterPath shape;
        shape.addRoundedRect(area, cornerRadius_, cornerRadius_);
        // Only in aspect-fit with a smaller rect is the rounded shape cut to the picture, so the
        // fill shows beside it.
        if (placed != area) {
            QPainterPath inside;
            inside.addRect(placed);
            shape = shape.intersected(inside);
        }
        painter.drawPath(shape);
    }
    if (borderWidth_ > 0) {
        // The border lies inside the edge, as a layer's does.
        const qreal inset = borderWidth_ / 2;
        // The pen is centred on its path, so the rect is inset by half the width to keep the
        // stroke inside; example: width 2 and radius 10 draw at inset 1 with radius 9, following
        // the outer curve.
        const qreal radius = std::max<qreal>(0, cornerRadius_ - inset);
        painter.setPen(QPen(borderColor_, borderWidth_));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
}

} // namespace platform::ui
