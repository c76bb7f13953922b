/*
 * Converts between coordinates and the unit-square Web Mercator plane, and gives the world's width
 * in points at a zoom level.
 */
#include "platform/map/MapProjection.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::map {

QPointF MapProjection::unitPoint(const Coordinate &coordinate)
{
    // Clamping keeps tan and 1/cos finite; at ±90 the logarithm would diverge.
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
    const double phi = qDegreesToRadians(latitude);
    // Longitude is not wrapped: 190 degrees gives x of about 1.028.
    const double x = (coordinate.longitude + 180.0) / 360.0;
    // At latitude 0, tan 0 + 1/cos 0 = 1 and log 1 = 0, so y = 0.5. At kMaxLatitude the log
    // reaches π, giving y = 0.
    const double y = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / M_PI) / 2.0;
    return {x, y};
}

Coordinate MapProjection::coordinate(const QPointF &unitPoint)
{
    // This inverts unitPoint: latitude = atan(sinh(π(1 − 2y))), so y 0.5 gives 0 degrees.
    const double n = M_PI * (1.0 - 2.0 * unitPoint.y());
    return {qRadiansToDegrees(std::atan(std::sinh(n))), unitPoint.x() * 360.0 - 180.0};
}

double MapProjection::worldSize(double zoom)
{
    // Zoom 2 gives 256 · 4 = 1024 points; fractional zooms scale smoothly.
    return kTileSize * std::exp2(zoom);
}

int MapProjection::wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Both bounds are exact doubles, so after clamping the cast stays in range; 1e12 gives
    // INT_MAX.
    return static_cast<int>(std::clamp(value, lowest, highest));
}

} // namespace platform::map
