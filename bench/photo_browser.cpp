// The POI photo browser over the local guide server, whose benchmark POI holds
// 1,000 drawn photos: the browser is presented offscreen and turned through
// every photo with the Right key, one at a time, each turn waited for until
// its pictures and any next page of the list have come in, and painted.
// Measured: how much the process's resident memory grew from before the
// browser opened to the last photo, and the longest the main thread went
// without turning its event loop (a 5 ms timer's longest gap) from the first
// photo shown to the last. A browser over a POI of 12 photos is turned through
// first, so that what is made once per process is not counted.

#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "StallWatch.h"
#include "platform/ui/PagingScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "poi/PoiPicturesScrollerViewController.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 1000;
constexpr int kBenchmarkPoi = 201;
constexpr int kWarmUpPoi = 102;
constexpr int kWarmUpPhotos = 12;

class Browser {
public:
    Browser(qint32 poiId, qint32 total)
    {
        window_.setRootViewController(opener_ = new platform::ui::ViewController);
        window_.makeKeyAndVisible();
        browser_ = new PoiPicturesScrollerViewController(poiId, total);
        opener_->presentViewController(browser_, false);
    }
    ~Browser() { opener_->dismissViewController(false); }

    // Whether the first page of photos came in.
    bool open() { return settle(); }
    // Whether every photo was shown, one Right key at a time.
    bool turnThrough(int photos)
    {
        auto *large = browser_->view()->findChild<platform::ui::PagingScrollView *>("poiPicturesLarge");
        for (int photo = 1; photo < photos; ++photo) {
            QTest::keyClick(large, Qt::Key_Right);
            if (!settle())
                return false;
        }
        return browser_->imagesArray().size() == photos && browser_->paging().page() == photos - 1;
    }

private:
    // The pictures asked for and the next page, if any, taken in, then a paint.
    bool settle()
    {
        const bool idle = testsupport::waitForNetworkIdle(60000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window_.grab();
        return idle;
    }

    platform::ui::Window window_;
    platform::ui::ViewController *opener_ = nullptr;
    PoiPicturesScrollerViewController *browser_ = nullptr;
};

// Turns through a browser of a few photos, making what is made once per process.
bool warmUp()
{
    Browser browser(kWarmUpPoi, kWarmUpPhotos);
    return browser.open() && browser.turnThrough(kWarmUpPhotos);
}

void BM_ThousandPhotos(benchmark::State &state)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server{{QStringLiteral("--bench-photos"), QString::number(kPhotos)}};
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    if (!warmUp()) {
        state.SkipWithError("the warm-up browser did not show its photos");
        return;
    }
    for (auto _ : state) {
        const double before = residentMiB();
        Browser browser(kBenchmarkPoi, kPhotos);
        if (!browser.open()) {
            state.SkipWithError("the first page of the 1,000 photos did not come");
            break;
        }
        StallWatch watch;
        if (!browser.turnThrough(kPhotos)) {
            state.SkipWithError("the browser did not show the 1,000 photos");
            break;
        }
        state.counters["rss_growth_mib"] = residentMiB() - before;
        state.counters["longest_stall_ms"] = double(watch.longestMs());
    }
}
BENCHMARK(BM_ThousandPhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    static_assert(kPhotos == 1000, "the summary's labels name the count");
    return runOffscreenWidgets(argc, argv, [&argc, argv] {
        return runComparisons(argc, argv, {},
                              {{"photo browser of 1000 photos, resident growth after turning through (MiB)",
                                "BM_ThousandPhotos", "rss_growth_mib", 80},
                               {"photo browser of 1000 photos, longest main-thread stall while turning (ms)",
                                "BM_ThousandPhotos", "longest_stall_ms", 50}});
    });
}
