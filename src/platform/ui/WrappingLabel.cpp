#include "platform/ui/WrappingLabel.h"

#include "platform/foundation/TextBound.h"
#include "platform/ui/WrappedLines.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace platform::ui {

WrappingLabel::WrappingLabel(LineBreakMode mode, QWidget *parent)
    : QLabel(parent)
    , mode_(mode)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void WrappingLabel::setNumberOfLines(int lines)
{
    numberOfLines_ = std::max(0, lines);
    update();
}

void WrappingLabel::setShadow(const QColor &color, const QPointF &offset)
{
    shadowColor_ = color;
    shadowOffset_ = offset;
    update();
}

QString WrappingLabel::lastLine() const
{
    layOutIfChanged();
    return lines_->lastLine();
}

void WrappingLabel::paintEvent(QPaintEvent *event)
{
    layOutIfChanged();
    if (lines_->isEmpty())
        return;
    QPainter painter(this);
    const QRectF area = contentsRect();
    QPointF origin = area.topLeft();
    if (numberOfLines_ > 0 && alignment() & Qt::AlignVCenter)
        origin.ry() += (area.height() - lines_->height()) / 2;
    else if (numberOfLines_ > 0 && alignment() & Qt::AlignBottom)
        origin.ry() += area.height() - lines_->height();
    // A tall label in a scrolled table is mostly out of sight: only the lines
    // the frame needs are drawn.
    const QRect exposed = event->rect();
    if (!shadowColor_.isValid()) {
        painter.setPen(palette().color(foregroundRole()));
        lines_->draw(&painter, origin, QRectF(exposed).translated(-origin));
        return;
    }
    // As a graphics effect draws a shadow, but of the exposed lines only: the
    // text drawn on a clear layer, the layer's silhouette in the shadow's
    // colour at its offset, the layer over it.
    const QRect layerRect = exposed.united(exposed.translated(-shadowOffset_.toPoint()));
    const QImage text = layer(origin, layerRect);
    QImage silhouette = text;
    QPainter colouring(&silhouette);
    colouring.setCompositionMode(QPainter::CompositionMode_SourceIn);
    colouring.fillRect(silhouette.rect(), shadowColor_);
    colouring.end();
    painter.drawImage(QPointF(layerRect.topLeft()) + shadowOffset_, silhouette);
    painter.drawImage(layerRect.topLeft(), text);
}

// The lines that reach into rect, drawn on a clear image of it.
QImage WrappingLabel::layer(const QPointF &origin, const QRect &rect) const
{
    const qreal ratio = devicePixelRatio();
    QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-rect.topLeft());
    painter.setPen(palette().color(foregroundRole()));
    lines_->draw(&painter, origin, QRectF(rect).translated(-origin));
    return image;
}

// Every line that starts inside the label, or up to numberOfLines_ lines.
void WrappingLabel::layOutIfChanged() const
{
    const QString shown = text();
    if (lines_ && shown == laidOutText_ && font() == laidOutFont_ && contentsRect().size() == laidOutSize_
        && numberOfLines_ == laidOutLimit_)
        return;
    laidOutText_ = shown;
    laidOutFont_ = font();
    laidOutSize_ = contentsRect().size();
    laidOutLimit_ = numberOfLines_;
    // Capped lines do not stop at the label's height: as a row measured for them asks.
    const qreal height = numberOfLines_ > 0 ? std::numeric_limits<qreal>::max() : laidOutSize_.height();
    lines_ = WrappedLines::shared(foundation::TextBound::shown(shown), font(), laidOutSize_.width(), mode_,
                                  WrappedLines::Limits{numberOfLines_, height});
}

} // namespace platform::ui
