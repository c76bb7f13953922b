#pragma once

#include "platform/map/TileSource.h"

// The web map tiles laid over the map panel and the POI panel's mini map:
// the setting MAP_TILE_URL with {x}, {y} and {z} filled in, labels asked for
// in Chinese, at the level this screen's scale calls for.
class WebTileOverlay : public platform::map::TileSource {
public:
    QUrl urlForTile(int x, int y, int z) const override { return urlForPointWithX(x, y, z); }
    qreal alpha() const override { return defaultAlpha_; }
    int levelForZoomScale(double zoomScale) const override;

    static QUrl urlForPointWithX(unsigned x, unsigned y, unsigned zoomLevel);
    float defaultAlpha() const { return defaultAlpha_; }
    void setDefaultAlpha(float alpha) { defaultAlpha_ = alpha; }

private:
    float defaultAlpha_ = 1.0f;
};
