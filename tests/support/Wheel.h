#pragma once

#include <QPoint>

class QWidget;

namespace platform::ui {
class ScrollView;
}

namespace testsupport {

// A mouse wheel turn of angle (eighths of a degree; 120 a notch, negative
// rightwards or downwards) over the middle of widget, as the window system
// delivers it: to the widget under the pointer, then up to its parents as far
// as they leave it.
void turnWheel(QWidget *widget, QPoint angle);

// Turns the mouse wheel over a point of the scroll view, a few notches a turn,
// until its content's end is in sight or a hundred turns have gone by.
// Answers whether the end is in sight.
bool wheelToEnd(platform::ui::ScrollView *view, QPoint at = QPoint(100, 300));

} // namespace testsupport
