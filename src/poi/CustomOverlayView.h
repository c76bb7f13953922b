#pragma once

#include <QPointF>

// How the web tiles are numbered for a piece of the map: the tile level for a
// zoom scale on this screen, the tiles a side of the world at a level, and
// where a piece of the map lies in the unit square of the Mercator world.
class CustomOverlayView {
public:
    // A piece of the map in map points, the world being 2^28 points a side.
    struct MapRect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };
    static constexpr double kWorldMapPoints = 268435456;

    // zoomScale: screen points per map point. The level of log2(zoomScale) + 20
    // at the screen's scale, so that a scale-2 screen takes the same tiles as
    // a scale-1 one at the same zoom.
    static unsigned zoomLevelForZoomScale(float zoomScale);
    static unsigned zoomLevelForZoomScale(float zoomScale, double screenScale);
    static unsigned worldTileWidthForZoomLevel(unsigned zoomLevel);
    // The rectangle's centre in the unit square (x eastwards from 180 degrees
    // west, y southwards from the north edge), in single precision.
    static QPointF mercatorTileOriginForMapRect(const MapRect &rect);
};
