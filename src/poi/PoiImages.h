#pragma once

#include <QPixmap>
#include <QString>

// The POI screens name their pictures as files ("poi_add_comment.png"); our
// images go by their base names.
class PoiImages {
public:
    static QString baseName(const QString &fileName);
    static QPixmap named(const QString &fileName);
};
