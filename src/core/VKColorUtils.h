#pragma once

#include <QColor>
#include <QString>

// Colours written as "#RRGGBB"; any other text gives black.
class VKColorUtils {
public:
    static QColor parseColorFromRGB(const QString &text);
    // An alpha outside 0 to 1 gives an opaque colour.
    static QColor parseColorFromRGBA(const QString &text, float alpha);
};
