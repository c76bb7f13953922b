#pragma once

#include <QWidget>

namespace platform::ui {

// A view that reports a tap: by default a press and a release inside it, or,
// when it acts on touch-down, the press itself. A press that a scroll view
// takes over as a drag is cancelled: no longer highlighted, no tap.
class Control : public QWidget {
    Q_OBJECT
public:
    enum class Trigger { TouchUpInside, TouchDown };

    explicit Control(QWidget *parent = nullptr);

    // True from a left-button press until its release or cancellation.
    bool isHighlighted() const { return pressed_; }
    void setTrigger(Trigger trigger) { trigger_ = trigger; }
    Trigger trigger() const { return trigger_; }

signals:
    void tapped();

protected:
    // The press was cancelled; the highlight is already gone.
    virtual void pressCancelled() {}

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
    Trigger trigger_ = Trigger::TouchUpInside;
};

} // namespace platform::ui
