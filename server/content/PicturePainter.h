#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

namespace guideserver {

// Draws the served pictures (covers, topic pictures, icons): a coloured field
// with shapes, a title and a subtitle, laid out relative to the picture size.
class PicturePainter {
public:
    static QImage poster(QSize size, std::uint32_t colour, const std::string &title, const std::string &subtitle);
    // The colour of a POI category's pins and dots (guide maps, map tiles).
    static QColor categoryColour(int categoryId);
};

} // namespace guideserver
