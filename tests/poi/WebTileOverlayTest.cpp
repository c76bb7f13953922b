/*
 * Checks the map overlay's tile arithmetic: zoom scale to tile level, map rect to tile origin, and
 * tile coordinates to a URL built from the settings.
 */
#include "poi/WebTileOverlay.h"
#include "poi/CustomOverlayView.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

namespace {

TEST(WebTileOverlay, LevelsAtScreenScalesOneAndTwo)
{
    struct Case {
        float zoomScale;
        double screenScale;
        unsigned level;
    };
    // The level comes out as 20 plus the base-2 log of the zoom scale, rounded down: 2^-14 gives
    // 6, 1.5 times that still gives 6, and 2^-24 or smaller gives 0 rather than a negative level.
    const Case cases[] = {
        {1.0f / 16384, 1, 6}, {1.0f / 16384, 2, 6}, {1.0f / 16384 * 1.5f, 1, 6}, {1.0f / 16384 * 1.5f, 2, 6},
        {1.0f / 8192, 2, 7},  {1, 1, 20},           {1.0f / (1 << 24), 1, 0},    {1.0f / (1 << 26), 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CustomOverlayView::zoomLevelForZoomScale(c.zoomScale, c.screenScale), c.level)
            << c.zoomScale << " at " << c.screenScale;

    testsupport::ScopedSetting scale("SCREEN_SCALE", "2");
    EXPECT_EQ(WebTileOverlay().levelForZoomScale(1.0 / 32768), 5) << "the screen's own scale";
}

TEST(WebTileOverlay, TheCentreOfTheWorldLiesOnTileFourFourAtLevelThree)
{
    // At level 3 there are 2^3 = 8 tiles a side, and the origin times 8, floored, is the tile
    // index: the centred rect's 0.5 gives tile 4, the north-west rect's gives tile 0.
    const double world = CustomOverlayView::kWorldMapPoints;
    const unsigned n = CustomOverlayView::worldTileWidthForZoomLevel(3);
    EXPECT_EQ(n, 8u);
    // A level-3 tile's worth of map centred on latitude 0, longitude 0.
    const QPointF origin = CustomOverlayView::mercatorTileOriginForMapRect(
        {world / 2 - world / 16, world / 2 - world / 16, world / 8, world / 8});
    EXPECT_FLOAT_EQ(origin.x(), 0.5);
    EXPECT_NEAR(origin.y(), 0.5, 1e-6);
    EXPECT_EQ(unsigned(std::floor(float(origin.x()) * n)), 4u);
    EXPECT_EQ(unsigned(std::floor(float(origin.y()) * n)), 4u);
    // The north-west corner's tile at level 3.
    const QPointF corner = CustomOverlayView::mercatorTileOriginForMapRect({0, 0, world / 8, world / 8});
    EXPECT_EQ(unsigned(std::floor(float(corner.x()) * n)), 0u);
    EXPECT_EQ(unsigned(std::floor(float(corner.y()) * n)), 0u);
}

TEST(WebTileOverlay, FillsTheTileAddressSetting)
{
    {
        // The default address comes from SERVER with x, y and z filled in; with MAP_TILE_URL set,
        // its placeholders are filled instead, so the arguments 1, 2, 3 land as x, y and z.
        testsupport::ScopedSetting server("SERVER", "http://127.0.0.1:9999");
        EXPECT_EQ(WebTileOverlay().urlForTile(13, 6, 4),
                  QUrl(QStringLiteral("http://127.0.0.1:9999/vt/x=13&y=6&z=4&hl=zh-CN")));
    }
    testsupport::ScopedSetting tiles("MAP_TILE_URL", "https://tiles.example/{z}/{x}/{y}.png");
    EXPECT_EQ(WebTileOverlay::urlForPointWithX(1, 2, 3), QUrl(QStringLiteral("https://tiles.example/3/1/2.png")));
    EXPECT_EQ(WebTileOverlay().alpha(), 1.0);
}

} // namespace
