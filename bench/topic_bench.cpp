// The promoted-topic screen, offscreen, against the local guide server:
// - a topic of 1,000 catalogued guides (one cover) is pushed and painted,
//   scrolled to its end a page at a time (each step painted), and rebound after a download
//   click in the panel of one of its guides; each is timed;
// - a topic whose text is 1 MB: its text height, and the longest the main
//   thread went without turning its event loop (a 5 ms timer's longest gap)
//   while its page is scrolled down and back a row at a time.

#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "StallWatch.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "core/VKOperation.h"
#include "library/OperationViewController.h"
#include "library/VKGuideView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGuides = 1000;
constexpr int kRowHeight = 230;
constexpr qsizetype kHugeText = 1 << 20;

// Catalogued guides 1 to count, downloading the server's sample archive.
QStringList catalogue(const testsupport::LocalGuideServer &server, int count)
{
    VKGuideList guides;
    QStringList ids;
    for (int id = 1; id <= count; ++id) {
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = id;
        guide->guideName = QStringLiteral("途笺 %1").arg(id);
        guide->guideNamePy = QStringLiteral("guide%1").arg(id);
        guide->guideUpdateTime = 1000;
        guide->zipFilePath = server.baseUrl() + QStringLiteral("/files/guides/1.zip");
        // One cover for all: the image cache loads it once.
        guide->guideCoverImage = server.baseUrl() + QStringLiteral("/files/covers/1");
        guide->guideCoverUpdateTime = 1;
        guides << guide;
        ids << QString::number(id);
    }
    VKGuideData::sharedInstance().refreshDataWithArray(guides);
    return ids;
}

class TopicScreen {
public:
    TopicScreen(const QStringList &ids, const QString &text)
    {
        window_.setRootViewController(navigation_ =
                                          new platform::ui::NavigationController(new platform::ui::ViewController));
        window_.makeKeyAndVisible();
        auto operation = std::make_shared<VKOperation>();
        operation->openType = VKOperation::OpenTopicScreen;
        operation->operationTitle = QStringLiteral("千本途笺");
        operation->operationContent = text;
        operation->operationIds = ids;
        screen_ = new OperationViewController;
        screen_->setOperation(operation);
    }
    void open()
    {
        navigation_->pushViewController(screen_, false);
        paint();
    }
    void paint() { window_.grab(); }
    platform::ui::ScrollView *page() const
    {
        return screen_->view()->findChild<platform::ui::ScrollView *>("operationScrollView");
    }
    // Down to the end by step points at a time, each step painted.
    void scrollToEnd(double step)
    {
        platform::ui::ScrollView *scroll = page();
        const double end = scroll->contentSize().height() - scroll->height();
        for (double y = 0; y < end + step; y += step) {
            scroll->setContentOffset({0, y});
            QCoreApplication::processEvents();
            paint();
        }
    }
    OperationViewController *screen() const { return screen_; }

private:
    platform::ui::Window window_;
    platform::ui::NavigationController *navigation_ = nullptr;
    OperationViewController *screen_ = nullptr;
};

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_ThousandGuideTopic(benchmark::State &state)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    const QStringList ids = catalogue(server, kGuides);
    for (auto _ : state) {
        TopicScreen topic(ids, QStringLiteral("一千本途笺，四本一行。"));
        QElapsedTimer clock;
        clock.start();
        topic.open();
        state.counters["open_ms"] = msSince(clock);

        clock.restart();
        topic.scrollToEnd(topic.page()->height());
        state.counters["scroll_ms"] = msSince(clock);

        // What the panel does on its download button before it tells the screen.
        const auto guide = topic.screen()->guides().last();
        guide->state = GuideDownloadStateWaiting;
        VKDownloadData::sharedInstance().addDownloadGuide(guide);
        clock.restart();
        topic.screen()->detailViewControllerDidClickDownloadButton(guide);
        topic.paint();
        state.counters["rebind_ms"] = msSince(clock);
        testsupport::waitForNetworkIdle(30000);
        VKDownloadData::sharedInstance().getDownloadGuideList().clear();
    }
}
BENCHMARK(BM_ThousandGuideTopic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MegabyteText(benchmark::State &state)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    const QStringList ids = catalogue(server, 12);
    const QString sentence = QStringLiteral("塞纳河畔的清晨，老城的石板路和街角的面包店。The river at dawn. ");
    const QString text = sentence.repeated(int(kHugeText / sentence.size()));
    for (auto _ : state) {
        TopicScreen topic(ids, text);
        topic.open();
        state.counters["text_height"] = topic.page()->contentSize().height() - 570 - 3 * kRowHeight - 32;
        StallWatch watch;
        topic.scrollToEnd(kRowHeight);
        topic.page()->setContentOffset({0, 0});
        QCoreApplication::processEvents();
        topic.paint();
        state.counters["longest_stall_ms"] = double(watch.longestMs());
    }
}
BENCHMARK(BM_MegabyteText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    static_assert(kGuides == 1000, "the summary's labels name the count");
    return runOffscreenWidgets(argc, argv, [&argc, argv] {
        return runComparisons(
            argc, argv, {},
            {{"topic of 1000 guides, opened and painted (ms)", "BM_ThousandGuideTopic", "open_ms", 1000},
             {"topic of 1000 guides, scrolled to its end (ms)", "BM_ThousandGuideTopic", "scroll_ms", 1000},
             {"topic of 1000 guides, rebound after a download click (ms)", "BM_ThousandGuideTopic", "rebind_ms", 1000},
             {"topic with a 1 MB text, text height", "BM_MegabyteText", "text_height", 400},
             {"topic with a 1 MB text, longest main-thread stall while scrolling (ms)", "BM_MegabyteText",
              "longest_stall_ms", 50}});
    });
}
