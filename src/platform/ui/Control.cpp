#include "platform/ui/Control.h"

#include <QMouseEvent>

namespace platform::ui {

Control::Control(QWidget *parent)
    : QWidget(parent)
{
}

void Control::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
    update();
}

void Control::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    const bool tap = pressed_ && inside && event->button() == Qt::LeftButton;
    pressed_ = false;
    event->accept();
    update();
    if (tap)
        emit tapped();
}

} // namespace platform::ui
