#pragma once

#include <QPixmap>
#include <QString>

namespace platform::ui {

// The program's own images, drawn as SVG under resources/images and compiled
// in: named("defaultbook") is ":/images/defaultbook.svg" at its drawn size,
// drawn on first use and kept (main thread only).
class Images {
public:
    // A null pixmap (logged) when there is no such image.
    static QPixmap named(const QString &name);
};

} // namespace platform::ui
