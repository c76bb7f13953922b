#pragma once

#include "platform/ui/TextMeasure.h"

#include <QLabel>

namespace platform::ui {

// A plain-text label of several lines, wrapped at its width by word or by
// character and drawn from its top-left corner. It lays its lines out as
// TextMeasure measures them, so a label of the measured height shows the
// whole text; a plain QLabel wraps by word only.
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
    QStringList limitedLines() const;

    LineBreakMode mode_;
    int numberOfLines_ = 0;
};

} // namespace platform::ui
