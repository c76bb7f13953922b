#pragma once

#include "platform/foundation/Clock.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace platform::web {

// A long press on a widget: the left button held for a while without moving
// further than a tolerance, or at once a right click (the desktop's second
// finger). It watches the widget's mouse events and is never prevented by
// whatever else handles them; the release that ends a recognised press is
// kept from the widget, so that a long press on a link does not also click it.
class LongPressRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinimumPressMs = 1000;
    static constexpr int kAllowableMovement = 20;

    explicit LongPressRecognizer(QObject *parent = nullptr);

    // Watches target from now on (earlier targets stay watched).
    void watch(QWidget *target);

signals:
    // point is in the coordinates of the watched widget.
    void recognized(QPoint point);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mousePressed(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    bool mouseReleased();
    void reset();

    foundation::TimerHandle timer_;
    QPoint start_;
    bool recognized_ = false;
};

} // namespace platform::web
