#pragma once

#include <QPixmap>
#include <QString>

namespace platform::ui {

// The program's own pictures, drawn as SVG under resources/images and
// compiled in. A missing one is logged and gives a null pixmap.
class Images {
public:
    // ":/images/<name>.svg" at its own size in points.
    static QPixmap named(const QString &name);
};

} // namespace platform::ui
