#include "platform/ui/WrappingLabel.h"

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
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    if (numberOfLines_ == 0) {
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop | TextMeasure::wrapFlag(mode_), text());
        return;
    }
    const QStringList lines = limitedLines();
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    const qreal blockHeight = lines.size() * metrics.height();
    qreal y = area.top();
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - blockHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - blockHeight;
    for (const QString &line : lines) {
        painter.drawText(QPointF(area.left(), y + metrics.ascent()), line);
        y += metrics.height();
    }
}

// The text wrapped as drawText wraps it, up to numberOfLines_ lines; the last
// one takes the rest of the text, elided to the width.
QStringList WrappingLabel::limitedLines() const
{
    const QString shown = text();
    const qreal width = contentsRect().width();
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(mode_ == LineBreakMode::ByCharWrapping ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 == numberOfLines_) {
            lines << QFontMetricsF(font()).elidedText(shown.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << shown.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace platform::ui
