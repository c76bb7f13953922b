#pragma once

#include "platform/map/Coordinate.h"

#include <QPointF>

namespace platform::map {

// Web Mercator on the unit square: x from 0 at 180 degrees west eastwards to
// 1, y from 0 at the north edge (about 85.05 degrees) southwards to 1. At zoom
// z the world is 256 * 2^z points wide.
class MapProjection {
public:
    static constexpr double kTileSize = 256;
    static constexpr double kMaxLatitude = 85.0511287798066;

    // Latitudes beyond kMaxLatitude land on the edge.
    static QPointF unitPoint(const Coordinate &coordinate);
    static Coordinate coordinate(const QPointF &unitPoint);
    static double worldSize(double zoom);
    // A tile number or level from its floor or ceiling: NaN gives 0 and a
    // value past int's range its nearest bound, never an undefined conversion.
    static int wholeNumber(double value);
};

} // namespace platform::map
