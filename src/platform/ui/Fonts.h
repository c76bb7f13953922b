#pragma once

#include <QFont>

namespace platform::ui {

// The system fonts by size in points; a point is one pixel of the window.
class Fonts {
public:
    static QFont systemFont(qreal size);
    static QFont boldSystemFont(qreal size);
    // A font by the tablet's font name ("HelveticaNeue-Light", "HelveticaNeue-Medium",
    // "HelveticaNeue-Bold"): the system family in the weight the name's suffix says.
    static QFont fontWithName(const QString &name, qreal size);
};

} // namespace platform::ui
