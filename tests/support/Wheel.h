#pragma once

#include <QPoint>

class QWidget;

namespace testsupport {

// A mouse wheel turn of angle (eighths of a degree; 120 a notch, negative
// rightwards or downwards) over the middle of widget, as the window system
// delivers it: to the widget under the pointer, then up to its parents as far
// as they leave it.
void turnWheel(QWidget *widget, QPoint angle);

} // namespace testsupport
