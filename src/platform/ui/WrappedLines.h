#pragma once

#include "platform/ui/TextMeasure.h"

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QPointF;
class QRectF;

namespace platform::ui {

// A text wrapped at a width as the screens' wrapping labels draw it and
// TextMeasure measures it, so that a row measured for a label holds exactly
// what the label draws. Line breaks start new lines, returns and tabs read
// as spaces, and each line follows the last at the font's leading. Lines are
// laid out while they start above limits.height, at most limits.lines of them
// (0: no cap); the last line a cap allows takes the rest of the text, elided
// to the width, so a capped text is cut where its shown lines end. The lines
// stay shaped for the paints that draw them.
class WrappedLines {
public:
    struct Limits {
        int lines = 0;
        qreal height = 0;
    };

    // The text as given: bounding it is the caller's (TextBound).
    WrappedLines(const QString &text, const QFont &font, qreal width, LineBreakMode mode, Limits limits);
    // The same, shared with the last few asked for: a row measured for a
    // label and the label then drawing it shape the text once, which for
    // colour emoji (each glyph's picture decoded as it is shaped) is most of
    // the cost.
    static std::shared_ptr<const WrappedLines> shared(const QString &text, const QFont &font, qreal width,
                                                      LineBreakMode mode, Limits limits);
    WrappedLines(const WrappedLines &) = delete;
    WrappedLines &operator=(const WrappedLines &) = delete;

    // From the first line's top to the last one's bottom.
    qreal height() const { return height_; }
    // The widest line's natural width; a word wider than the line passes it.
    qreal naturalWidth() const { return naturalWidth_; }
    bool isEmpty() const { return drawnLines_ == 0 && elidedLine_.isEmpty(); }
    // The last line's text as drawn, with any break or space it ends in.
    QString lastLine() const;
    // Draws, from origin, the lines that reach into needed (relative to origin).
    void draw(QPainter *painter, const QPointF &origin, const QRectF &needed) const;

private:
    bool isFor(const QString &text, const QFont &font, qreal width, LineBreakMode mode, Limits limits) const;

    QString source_;
    QFont font_;
    qreal width_;
    LineBreakMode mode_;
    Limits limits_;
    QTextLayout layout_;
    int drawnLines_ = 0; // the layout's lines drawn as they are
    QString elidedLine_; // drawn after them when the text is cut short
    qreal elidedTop_ = 0;
    qreal height_ = 0;
    qreal naturalWidth_ = 0;
};

} // namespace platform::ui
