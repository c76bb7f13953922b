#include "support/Wheel.h"

#include "platform/ui/ScrollView.h"

#include <QApplication>
#include <QWheelEvent>

namespace testsupport {

bool wheelToEnd(platform::ui::ScrollView *view, QPoint at)
{
    const auto atEnd = [view] {
        return view->contentOffset().y() >= view->contentSize().height() - view->height() - 0.5;
    };
    for (int turn = 0; turn < 100 && !atEnd(); ++turn) {
        const QPointF point(at);
        QWheelEvent wheel(point, view->mapToGlobal(point), QPoint(0, -300), QPoint(0, -900), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    return atEnd();
}

} // namespace testsupport
