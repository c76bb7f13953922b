#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/WeakDelegate.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <tuple>
#include <vector>

class QMouseEvent;

namespace platform::ui {

class TapGestureRecognizer;

// Asked before a recogniser takes a press; the default takes every press. The
// delegate is held weakly.
class TapGestureRecognizerDelegate {
public:
    virtual ~TapGestureRecognizerDelegate() = default;
    // touchedView: the deepest view under the press.
    virtual bool shouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView)
    {
        Q_UNUSED(recognizer);
        Q_UNUSED(touchedView);
        return true;
    }
    // Asked when recognizer has its taps while other, which it waits to fail,
    // may still take one more. False reports at once and takes the rest of
    // other's tap sequence: other then fails instead of reporting it. The
    // default waits.
    virtual bool shouldRequireFailureOf(TapGestureRecognizer *recognizer, TapGestureRecognizer *other)
    {
        Q_UNUSED(recognizer);
        Q_UNUSED(other);
        return true;
    }
};

// Recognises taps on a view and its subviews without taking the presses from
// them. A tap is a press and release that stay within a few points; further
// taps must follow within the double-click interval. On the desktop one finger
// is the left button and two fingers are the right button, as a touchpad
// reports a two-finger tap.
class TapGestureRecognizer : public QObject {
public:
    enum class State { Possible, Ended };
    using Action = std::function<void(TapGestureRecognizer *recognizer)>;

    // How far a press may wander and still be a tap.
    static constexpr double kTapSlop = 10;

    explicit TapGestureRecognizer(Action action, QObject *parent = nullptr);
    ~TapGestureRecognizer() override;

    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setDelegate(TapGestureRecognizerDelegate *delegate) { delegate_ = delegate; }
    // This recogniser reports only once other has failed, and not at all when
    // other succeeds.
    void requireGestureRecognizerToFail(TapGestureRecognizer *other);
    void addToView(QWidget *view);
    // A disabled recogniser drops the tap it follows and takes no presses.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // A long press that begins ends every tap in progress, as two gestures
    // are never recognised together.
    static void failTapsInProgress();

    // Ended while the action runs, Possible otherwise.
    State state() const { return state_; }
    QWidget *view() const { return view_; }
    // Where the last tap was, in view's coordinates.
    QPointF locationInView(const QWidget *view) const;

private:
    // One application-wide filter hands the mouse events to every live
    // recogniser: a filter each would cost every event of the program once per recogniser.
    class Dispatcher;

    void handleMouse(QWidget *target, QMouseEvent *mouse);
    bool accepts(QWidget *target, Qt::MouseButton button) const;
    void press(QPointF global);
    void release(QPointF global);
    void fail();
    void recognise();
    void report();
    void takeSequence();
    void failDependents();
    void otherFailed();
    void otherRecognised();
    bool isTracking() const { return taps_ > 0 || down_; }

    Action action_;
    QPointer<QWidget> view_;
    foundation::WeakDelegate<TapGestureRecognizerDelegate> delegate_;
    QPointer<TapGestureRecognizer> mustFail_;
    std::vector<QPointer<TapGestureRecognizer>> dependents_;
    bool enabled_ = true;
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    State state_ = State::Possible;
    int taps_ = 0;
    bool down_ = false;
    // Waiting for mustFail_ to end its tap sequence, ignoring presses meanwhile:
    // to report once it has failed, or having reported already.
    enum class Waiting { No, ToReport, Reported };
    Waiting waiting_ = Waiting::No;
    // A dependent has reported this tap sequence; it ends here unreported.
    bool taken_ = false;
    QPointF pressGlobal_;
    QPointF tapGlobal_;
    std::tuple<QEvent::Type, quint64, QPointF> lastEvent_;
    foundation::TimerHandle nextTapDeadline_;
};

} // namespace platform::ui
