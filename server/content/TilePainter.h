#pragma once

#include <QImage>

#include <utility>

namespace guideserver {

// Draws one tile of the Web Mercator scheme (2^z tiles a side, x eastwards
// from 180° west, y southwards from the top): ground, a graticule and
// "z/x/y". No POIs: the program stands its own pins on them, which would hide
// what a tile drew there.
class TilePainter {
public:
    static constexpr int kSide = 256;

    static QImage draw(long long x, long long y, int z);
    // The tile (x, y) of level z that holds the place.
    static std::pair<long long, long long> tileAt(double lat, double lng, int z);
};

} // namespace guideserver
