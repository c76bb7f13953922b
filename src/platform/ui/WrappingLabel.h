#pragma once

#include "platform/ui/TextMeasure.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointF>

#include <memory>

namespace platform::ui {

class WrappedLines;

// A plain-text label of several lines, wrapped at its width by word or by
// character and drawn from its top-left corner. It lays its lines out as
// TextMeasure measures them, so a label of the measured height shows the
// whole text; a plain QLabel wraps by word only. The lines are laid out once
// and kept until the text, font or size change, only those that reach into
// the label are laid out at all, of the text within TextBound, and a paint
// draws only those it needs, so a long text costs what it shows.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(LineBreakMode mode, QWidget *parent = nullptr);

    LineBreakMode lineBreakMode() const { return mode_; }
    // At most this many lines, the last cut short with an ellipsis when text
    // is left over, placed by the label's vertical alignment; 0 (the
    // default) shows every line from the top.
    void setNumberOfLines(int lines);
    int numberOfLines() const { return numberOfLines_; }
    // The last line it shows as drawn: where a capped text is cut, it ends
    // with the ellipsis.
    QString lastLine() const;
    // The text's silhouette in color, offset from it and drawn under it with
    // the lines a paint needs, as LayerEffect's shadow of the label looks;
    // the graphics effect would render the whole label on every paint. An
    // invalid color draws none.
    void setShadow(const QColor &color, const QPointF &offset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layOutIfChanged() const;
    QImage layer(const QPointF &origin, const QRect &rect) const;

    LineBreakMode mode_;
    int numberOfLines_ = 0;
    QColor shadowColor_;
    QPointF shadowOffset_;
    // The kept lines, and what they were laid out for.
    mutable QString laidOutText_;
    mutable QFont laidOutFont_;
    mutable QSize laidOutSize_;
    mutable int laidOutLimit_ = -1;
    mutable std::shared_ptr<const WrappedLines> lines_;
};

} // namespace platform::ui
