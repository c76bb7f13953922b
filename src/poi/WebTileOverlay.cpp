/*
 * Maps the map's zoom scale to a tile level and builds each tile's address from the MAP_TILE_URL
 * setting.
 */
#include "poi/WebTileOverlay.h"

#include "platform/services/Settings.h"
#include "poi/CustomOverlayView.h"

int WebTileOverlay::levelForZoomScale(double zoomScale) const
{
    return int(CustomOverlayView::zoomLevelForZoomScale(float(zoomScale)));
}

QUrl WebTileOverlay::urlForPointWithX(unsigned x, unsigned y, unsigned zoomLevel)
{
    // The setting is read on every call, and each placeholder is replaced everywhere:
    // ".../{z}/{x}/{y}.png" with x 3, y 5, z 4 gives ".../4/3/5.png".
    QString address = platform::services::Settings::value(QStringLiteral("MAP_TILE_URL"));
    address.replace(QLatin1String("{x}"), QString::number(x));
    address.replace(QLatin1String("{y}"), QString::number(y));
    address.replace(QLatin1String("{z}"), QString::number(zoomLevel));
    return QUrl(address);
}
