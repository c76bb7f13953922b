#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace platform::ui {

// The program's own images, drawn as SVG under resources/images and compiled
// in: named("defaultbook") is ":/images/defaultbook.svg" at its drawn size,
// drawn on first use and kept (main thread only).
class Images {
public:
    // A null pixmap (logged) when there is no such image.
    static QPixmap named(const QString &name);
    // Starts drawing these images, each on a thread of its own; named() then
    // takes each one drawn, or waits for it.
    static void drawAhead(const QStringList &names);
    // The program's end: the drawing threads finish their shares and are
    // joined; none starts after it.
    static void endDrawingAhead();
};

} // namespace platform::ui
