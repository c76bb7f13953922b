#include "platform/ui/WrappedLines.h"

#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {

QString readAsDrawn(QString text)
{
    return text.replace(u'\n', QChar::LineSeparator).replace(u'\r', u' ').replace(u'\t', u' ');
}

} // namespace

WrappedLines::WrappedLines(const QString &text, const QFont &font, qreal width, LineBreakMode mode, Limits limits)
    : font_(font)
    , layout_(readAsDrawn(text), font)
{
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::ByCharWrapping ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    layout_.setTextOption(option);
    const QFontMetricsF metrics(font);
    qreal top = 0;
    layout_.beginLayout();
    while (top < limits.height) {
        QTextLine line = layout_.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        height_ = top + line.height();
        top = height_ + metrics.leading();
        if (drawnLines_ + 1 == limits.lines) {
            const QString rest = layout_.text().mid(line.textStart()).replace(QChar::LineSeparator, u' ');
            elidedLine_ = Label::elided(rest, font, int(width), Qt::ElideRight);
            elidedTop_ = line.y();
            naturalWidth_ = std::max(naturalWidth_, metrics.horizontalAdvance(elidedLine_));
            break;
        }
        ++drawnLines_;
        naturalWidth_ = std::max(naturalWidth_, line.naturalTextWidth());
    }
    layout_.endLayout();
}

QString WrappedLines::lastLine() const
{
    if (!elidedLine_.isEmpty() || drawnLines_ == 0)
        return elidedLine_;
    const QTextLine line = layout_.lineAt(drawnLines_ - 1);
    return layout_.text().mid(line.textStart(), line.textLength());
}

void WrappedLines::draw(QPainter *painter, const QPointF &origin, const QRectF &needed) const
{
    for (int i = 0; i < drawnLines_; ++i) {
        const QTextLine line = layout_.lineAt(i);
        if (line.rect().intersects(needed))
            line.draw(painter, origin);
    }
    if (!elidedLine_.isEmpty() && needed.bottom() > elidedTop_) {
        painter->setFont(font_);
        painter->drawText(origin + QPointF(0, elidedTop_ + QFontMetricsF(font_).ascent()), elidedLine_);
    }
}

} // namespace platform::ui
