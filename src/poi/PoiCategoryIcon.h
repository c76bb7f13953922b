#pragma once

#include <QPixmap>
#include <QString>

// The pin of a POI category: its own icon for the six known categories, one
// shared icon for any other.
class PoiCategoryIcon {
public:
    static QString imageName(qint32 cateId);
    static QPixmap image(qint32 cateId);
};
