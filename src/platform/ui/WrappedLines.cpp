/*
 * Wraps text with a QTextLayout line by line until the height or line cap stops it, turning the
 * capped last line into a separately elided string. shared() keeps a small cache of built layouts,
 * so the same text, font, width, mode and limits are shaped once, and draw() paints only the lines
 * that meet the requested rectangle.
 */
#include "platform/ui/WrappedLines.h"

#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <deque>

namespace platform::ui {

namespace {

// Enough for the rows a screen measures and then draws; each holds at most a
// TextBound's worth of shaped text.
constexpr std::size_t kSharedLayouts = 8;

QString readAsDrawn(QString text)
{
    // A line separator forces a break inside the one layout paragraph; returns and tabs would
    // otherwise draw as glyphs or odd gaps.
    return text.replace(u'\n', QChar::LineSeparator).replace(u'\r', u' ').replace(u'\t', u' ');
}

} // namespace

WrappedLines::WrappedLines(const QString &text, const QFont &font, qreal width, LineBreakMode mode, Limits limits)
    : source_(text)
    , font_(font)
    , width_(width)
    , mode_(mode)
    , limits_(limits)
    , layout_(readAsDrawn(text), font)
{
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::ByCharWrapping ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    layout_.setTextOption(option);
    // Kept shaped: otherwise each paint shapes its lines again, which for
    // colour emoji means decoding each glyph's picture once more.
    layout_.setCacheEnabled(true);
    const QFontMetricsF metrics(font);
    qreal top = 0;
    layout_.beginLayout();
    // A line starting above the height is still laid out even if its bottom passes it.
    while (top < limits.height) {
        QTextLine line = layout_.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        // height_ ends at the line's bottom, without the leading that only separates it from the
        // next.
        height_ = top + line.height();
        top = height_ + metrics.leading();
        if (drawnLines_ + 1 == limits.lines) {
            // Everything from this line's start to the end, flattened to one line so the elision
            // cuts where the shown lines end.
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

std::shared_ptr<const WrappedLines> WrappedLines::shared(const QString &text, const QFont &font, qreal width,
                                                         LineBreakMode mode, Limits limits)
{
    // Newest entries at the front; a hit is returned without moving, so the oldest insertion is
    // evicted first.
    static std::deque<std::shared_ptr<const WrappedLines>> kept;
    const auto found = std::find_if(kept.cbegin(), kept.cend(),
                                    [&](const auto &lines) { return lines->isFor(text, font, width, mode, limits); });
    if (found != kept.cend())
        return *found;
    kept.push_front(std::make_shared<const WrappedLines>(text, font, width, mode, limits));
    if (kept.size() > kSharedLayouts)
        kept.pop_back();
    return kept.front();
}

bool WrappedLines::isFor(const QString &text, const QFont &font, qreal width, LineBreakMode mode, Limits limits) const
{
    // Width and height are compared exactly, so a fractionally different width builds a new
    // layout.
    return width == width_ && mode == mode_ && limits.lines == limits_.lines && limits.height == limits_.height
           && font == font_ && text == source_;
}

QString WrappedLines::lastLine() const
{
    // The elided line when the text was cut, or an empty string when nothing was laid out.
    if (!elidedLine_.isEmpty() || drawnLines_ == 0)
        return elidedLine_;
    const QTextLine line = layout_.lineAt(drawnLines_ - 1);
    // Taken from the converted text, so a trailing break reads as a line separator.
    return layout_.text().mid(line.textStart(), line.textLength());
}

void WrappedLines::draw(QPainter *painter, const QPointF &origin, const QRectF &needed) const
{
    for (int i = 0; i < drawnLines_; ++i) {
        const QTextLine line = layout_.lineAt(i);
        if (line.rect().intersects(needed))
            line.draw(painter, origin);
    }
    // The elided line is drawn whenever the needed area reaches below its top.
    if (!elidedLine_.isEmpty() && needed.bottom() > elidedTop_) {
        painter->setFont(font_);
        // drawText places the baseline, so the line's top plus the font's ascent.
        painter->drawText(origin + QPointF(0, elidedTop_ + QFontMetricsF(font_).ascent()), elidedLine_);
    }
}

} // namespace platform::ui
