#pragma once

#include <QPoint>
#include <QWidget>

namespace platform::ui {

// A determinate progress ring laid over a view: it covers the view with a
// dimmed background (no box) and draws the ring at the view's centre moved
// by the vertical offset. Subviews (a button, a label) may be added on it.
// It lets presses through to the view unless told to take them.
class ProgressOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingSize = 37;

    // Made as a child of view, covering it.
    explicit ProgressOverlay(QWidget *view);

    // The fraction done, kept within 0 to 1 (anything else, NaN included, is clamped; NaN is 0).
    void setProgress(double progress);
    double progress() const { return progress_; }
    void setYOffset(int offset);
    int yOffset() const { return yOffset_; }
    // Where the ring's centre lies, in the overlay's coordinates.
    QPoint indicatorCenter() const;
    void setTakesClicks(bool takes);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double progress_ = 0;
    int yOffset_ = 0;
};

} // namespace platform::ui
