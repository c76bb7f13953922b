/*
 * Picks the default tile level, floor(log2(zoomScale) + 20), or 0 when the scale is not above
 * zero.
 */
#include "platform/map/TileSource.h"

#include <cmath>

namespace platform::map {

int TileSource::levelForZoomScale(double zoomScale) const
{
    return zoomScale > 0 ? static_cast<int>(std::floor(std::log2(zoomScale) + 20.0)) : 0;
}

} // namespace platform::map
