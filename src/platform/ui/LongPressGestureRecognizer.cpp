/*
 * Recognises long presses through an event filter installed on each watched view. A press resets
 * state and either recognises at once (a right click, when enabled) or starts a timer (left
 * button); moving too far cancels the timer. recognise marks the state Began, fails taps in
 * progress and calls the action. The release reports whether a press was recognised, so the filter
 * can keep it from the view, and then resets. A PressCancelEvent resets.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/ui/PressCancelEvent.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QLineF>
#include <QMouseEvent>
#include <QWidget>

namespace platform::ui {

LongPressGestureRecognizer::LongPressGestureRecognizer(Action began, QObject *parent)
    : QObject(parent)
    , began_(std::move(began))
{
}

void LongPressGestureRecognizer::addToView(QWidget *view)
{
    view->installEventFilter(this);
}

void LongPressGestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        reset();
}

bool LongPressGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    // A press taken over as a drag is no long press.
    if (event->type() == PressCancelEvent::eventType()) {
        reset();
        // Returns false, so the view still receives the cancel.
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePressed(qobject_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        // True only when a right click was just recognised, which keeps that press from the view.
        return recognized_;
    case QEvent::MouseMove:
        mouseMoved(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        // A recognised press's release is swallowed; any other passes on.
        return mouseReleased();
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LongPressGestureRecognizer::mousePressed(QWidget *view, QMouseEvent *event)
{
    reset();
    if (!enabled_)
        return;
    view_ = view;
    start_ = event->position().toPoint();
    // Right clicks count only after setRecognizesRightClick(true); other buttons start nothing.
    if (event->button() == Qt::RightButton && rightClick_)
        recognise();
    else if (event->button() == Qt::LeftButton)
        timer_ = foundation::after(minimumPressMs_, this, [this] { recognise(); });
}

void LongPressGestureRecognizer::mouseMoved(QMouseEvent *event)
{
    // Measured from the press point: with the default 10, moving from (0,0) to (8,8) is 11.3 and
    // cancels. After recognition the timer is inactive, so moving changes nothing.
    if (timer_.isActive() && QLineF(start_, event->position()).length() > allowableMovement_)
        timer_.cancel();
}

bool LongPressGestureRecognizer::mouseReleased()
{
    const bool swallow = recognized_;
    reset();
    return swallow;
}

void LongPressGestureRecognizer::recognise()
{
    recognized_ = true;
    // Fails taps in progress so the same press does not also count as a tap.
    TapGestureRecognizer::failTapsInProgress();
    began_(this);
}

void LongPressGestureRecognizer::reset()
{
    // A press cancelled or released before the timer fires is never recognised.
    timer_.cancel();
    recognized_ = false;
}

} // namespace platform::ui
