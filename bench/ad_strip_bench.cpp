// The home screen's advertisement strip given an answer of 20,000 live
// advertisements that all show one picture, from the local guide server: the
// strip loads the answer, then is paged through 300 pages one at a time and
// jumps to the last. Measured: the longest the main thread went without
// turning its event loop (a 5 ms timer's longest gap), how much the process's
// resident memory grew, and how many times the picture was requested. A strip
// of the server's own five advertisements runs first, so that what is made
// once per process is not counted.

#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "StallWatch.h"
#include "library/HomeAdStrip.h"
#include "platform/ui/PagingScrollView.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kAds = 20000;
constexpr int kPagedThrough = 300;
const QString kAdPath = QStringLiteral("/api/app/get_ad");
const QString kPicturePath = QStringLiteral("/files/bench/ad.png");

QByteArray pictureBytes()
{
    QImage picture(165, 165, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    return testsupport::pngBytes(picture);
}

QByteArray longAnswer(const QString &pictureUrl)
{
    QByteArray answer = R"({"status": 1, "data": [)";
    for (int i = 0; i < kAds; ++i) {
        answer += (i ? "," : "")
                  + QStringLiteral(R"({"id": %1, "ad_data": {"ad_img": "%2", "start_time": 1, "end_time": 4000000000,)"
                                   R"( "ad_link": "http://ads.example/%1", "ad_open_mode": 2}})")
                        .arg(i)
                        .arg(pictureUrl)
                        .toUtf8();
    }
    return answer + "]}";
}

// Shows a strip and waits until its answer and the pictures in view are
// handled; none when that does not happen in time.
std::unique_ptr<HomeAdStrip> showStrip()
{
    auto strip = std::make_unique<HomeAdStrip>(nullptr);
    strip->setAttribute(Qt::WA_DontShowOnScreen);
    strip->show();
    const bool loaded = QTest::qWaitFor([&strip] { return !strip->pages().isEmpty(); }, 30000)
                        && testsupport::waitForNetworkIdle(30000);
    return loaded ? std::move(strip) : nullptr;
}

void pageThrough(HomeAdStrip &strip)
{
    for (int page = 1; page <= kPagedThrough; ++page) {
        strip.scrollView()->setContentOffset(QPointF(page * HomeAdStrip::kSide, 0));
        QCoreApplication::processEvents();
    }
    strip.scrollView()->setContentOffset(QPointF((kAds - 1) * HomeAdStrip::kSide, 0));
    testsupport::waitForNetworkIdle(30000);
}

void BM_TwentyThousandAds(benchmark::State &state)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    testsupport::writeFile(server.contentDir() + kPicturePath, pictureBytes());
    const auto firstStrip = showStrip();
    if (!firstStrip) {
        state.SkipWithError("the strip of the server's advertisements did not load");
        return;
    }
    pageThrough(*firstStrip);

    // Too long for a canned answer: served as a file, by a redirect within the server.
    testsupport::writeFile(server.contentDir() + "/files/bench/ads.json", longAnswer(server.baseUrl() + kPicturePath));
    server.setRedirect(kAdPath, 302, server.baseUrl() + "/files/bench/ads.json");
    for (auto _ : state) {
        const double before = residentMiB();
        StallWatch watch;
        auto strip = showStrip();
        if (!strip) {
            state.SkipWithError("the strip of 20000 advertisements did not load");
            break;
        }
        pageThrough(*strip);
        state.counters["rss_growth_mib"] = residentMiB() - before;
        state.counters["longest_stall_ms"] = double(watch.longestMs());
    }
    state.counters["picture_requests"] = double(server.requestsTo(kPicturePath).size());
}
BENCHMARK(BM_TwentyThousandAds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    static_assert(kAds == 20000, "the summary's labels name the count");
    return runComparisons(
        argc, argv, {},
        {{"ad strip of 20000 ads, longest main-thread stall (ms)", "BM_TwentyThousandAds", "longest_stall_ms", 100},
         {"ad strip of 20000 ads, resident memory growth (MiB)", "BM_TwentyThousandAds", "rss_growth_mib", 50},
         {"ad strip of 20000 ads, requests for their one picture", "BM_TwentyThousandAds", "picture_requests", 1}});
}
