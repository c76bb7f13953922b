#include "platform/ui/WrappingLabel.h"

#include <QPainter>

namespace platform::ui {

WrappingLabel::WrappingLabel(LineBreakMode mode, QWidget *parent)
    : QLabel(parent)
    , mode_(mode)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void WrappingLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop | TextMeasure::wrapFlag(mode_), text());
}

} // namespace platform::ui
