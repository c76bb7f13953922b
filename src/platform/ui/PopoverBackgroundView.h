#pragma once

#include <QMargins>
#include <QWidget>

namespace platform::ui {

// The sides a popover's arrow may point to; permitted directions combine them.
struct PopoverArrowDirection {
    static constexpr unsigned Up = 1;
    static constexpr unsigned Down = 2;
    static constexpr unsigned Left = 4;
    static constexpr unsigned Right = 8;
    static constexpr unsigned Any = Up | Down | Left | Right;
};

// What a popover lays behind its content, made by the popover from the class
// its opener names (Popover::setPopoverBackgroundViewClass). The popover
// creates it with its whole frame, arrow included, then tells it the arrow's
// direction and its offset from the middle of its edge; either change lays
// it out again. The class operations tell the popover where the content goes. This
// base draws nothing and has no arrow: the content stands alone.
//
// A background may draw beyond that frame (a heading above the content): it
// names the room as its outsets, and the widget grows by them while bounds()
// stays the frame the popover gave it, placed at outsetOrigin().
class PopoverBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit PopoverBackgroundView(const QRect &frame, QWidget *parent = nullptr);
    PopoverBackgroundView(const QRect &frame, const QMargins &outsets, QWidget *parent = nullptr);

    unsigned arrowDirection() const { return arrowDirection_; }
    void setArrowDirection(unsigned direction);
    double arrowOffset() const { return arrowOffset_; }
    void setArrowOffset(double offset);

    // Class operations, asked before the view is made; a subclass hides them
    // with its own. The arrow's width along its edge and its depth:
    static int arrowBase() { return 0; }
    static int arrowHeight() { return 0; }
    // Between the frame (less the arrow) and the content.
    static QMargins contentViewInsets() { return {}; }
    // Beyond the frame, where the background draws too.
    static QMargins backgroundOutsets() { return {}; }

    // The size of the frame the popover gave, outsets left out.
    QSize boundsSize() const { return size().shrunkBy(outsets_); }
    // Where the frame's origin lies in the widget.
    QPoint outsetOrigin() const { return {outsets_.left(), outsets_.top()}; }

protected:
    // Places the subclass's pictures for the current size, direction and offset.
    virtual void layoutSubviews() {}
    void resizeEvent(QResizeEvent *event) override;

private:
    QMargins outsets_;
    unsigned arrowDirection_ = 0;
    double arrowOffset_ = 0;
};

} // namespace platform::ui
