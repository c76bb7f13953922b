#pragma once

#include <QUrl>

namespace platform::map {

// Where a map's tiles come from: 256-point images numbered the Web Mercator
// way (2^z a side at level z, x eastwards from 180 degrees west, y southwards
// from the north edge).
class TileSource {
public:
    virtual ~TileSource() = default;

    // An empty address: there is no tile there, and the map asks for none.
    virtual QUrl urlForTile(int x, int y, int z) const = 0;
    // The opacity the tiles are drawn with.
    virtual qreal alpha() const { return 1.0; }
    // The level whose tiles draw the map at zoomScale, screen points per map
    // point (the world being 2^28 map points wide): by default
    // floor(log2(zoomScale) + 20). The map keeps the level within 0 and one
    // above its zoom, and at most its largest zoom.
    virtual int levelForZoomScale(double zoomScale) const;
};

} // namespace platform::map
