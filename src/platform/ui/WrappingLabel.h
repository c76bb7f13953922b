#pragma once

#include "platform/ui/TextMeasure.h"

#include <QLabel>
#include <QTextLayout>

#include <memory>

namespace platform::ui {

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layOutIfChanged();
    void layOut();

    LineBreakMode mode_;
    int numberOfLines_ = 0;
    // What the kept lines were laid out for.
    QString laidOutText_;
    QFont laidOutFont_;
    QSize laidOutSize_;
    int laidOutLimit_ = -1;
    std::unique_ptr<QTextLayout> layout_;
    int drawnLines_ = 0; // the layout's lines drawn as they are
    QString elidedLine_; // drawn after them when the text is cut short
    qreal elidedTop_ = 0;
    qreal blockHeight_ = 0;
};

} // namespace platform::ui
