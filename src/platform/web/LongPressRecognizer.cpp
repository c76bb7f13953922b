/*
 * Filters a watched widget's mouse events: a left press starts a timer that recognises the press
 * unless the pointer strays too far, a right press recognises at once. The recognised flag decides
 * whether the following release is swallowed.
 */
#include "platform/web/LongPressRecognizer.h"

#include <QLineF>
#include <QMouseEvent>
#include <QWidget>

namespace platform::web {

LongPressRecognizer::LongPressRecognizer(QObject *parent)
    : QObject(parent)
{
}

void LongPressRecognizer::watch(QWidget *target)
{
    target->installEventFilter(this);
}

bool LongPressRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a right press is swallowed; others pass on to the widget.
        return mousePressed(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        mouseMoved(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        return mouseReleased();
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool LongPressRecognizer::mousePressed(QMouseEvent *event)
{
    // Each press starts afresh, dropping a pending timer from an unfinished press.
    reset();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        recognized_ = true;
        emit recognized(point);
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    start_ = point;
    timer_ = foundation::after(kMinimumPressMs, this, [this, point] {
        recognized_ = true;
        emit recognized(point);
    });
    // The left press still reaches the widget; only its release may be kept back.
    return false;
}

void LongPressRecognizer::mouseMoved(QMouseEvent *event)
{
    // Only a pending press is cancelled: after recognition, moving changes nothing.
    if (timer_.isActive() && QLineF(start_, event->position()).length() > kAllowableMovement)
        timer_.cancel();
}

bool LongPressRecognizer::mouseReleased()
{
    // A release after recognition is swallowed, so a link pressed long is not also clicked.
    const bool swallow = recognized_;
    reset();
    return swallow;
}

void LongPressRecognizer::reset()
{
    timer_.cancel();
    recognized_ = false;
}

} // namespace platform::web
