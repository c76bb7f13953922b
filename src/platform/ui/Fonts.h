#pragma once

#include <QFont>

namespace platform::ui {

// The system fonts by size in points; a point is one pixel of the window.
class Fonts {
public:
    static QFont systemFont(qreal size);
    static QFont boldSystemFont(qreal size);
    // A font by the tablet's font name: "ArialMT" and "Arial" are a Latin sans
    // backed by the system family for Chinese; "HelveticaNeue" and its
    // "-Light", "-Medium" and "-Bold" faces are the system family in those
    // weights, and the gothic "HiraKakuProN-W3" and "-W6" are its regular and
    // bold faces. Another name gets the system font.
    static QFont fontWithName(const QString &name, qreal size);
    // Text that asks for no font is in the system family too, at the desktop's
    // size: the screens then need no second family, nor the time to load one.
    static void makeSystemFamilyTheDefault();
};

} // namespace platform::ui
