#pragma once

#include "platform/foundation/Clock.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QMouseEvent;
class QWidget;

namespace platform::ui {

// A long press on the views it watches: the left button held for the minimum
// duration (timed on the project clock) without moving further than the
// allowable movement, or, when asked, at once a right click (the desktop's
// second finger). It watches the presses delivered to each view and never
// takes them; the release that ends a recognised press is kept from the view,
// so that a long press on a link does not also click it. A press that a scroll
// view takes over as a drag is no long press.
class LongPressGestureRecognizer : public QObject {
public:
    enum class State { Possible, Began };
    using Action = std::function<void(LongPressGestureRecognizer *recognizer)>;

    static constexpr int kDefaultMinimumPressMs = 500;
    static constexpr int kDefaultAllowableMovement = 10;

    explicit LongPressGestureRecognizer(Action began, QObject *parent = nullptr);

    // Watches view from now on (views added earlier stay watched).
    void addToView(QWidget *view);
    void setMinimumPressDuration(int ms) { minimumPressMs_ = ms; }
    void setAllowableMovement(int points) { allowableMovement_ = points; }
    void setRecognizesRightClick(bool recognizes) { rightClick_ = recognizes; }
    // A disabled recogniser drops the press it follows and starts no other.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Began from recognition until the button goes up.
    State state() const { return recognized_ ? State::Began : State::Possible; }
    // Where the press began, in the coordinates of the view it was delivered to.
    QPoint location() const { return start_; }
    QWidget *view() const { return view_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mousePressed(QWidget *view, QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    bool mouseReleased();
    void recognise();
    void reset();

    Action began_;
    int minimumPressMs_ = kDefaultMinimumPressMs;
    int allowableMovement_ = kDefaultAllowableMovement;
    bool rightClick_ = false;
    bool enabled_ = true;
    foundation::TimerHandle timer_;
    QPointer<QWidget> view_;
    QPoint start_;
    bool recognized_ = false;
};

} // namespace platform::ui
