#include "MapEventLog.h"
#include "TileServer.h"

#include "platform/map/MapView.h"
#include "platform/map/TileCache.h"
#include "platform/map/TileLayer.h"
#include "platform/net/PictureLoader.h"
#include "support/BusyPool.h"
#include "support/Drag.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

using platform::map::MapView;
using platform::map::TileCache;
using platform::map::TileLayer;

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

TEST_F(MapTilesTest, APictureLargerThanATileFailsAndIsAskedForOnceWhileInView)
{
    const struct {
        int side;
        bool drawn;
    } cases[] = {{TileLayer::kMaxTileSide, true}, {TileLayer::kMaxTileSide + 1, false}, {512, false}, {4200, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.side);
        TileCache::shared().clear();
        server.clearRequests();
        server.setSide(c.side);
        auto map = makeMap();
        ASSERT_TRUE(settled(*map));
        EXPECT_EQ(pixel(*map, {128, 128}) == TileServer::colourOf(3, 3, 3).rgb(), c.drawn);
        EXPECT_EQ(TileCache::shared().count(), c.drawn ? 4 : 0);

        // Drag steps and zoom frames bring tiles into view; each is asked for once.
        for (int step = 0; step < 5; ++step) {
            testsupport::drag(map.get(), {256, 256}, {-24, -16});
            ASSERT_TRUE(settled(*map));
        }
        for (double zoom = 3.2; zoom < 4.5; zoom += 0.2) {
            map->setZoom(zoom);
            ASSERT_TRUE(settled(*map));
        }
        QStringList requests = server.requests();
        EXPECT_GT(requests.size(), 4);
        EXPECT_EQ(requests.removeDuplicates(), 0) << requests.join(' ').toStdString();
    }
}

TEST_F(MapTilesTest, TilesAreDecodedOffTheMainThread)
{
    testsupport::BusyPool pool(platform::net::PictureLoader::decoders());
    auto map = makeMap();
    ASSERT_TRUE(testsupport::waitFor(testsupport::isNetworkIdle));
    // Every answer is in and the main thread has gone on, but with no pool
    // thread free no tile has been decoded.
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(map->pendingTileCount(), 4);
    EXPECT_EQ(log.count("tiles"), 0);

    pool.release();
    ASSERT_TRUE(settled(*map));
    EXPECT_EQ(pixel(*map, {128, 128}), TileServer::colourOf(3, 3, 3).rgb());
    EXPECT_EQ(log.count("tiles"), 1);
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

// The guide server's own tiles, some answered otherwise by the test.
class GuideServerTiles : public platform::map::TileSource {
public:
    explicit GuideServerTiles(QString base)
        : base_(std::move(base))
    {
    }
    static QString path(int x, int y, int z)
    {
        return QStringLiteral("/vt/x=%1&y=%2&z=%3&hl=zh-CN").arg(x).arg(y).arg(z);
    }
    QUrl urlForTile(int x, int y, int z) const override { return QUrl(base_ + path(x, y, z)); }

private:
    QString base_;
};

// A map as the map panel shows it, over the guide server's tiles, none held yet.
std::unique_ptr<MapView> guideServerMap(const testsupport::LocalGuideServer &server)
{
    TileCache::shared().clear();
    auto map = std::make_unique<MapView>();
    map->resize(768, 965);
    map->setZoom(3);
    map->show();
    map->setTileSource(std::make_shared<GuideServerTiles>(server.baseUrl()));
    return map;
}

// Missing tiles, and tiles moved to a good or to a missing one.
TEST(MapTilesOverTheGuideServer, MissingAndRedirectedTilesLeaveNoWordInTheLog)
{
    testsupport::LocalGuideServer server;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const QString path = GuideServerTiles::path(x, y, 3);
            if (y == 3)
                server.setAnswer(path, 404, "no tile", QStringLiteral("text/plain"));
            else if (y == 4)
                server.setRedirect(path, 302, GuideServerTiles::path(0, 0, 0));
            else
                server.setRedirect(path, 301, GuideServerTiles::path(0, 0, 25));
        }
    }
    testsupport::LogCapture log;
    {
        const auto map = guideServerMap(server);
        ASSERT_TRUE(testsupport::waitFor([&] { return map->pendingTileCount() == 0; }));
        // The tiles in view that were moved to a good one show it.
        EXPECT_GE(TileCache::shared().count(), 3);
    }
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

// Tiles that leave the view once their answers are in, before the main thread
// has heard of them: the answers then reach replies already cancelled. The
// main thread waits without turning its event loop until the server has every
// request. Qt opens at most 6 connections to a host and sends a request on one
// only after the answer before it there was handed on, so by then all answers
// but the last 6 wait for the main thread.
TEST(MapTilesOverTheGuideServer, TilesCancelledWithTheirAnswersWaitingLeaveNoWordInTheLog)
{
    testsupport::LocalGuideServer server;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y)
            server.setAnswer(GuideServerTiles::path(x, y, 3), 404, "no tile", QStringLiteral("text/plain"));
    }
    const auto tileRequests = [&server] {
        const auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const testsupport::RecordedRequest &r) { return r.path.startsWith("/vt/"); });
    };
    testsupport::LogCapture log;
    {
        const auto map = guideServerMap(server);
        const int asked = map->pendingTileCount();
        ASSERT_GT(asked, 6 + 3) << "a few answers besides the last 6 are to wait";
        // The replies hand their requests to the network thread at the first turn of the event loop.
        QCoreApplication::sendPostedEvents();
        QDeadlineTimer deadline(testsupport::kHangDeadlineMs);
        while (tileRequests() < asked && !deadline.hasExpired())
            QThread::msleep(5);
        ASSERT_EQ(tileRequests(), asked);
    }
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

} // namespace
