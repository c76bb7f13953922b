#include "platform/ui/WrappingLabel.h"

#include "platform/ui/TextBound.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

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

void WrappingLabel::paintEvent(QPaintEvent *event)
{
    layOutIfChanged();
    if (drawnLines_ == 0 && elidedLine_.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRectF area = contentsRect();
    QPointF origin = area.topLeft();
    if (numberOfLines_ > 0 && alignment() & Qt::AlignVCenter)
        origin.ry() += (area.height() - blockHeight_) / 2;
    else if (numberOfLines_ > 0 && alignment() & Qt::AlignBottom)
        origin.ry() += area.height() - blockHeight_;
    // A tall label in a scrolled table is mostly out of sight: only the lines
    // the frame needs are drawn.
    const QRectF needed = QRectF(event->rect()).translated(-origin);
    for (int i = 0; i < drawnLines_; ++i) {
        const QTextLine line = layout_->lineAt(i);
        if (line.rect().intersects(needed))
            line.draw(&painter, origin);
    }
    if (!elidedLine_.isEmpty())
        painter.drawText(origin + QPointF(0, elidedTop_ + QFontMetricsF(font()).ascent()), elidedLine_);
}

void WrappingLabel::layOutIfChanged()
{
    const QString shown = text();
    if (layout_ && shown == laidOutText_ && font() == laidOutFont_ && contentsRect().size() == laidOutSize_
        && numberOfLines_ == laidOutLimit_)
        return;
    laidOutText_ = shown;
    laidOutFont_ = font();
    laidOutSize_ = contentsRect().size();
    laidOutLimit_ = numberOfLines_;
    layOut();
}

// The text within TextBound wrapped as the measurer wraps it (line breaks,
// returns and tabs read as it reads them), each line after the last at the
// font's leading:
// every line that starts inside the label, or up to numberOfLines_ lines, the
// last of which then takes the rest of the text, elided to the width.
void WrappingLabel::layOut()
{
    QString prepared = TextBound::shown(laidOutText_);
    prepared.replace(u'\n', QChar::LineSeparator).replace(u'\r', u' ').replace(u'\t', u' ');
    const qreal width = laidOutSize_.width();
    const QFontMetricsF metrics(font());
    layout_ = std::make_unique<QTextLayout>(prepared, font());
    QTextOption option;
    option.setWrapMode(mode_ == LineBreakMode::ByCharWrapping ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    layout_->setTextOption(option);
    drawnLines_ = 0;
    elidedLine_.clear();
    qreal top = 0;
    layout_->beginLayout();
    while (numberOfLines_ > 0 || top < laidOutSize_.height()) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        if (drawnLines_ + 1 == numberOfLines_) {
            const QString rest = prepared.mid(line.textStart()).replace(QChar::LineSeparator, u' ');
            elidedLine_ = metrics.elidedText(rest, Qt::ElideRight, width);
            elidedTop_ = top;
            top += line.height();
            break;
        }
        ++drawnLines_;
        top += line.height() + metrics.leading();
    }
    layout_->endLayout();
    blockHeight_ = top;
}

} // namespace platform::ui
