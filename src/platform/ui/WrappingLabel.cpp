#include "platform/ui/WrappingLabel.h"

#include "platform/ui/TextBound.h"
#include "platform/ui/WrappedLines.h"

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

WrappingLabel::~WrappingLabel() = default;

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
    const QRectF needed = QRectF(event->rect()).translated(-origin);
    if (shadowColor_.isValid()) {
        painter.setPen(shadowColor_);
        lines_->draw(&painter, origin + shadowOffset_, needed.translated(-shadowOffset_));
    }
    painter.setPen(palette().color(foregroundRole()));
    lines_->draw(&painter, origin, needed);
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
    const qreal height = numberOfLines_ > 0 ? std::numeric_limits<qreal>::infinity() : laidOutSize_.height();
    lines_ = std::make_unique<WrappedLines>(TextBound::shown(shown), font(), laidOutSize_.width(), mode_,
                                            WrappedLines::Limits{numberOfLines_, height});
}

} // namespace platform::ui
