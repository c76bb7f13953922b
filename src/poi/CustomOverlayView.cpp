/*
 * Tile arithmetic for a web-tile overlay: a zoom scale becomes a tile level, a level becomes a
 * world width in tiles, and a map rectangle becomes the Mercator unit-square position of its
 * centre.
 */
#include "poi/CustomOverlayView.h"

#include "platform/map/MapProjection.h"
#include "platform/services/DeviceFacts.h"

#include <cmath>
#include <numbers>

unsigned CustomOverlayView::zoomLevelForZoomScale(float zoomScale)
{
    return zoomLevelForZoomScale(zoomScale, platform::services::DeviceFacts::screenScale());
}

unsigned CustomOverlayView::zoomLevelForZoomScale(float zoomScale, double screenScale)
{
    const float perPixel = float(zoomScale / screenScale);
    // Example at zoomScale 0.001: on a scale-1 screen log2 gives about -9.97, so the level is
    // 10.03 and whole is 10; on a scale-2 screen perPixel is 0.0005, the level 9.03, whole 9, and
    // adding screenScale - 1 gives 10 again.
    const double level = std::log(double(perPixel)) / std::numbers::ln2 + 20;
    const unsigned whole = level > 0 ? unsigned(level) : 0;
    return unsigned(whole + screenScale - 1);
}

unsigned CustomOverlayView::worldTileWidthForZoomLevel(unsigned zoomLevel)
{
    return 1u << zoomLevel;
}

QPointF CustomOverlayView::mercatorTileOriginForMapRect(const MapRect &rect)
{
    const QPointF centre((rect.x + rect.width / 2) / kWorldMapPoints, (rect.y + rect.height / 2) / kWorldMapPoints);
    const platform::map::Coordinate coordinate = platform::map::MapProjection::coordinate(centre);
    const float latitude = float(coordinate.latitude * std::numbers::pi / 180);
    const float longitude = float(coordinate.longitude * std::numbers::pi / 180);
    const float mercator = float(std::log(std::tan(double(latitude)) + 1 / std::cos(double(latitude))));
    const float x = float((longitude / std::numbers::pi + 1) / 2);
    // At latitude 0 and longitude 0 this gives (0.5, 0.5); longitude 90 degrees east gives x 0.75.
    const float y = float((1 - mercator / std::numbers::pi) / 2);
    return {x, y};
}
