#pragma once

#include <QPixmap>
#include <QString>

// The reader's pictures by their names: resources/images/<name>.svg drawn at
// the size it declares. A missing picture is logged and gives a null pixmap.
class ReaderImages {
public:
    static QPixmap named(const QString &name);
};
