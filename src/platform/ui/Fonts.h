#pragma once

#include <QFont>

namespace platform::ui {

// The system fonts by size in points; a point is one pixel of the window.
class Fonts {
public:
    static QFont systemFont(qreal size);
    static QFont boldSystemFont(qreal size);
};

} // namespace platform::ui
