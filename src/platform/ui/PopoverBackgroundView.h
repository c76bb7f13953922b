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
class PopoverBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit PopoverBackgroundView(const QRect &frame, QWidget *parent = nullptr);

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

protected:
    // Places the subclass's pictures for the current size, direction and offset.
    virtual void layoutSubviews() {}
    void resizeEvent(QResizeEvent *event) override;

private:
    unsigned arrowDirection_ = 0;
    double arrowOffset_ = 0;
};

} // namespace platform::ui
