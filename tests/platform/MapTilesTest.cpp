#include "MapEventLog.h"
#include "TileServer.h"

#include "platform/map/MapView.h"
#include "platform/map/TileCache.h"
#include "support/EventLoopWait.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::map::MapView;
using platform::map::TileCache;

namespace {

constexpr qint64 kTileBytes = 256 * 256 * 4;

class MapTilesTest : public ::testing::Test {
protected:
    void SetUp() override { TileCache::shared().clear(); }
    void TearDown() override { TileCache::shared().setCapacityBytes(TileCache::kDefaultCapacityBytes); }

    // A 512-point map on the crossing of the equator and the prime meridian
    // at zoom 3: tiles (3..4, 3..4) of level 3, tile (3, 3) in the top left quarter.
    std::unique_ptr<MapView> makeMap()
    {
        auto map = std::make_unique<MapView>();
        map->resize(512, 512);
        map->setDelegate(&log);
        map->setZoom(3);
        map->setCenterCoordinate({0, 0});
        map->show();
        map->setTileSource(server.source());
        return map;
    }
    static bool settled(MapView &map)
    {
        return testsupport::waitFor([&] { return map.pendingTileCount() == 0; });
    }
    static QRgb pixel(MapView &map, QPoint point) { return map.grab().toImage().pixel(point); }
    static QRgb ground()
    {
        MapView plain;
        plain.resize(8, 8);
        return pixel(plain, {4, 4});
    }

    TileServer server;
    MapEventLog log;
};

TEST_F(MapTilesTest, DrawsEachTileInViewOnceFromTheLevelBelowTheZoom)
{
    auto map = makeMap();
    ASSERT_TRUE(settled(*map));
    QStringList requests = server.requests();
    requests.sort();
    EXPECT_EQ(requests, QStringList({"3/3/3", "3/3/4", "3/4/3", "3/4/4"}));
    EXPECT_EQ(pixel(*map, {128, 128}), TileServer::colourOf(3, 3, 3).rgb());
    EXPECT_EQ(pixel(*map, {384, 384}), TileServer::colourOf(4, 4, 3).rgb());
    EXPECT_EQ(log.count("tiles"), 1);

    // Between levels the same tiles are drawn larger: nothing is fetched again.
    map->setZoom(3.6);
    EXPECT_EQ(map->tileLevel(), 3);
    EXPECT_EQ(map->pendingTileCount(), 0);
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(pixel(*map, {100, 100}), TileServer::colourOf(3, 3, 3).rgb());
}

TEST_F(MapTilesTest, BadAnswersLeaveTilesEmptyAndUnkeptWhilePinsWork)
{
    const QRgb empty = ground();
    for (TileServer::Answer answer :
         {TileServer::Answer::NotFound, TileServer::Answer::Html, TileServer::Answer::Drop, TileServer::Answer::Huge}) {
        SCOPED_TRACE(static_cast<int>(answer));
        server.setAnswer(answer);
        server.clearRequests();
        log.events.clear();
        auto map = makeMap();
        ASSERT_TRUE(settled(*map));
        EXPECT_EQ(server.requests().size(), 4);
        EXPECT_EQ(pixel(*map, {128, 128}), empty);
        EXPECT_EQ(TileCache::shared().count(), 0);
        EXPECT_EQ(log.count("tiles"), 1);

        auto pin = std::make_shared<NamedPin>(platform::map::Coordinate{10, 10}, "pin");
        map->addAnnotation(pin);
        QWidget *view = map->viewForAnnotation(pin);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        EXPECT_EQ(map->selectedAnnotations(), QList<std::shared_ptr<platform::map::Annotation>>{pin});

        // A failed tile is not asked for again while in view, but once back.
        map->setCenterCoordinate({0, 0});
        EXPECT_EQ(server.requests().count("3/3/3"), 1);
        map->setCenterCoordinate({0, 90});
        ASSERT_TRUE(settled(*map));
        map->setCenterCoordinate({0, 0});
        ASSERT_TRUE(settled(*map));
        EXPECT_EQ(server.requests().count("3/3/3"), 2);
    }
}

TEST_F(MapTilesTest, TilesLeavingTheViewAreCancelled)
{
    server.setAnswer(TileServer::Answer::Stall);
    auto map = makeMap();
    ASSERT_TRUE(testsupport::waitFor([&] { return server.requests().size() == 4; }));
    EXPECT_EQ(map->pendingTileCount(), 4);

    map->setCenterCoordinate({0, 90});
    ASSERT_TRUE(testsupport::waitFor([&] { return server.hungUp() == 4; }));
    EXPECT_EQ(map->pendingTileCount(), 4);
    ASSERT_TRUE(testsupport::waitFor([&] { return server.requests().size() == 8; }));
    EXPECT_FALSE(server.requests().mid(4).contains("3/3/3"));
}

TEST_F(MapTilesTest, TheCacheStaysWithinItsBound)
{
    TileCache::shared().setCapacityBytes(6 * kTileBytes);
    auto map = makeMap();
    for (double longitude : {0.0, 90.0, 180.0, -90.0}) {
        map->setCenterCoordinate({0, longitude});
        ASSERT_TRUE(settled(*map));
        EXPECT_LE(TileCache::shared().heldBytes(), 6 * kTileBytes);
        EXPECT_LE(TileCache::shared().count(), 6);
    }
    EXPECT_EQ(server.requests().size(), 16);
    // The tiles in view were the last to come: they are the ones kept.
    EXPECT_EQ(pixel(*map, {128, 128}), TileServer::colourOf(1, 3, 3).rgb());
    EXPECT_EQ(pixel(*map, {384, 384}), TileServer::colourOf(2, 4, 3).rgb());
}

TEST_F(MapTilesTest, AHeldTileOfAnotherLevelStandsInWhileOneLoads)
{
    auto map = makeMap();
    ASSERT_TRUE(settled(*map));
    server.setAnswer(TileServer::Answer::Stall);
    map->setZoom(4);
    EXPECT_EQ(map->tileLevel(), 4);
    EXPECT_GT(map->pendingTileCount(), 0);
    // Point (128, 128) now lies in level-4 tile (7, 7), a quarter of level-3 tile (3, 3).
    EXPECT_EQ(pixel(*map, {128, 128}), TileServer::colourOf(3, 3, 3).rgb());
    EXPECT_EQ(pixel(*map, {400, 400}), TileServer::colourOf(4, 4, 3).rgb());
}

} // namespace
