/*
 * Tracks a left-button press as a highlight flag and turns it into tapped(), either on the press
 * itself or on a release inside the bounds; a PressCancelEvent clears the flag, so the release
 * that follows emits nothing.
 */
#include "platform/ui/Control.h"

#include "platform/ui/PressCancelEvent.h"

#include <QMouseEvent>

namespace platform::ui {

Control::Control(QWidget *parent)
    : QWidget(parent)
{
}

bool Control::event(QEvent *event)
{
    if (event->type() != PressCancelEvent::eventType())
        return QWidget::event(event);
    pressed_ = false;
    update();
    pressCancelled();
    return true;
}

void Control::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
    update();
    if (pressed_ && trigger_ == Trigger::TouchDown)
        emit tapped();
}

void Control::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // The flag is read before it is cleared: a press already cancelled left it false, so its
    // release never taps.
    const bool tap = pressed_ && inside && event->button() == Qt::LeftButton && trigger_ == Trigger::TouchUpInside;
    pressed_ = false;
    event->accept();
    update();
    if (tap)
        emit tapped();
}

} // namespace platform::ui
