/*
 * Sends synthetic wheel events. turnWheel goes through the application's notify, marked
 * spontaneous. wheelToEnd sends events straight to a scroll view, turn after turn, until its
 * content's bottom is in view.
 */
#include "support/Wheel.h"

#include "platform/ui/ScrollView.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

void turnWheel(QWidget *widget, QPoint angle)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // As QTest sends its input: marked as the system's, straight to notify.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Marked spontaneous, so the application handles the event as input from the window system.
    qApp->notify(widget, &event);
}

bool wheelToEnd(platform::ui::ScrollView *view, QPoint at)
{
    const auto atEnd = [view] {
        // The 0.5 allows for fractional offsets: content 2000 high in a view 600 high ends at an
        // offset of 1399.5 or more.
        return view->contentOffset().y() >= view->contentSize().height() - view->height() - 0.5;
    };
    for (int turn = 0; turn < 100 && !atEnd(); ++turn) {
        const QPointF point(at);
        // Each turn is 300 pixels and 900 eighths of a degree (7.5 notches) downward.
        QWheelEvent wheel(point, view->mapToGlobal(point), QPoint(0, -300), QPoint(0, -900), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the view itself, not to a child under the point.
        QApplication::sendEvent(view, &wheel);
    }
    return atEnd();
}

} // namespace testsupport
