// The cover grid of 300 guides whose tile covers come as 2048 x 2048 JPEGs,
// larger than the 130 x 195 tiles that draw them. The covers lie in the image
// cache on disk, so no network is involved. The grid is shown in the list
// screens' 598 x 960 frame and scrolled from top to bottom a row at a time,
// each step waited for until its covers are decoded, and painted.
// Measured: how much the process's resident memory grew from before the grid
// was made to the last row.

#include "CoveredGuides.h"
#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "library/GridView.h"
#include "platform/net/DiskCache.h"
#include "support/Files.h"
#include "support/NetworkIdle.h"
#include "support/TempHome.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGuides = 300;
constexpr int kCoverSide = 2048;
constexpr QSize kFrame{598, 960};
constexpr int kRowHeight = 237;

// A cover drawn with some detail, so that its JPEG is as long as a real one's.
QByteArray drawCover()
{
    QImage cover(kCoverSide, kCoverSide, QImage::Format_RGB32);
    QPainter painter(&cover);
    for (int band = 0; band < 64; ++band)
        painter.fillRect(0, band * kCoverSide / 64, kCoverSide, kCoverSide / 64, QColor::fromHsv(band * 5, 120, 200));
    painter.setPen(Qt::darkGray);
    painter.setFont(QFont(QStringLiteral("sans"), 180));
    painter.drawText(cover.rect(), Qt::AlignCenter, QStringLiteral("城市"));
    painter.end();
    return testsupport::imageBytes(cover, "JPG", 85);
}

// Each guide's cover at its own address, so that each is decoded apart.
void listGuides()
{
    const QByteArray cover = drawCover();
    listCoveredGuides(kGuides, [&cover](int) { return cover; });
    platform::net::DiskCache::waitForWrites();
}

// Waits until the covers asked for are in, then paints.
bool settle(GridView &grid, QImage &canvas)
{
    const bool idle = testsupport::waitForNetworkIdle(60000);
    grid.render(&canvas);
    return idle;
}

void BM_LargeCoversInTheGrid(benchmark::State &state)
{
    testsupport::TempHome home;
    listGuides();
    QImage canvas(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const double before = residentMiB();
        GridView grid;
        grid.setAttribute(Qt::WA_DontShowOnScreen);
        grid.resize(kFrame);
        grid.setItemCountPerRow(3);
        grid.setItemWidth(185);
        grid.setItemHeight(kRowHeight);
        grid.show();
        // An empty key lists the whole catalogue.
        grid.searchText(QString());
        if (grid.guideArray().size() != kGuides) {
            state.SkipWithError("the grid does not list every guide");
            break;
        }
        bool settled = settle(grid, canvas);
        const double end = grid.contentSize().height() - kFrame.height();
        for (double y = 0; settled && y <= end; y += kRowHeight) {
            grid.setContentOffset({0, y});
            settled = settle(grid, canvas);
        }
        if (!settled) {
            state.SkipWithError("the covers did not come in");
            break;
        }
        state.counters["rss_growth_mib"] = residentMiB() - before;
    }
}
BENCHMARK(BM_LargeCoversInTheGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    static_assert(kGuides == 300 && kCoverSide == 2048, "the summary's label names them");
    return runOffscreenWidgets(argc, argv, [&argc, argv] {
        return runComparisons(
            argc, argv, {},
            {{"grid of 300 guides with 2048-pixel covers, resident growth after scrolling through (MiB)",
              "BM_LargeCoversInTheGrid", "rss_growth_mib", 150}});
    });
}
