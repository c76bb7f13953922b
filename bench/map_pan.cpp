// A 1024 x 1024 map at level 14 pans 1024 points east in 16-point steps and
// back; each frame ends when every tile in view is drawn. The tiles come from
// the local guide server, which draws them all beforehand. Cold: no tile held;
// warm: every tile held. The
// reference is a plain widget that draws the same tiles, fetched by a bare
// network manager (cold) or held decoded (warm). Ours and the reference run
// in turn; the figure is the time per frame.

#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "WaitUntil.h"
#include "platform/map/MapProjection.h"
#include "platform/map/MapView.h"
#include "platform/map/TileCache.h"
#include "platform/map/TileSource.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSet>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using platform::map::MapProjection;

constexpr int kLevel = 14;
constexpr int kSide = 1024;
constexpr int kStep = 16;
constexpr int kSteps = 1024 / kStep;
// The start and every step there and back.
constexpr int kFrames = 1 + 2 * kSteps;
const platform::map::Coordinate kStart{48.8566, 2.3522};

// The local guide server's tile route; it draws a tile when first asked and keeps it.
QString tilePath(int x, int y)
{
    return QStringLiteral("/vt/x=%1&y=%2&z=%3&hl=zh-CN").arg(x).arg(y).arg(kLevel);
}

class ServerTiles : public platform::map::TileSource {
public:
    explicit ServerTiles(QString base)
        : base_(std::move(base))
    {
    }
    QUrl urlForTile(int x, int y, int) const override { return QUrl(base_ + tilePath(x, y)); }

private:
    QString base_;
};

// The pan's world points at level 14: where the view's top left starts.
QPointF startTopLeft()
{
    return MapProjection::unitPoint(kStart) * MapProjection::worldSize(kLevel) - QPointF(kSide / 2.0, kSide / 2.0);
}

// The reference: a widget that draws the tiles at its offset, fetching the
// missing ones with a bare network manager.
class PlainTiles : public QWidget {
public:
    PlainTiles(QNetworkAccessManager &network, QString base)
        : network_(network)
        , base_(std::move(base))
    {
        resize(kSide, kSide);
    }
    void moveTo(const QPointF &topLeft)
    {
        topLeft_ = topLeft;
        for (const QPoint &tile : visible()) {
            if (held_.contains(tile) || loading_.contains(tile))
                continue;
            loading_.insert(tile);
            QNetworkReply *reply = network_.get(QNetworkRequest(QUrl(base_ + tilePath(tile.x(), tile.y()))));
            QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, tile] {
                held_.insert(tile,
                             QImage::fromData(reply->readAll()).convertToFormat(QImage::Format_ARGB32_Premultiplied));
                loading_.remove(tile);
                reply->deleteLater();
                update();
            });
        }
        update();
    }
    bool loading() const { return !loading_.isEmpty(); }
    void forget() { held_.clear(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(242, 239, 233));
        for (const QPoint &tile : visible()) {
            const auto image = held_.constFind(tile);
            if (image != held_.constEnd())
                painter.drawImage(QPointF(tile.x() * 256.0, tile.y() * 256.0) - topLeft_, *image);
        }
    }

private:
    QList<QPoint> visible() const
    {
        QList<QPoint> tiles;
        for (int y = int(std::floor(topLeft_.y() / 256)); y * 256 < topLeft_.y() + kSide; ++y) {
            for (int x = int(std::floor(topLeft_.x() / 256)); x * 256 < topLeft_.x() + kSide; ++x)
                tiles.append({x, y});
        }
        return tiles;
    }

    QNetworkAccessManager &network_;
    QString base_;
    QPointF topLeft_;
    QHash<QPoint, QImage> held_;
    QSet<QPoint> loading_;
};

struct Scene {
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    QNetworkAccessManager network;
    platform::map::MapView map;
    PlainTiles plain{network, server.baseUrl()};

    Scene()
    {
        drawOnServer();
        map.resize(kSide, kSide);
        map.setZoom(kLevel);
        map.setCenterCoordinate(kStart);
        map.show();
        map.setTileSource(std::make_shared<ServerTiles>(server.baseUrl()));
        plain.show();
    }

    // Asks once for every tile of the pan, so that the server has drawn them all.
    void drawOnServer()
    {
        const QPointF topLeft = startTopLeft();
        int waiting = 0;
        for (int y = int(topLeft.y() / 256); y <= int((topLeft.y() + kSide) / 256); ++y) {
            for (int x = int(topLeft.x() / 256); x <= int((topLeft.x() + 2 * kSide) / 256); ++x) {
                ++waiting;
                QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server.baseUrl() + tilePath(x, y))));
                QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &waiting] {
                    --waiting;
                    reply->deleteLater();
                });
            }
        }
        waitOrEnd("the server to draw the pan's tiles", [&waiting] { return waiting == 0; });
    }

    static void untilDrawn(QWidget &widget, const std::function<bool()> &loading)
    {
        waitOrEnd("the tiles in view", [&loading] { return !loading(); });
        widget.repaint();
    }

    void panOurs()
    {
        map.setCenterCoordinate(kStart);
        untilDrawn(map, [this] { return map.pendingTileCount() > 0; });
        for (int direction : {1, -1}) {
            for (int step = 0; step < kSteps; ++step) {
                const QPointF middle(kSide / 2.0, kSide / 2.0);
                map.setCenterCoordinate(map.coordinateForPoint(middle + QPointF(direction * kStep, 0)));
                untilDrawn(map, [this] { return map.pendingTileCount() > 0; });
            }
        }
    }

    void panPlain()
    {
        const QPointF start = startTopLeft();
        plain.moveTo(start);
        untilDrawn(plain, [this] { return plain.loading(); });
        for (int direction : {1, -1}) {
            for (int step = 1; step <= kSteps; ++step) {
                const double east = direction > 0 ? step * kStep : (kSteps - step) * kStep;
                plain.moveTo(start + QPointF(east, 0));
                untilDrawn(plain, [this] { return plain.loading(); });
            }
        }
    }

    void forgetTiles()
    {
        platform::map::TileCache::shared().clear();
        plain.forget();
    }
};

Scene *scene = nullptr;

void perFrame(benchmark::State &state)
{
    state.counters["ours_ms_per_frame"] = state.counters["ours_ms"] / kFrames;
    state.counters["reference_ms_per_frame"] = state.counters["reference_ms"] / kFrames;
}

void BM_PanCold(benchmark::State &state)
{
    compareInTurn(
        state, [] { scene->panOurs(); }, [] { scene->panPlain(); }, [] { scene->forgetTiles(); });
    perFrame(state);
}
BENCHMARK(BM_PanCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PanWarm(benchmark::State &state)
{
    scene->panOurs();
    scene->panPlain();
    // A view of 1024 points holds at least 4 x 4 tiles.
    if (platform::map::TileCache::shared().count() < 16) {
        state.SkipWithError("the server gave no tiles");
        return;
    }
    compareInTurn(
        state, [] { scene->panOurs(); }, [] { scene->panPlain(); });
    perFrame(state);
}
BENCHMARK(BM_PanWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenWidgets(argc, argv, [&] {
        Scene theScene;
        scene = &theScene;
        return runComparisons(
            argc, argv,
            {{"map pan at level 14, cold (ms per frame, ours / bare network manager)", "BM_PanCold", nullptr, 1.2},
             {"map pan at level 14, warm (ms per frame, ours / held decoded tiles)", "BM_PanWarm", nullptr, 1.5}});
    });
}
