/*
 * Simulates a left-button drag with QTest, working out every point from the start's screen
 * position.
 */
#include "support/Drag.h"

#include <QTest>
#include <QWidget>

namespace testsupport {

void drag(QWidget *pressed, QPoint at, QPoint movement, const std::function<void()> &beforeRelease)
{
    const QPoint start = pressed->mapToGlobal(at);
    // Each screen point is mapped back into the widget's coordinates at the moment of use, since
    // the widget may have moved since the press.
    const auto local = [pressed](QPoint global) { return pressed->mapFromGlobal(global); };
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    QTest::mouseMove(pressed, local(start + movement / 2));
    QTest::mouseMove(pressed, local(start + movement));
    if (beforeRelease)
        beforeRelease();
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, local(start + movement));
}

} // namespace testsupport
