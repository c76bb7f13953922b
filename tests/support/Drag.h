#pragma once

#include <QPoint>

#include <functional>

class QWidget;

namespace testsupport {

// A left-button drag as the window system delivers it: pressed at a point of
// the widget, moved halfway and then all the way by movement, and released
// there. Moves and release go to the pressed widget at fixed screen points,
// as a scroll view may carry the widget away under the pointer.
// beforeRelease runs with the pointer still held at the end of the movement.
void drag(QWidget *pressed, QPoint at, QPoint movement, const std::function<void()> &beforeRelease = {});

} // namespace testsupport
