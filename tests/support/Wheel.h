#pragma once

#include <QPoint>

namespace platform::ui {
class ScrollView;
}

namespace testsupport {

// Turns the mouse wheel over a point of the scroll view, a few notches a turn,
// until its content's end is in sight or a hundred turns have gone by.
// Answers whether the end is in sight.
bool wheelToEnd(platform::ui::ScrollView *view, QPoint at = QPoint(100, 300));

} // namespace testsupport
