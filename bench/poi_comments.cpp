// A POI's comments as the all-comments screen pages them, over the local guide
// server seeded with 2,000 comments on one POI. Each figure is timed in turn
// against the first page:
// - the server's 100th page (keyset paging) against its first;
// - the screen taking page 100 in (append, measure the new texts, insert their
//   rows after the 1,980 shown) against taking page 1 into an empty screen, and
//   the main thread's time for page 100 and for the same page once more;
// - a scroll frame (16 points, painted offscreen) over all 2,000 rows against
//   one over the first 20.

#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "WaitUntil.h"
#include "platform/foundation/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Settings.h"
#include "platform/ui/TableView.h"
#include "poi/GetPoiComment.h"
#include "poi/PoiAllCommentViewController.h"
#include "poi/PoiRequest.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QImage>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPoiId = 201;
constexpr int kComments = 2000;
constexpr int kPages = kComments / GetPoiComment::kPageSize;
constexpr int kRequestsPerTurn = 10;
constexpr int kFramesPerTurn = 30;
constexpr double kFrameStep = 16;

// One GET answered, waited for.
void fetch(const platform::net::HttpRequest &request)
{
    QObject context;
    bool answered = false;
    platform::net::HttpClient::send(request, &context,
                                    {[&](const auto &) { answered = true; }, [&](const auto &) { answered = true; }});
    waitOrEnd("a comment page's answer", [&answered] { return answered; });
}

platform::net::HttpRequest pageRequest(int maxId)
{
    using platform::services::Settings;
    return PoiRequest::commentPage(Settings::value("CLIENT_ID"), Settings::value("CLIENT_SECRET"), kPoiId, maxId, {});
}

// The all-comments screen, laid out offscreen with its table, its first page
// taken from the server.
std::unique_ptr<PoiAllCommentViewController> makeScreen()
{
    auto screen = std::make_unique<PoiAllCommentViewController>();
    screen->setPoiId(kPoiId);
    screen->setAllCommentNumberStr(QString::number(kComments));
    screen->view()->setAttribute(Qt::WA_DontShowOnScreen);
    screen->view()->show();
    screen->getPoiCommentDataIsFreshUserRate(true);
    if (!QTest::qWaitFor([&] { return !screen->isLoadingPage(); }, 20000))
        qFatal("poi_comments: the first comment page did not come");
    return screen;
}

struct Fixture {
    testsupport::TempHome home;
    testsupport::LocalGuideServer server{{QStringLiteral("--bench-comments"), QString::number(kComments)}};
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    // Every page as the server sends it, and the max id that asks for each.
    std::vector<PoiCommentList> pages;
    std::vector<int> maxIds;

    Fixture()
    {
        // Manual time: a row in sight at the end asks for no further page by itself.
        platform::foundation::Clock::useManual(0);
        GetPoiComment fetcher;
        int maxId = 0;
        for (int page = 0; page < kPages; ++page) {
            bool answered = false;
            fetcher.getPoiCommentByClientid(
                "xpfq_shgxh", platform::services::Settings::value("CLIENT_SECRET"), kPoiId, maxId, {},
                [&] { answered = true; }, [&] { answered = true; });
            if (!QTest::qWaitFor([&] { return answered; }, 20000))
                qFatal("poi_comments: comment page %d did not come", page + 1);
            maxIds.push_back(maxId);
            pages.push_back(fetcher.commentDataArray);
            maxId = pages.back().isEmpty() ? 0 : pages.back().last()->commentIdString.toInt() - 1;
        }
    }

    PoiCommentList firstPages(int count) const
    {
        PoiCommentList all;
        for (int page = 0; page < count; ++page)
            all += pages[page];
        return all;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void takePage(PoiAllCommentViewController &screen, const PoiCommentList &page, bool fresh)
{
    screen.pageFetcher().commentDataArray = page;
    screen.pageFinished(fresh);
}

void scrollToEnd(platform::ui::TableView *table)
{
    table->setContentOffset({0, std::max(0.0, table->contentSize().height() - table->height())});
}

// Goal: ratio <= 1.2.
void BM_ServerPage100VsPage1(benchmark::State &state)
{
    const Fixture &f = fixture();
    if (f.pages.size() != std::size_t(kPages) || f.pages.back().size() != GetPoiComment::kPageSize)
        state.SkipWithError("the server does not hold 2,000 comments on the POI");
    compareInTurn(
        state,
        [&] {
            for (int i = 0; i < kRequestsPerTurn; ++i)
                fetch(pageRequest(f.maxIds.back()));
        },
        [&] {
            for (int i = 0; i < kRequestsPerTurn; ++i)
                fetch(pageRequest(0));
        });
}

// Goals: ratio <= 1.15; page 100 and the same page again each under 50 ms.
void BM_ScreenTakesPage100VsPage1(benchmark::State &state)
{
    const Fixture &f = fixture();
    const PoiCommentList first99 = f.firstPages(kPages - 1);
    auto full = makeScreen();
    auto empty = makeScreen();
    double oursMs = 0, referenceMs = 0, repeatedMs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        takePage(*full, first99, true);
        scrollToEnd(full->tableView());
        empty->tableView()->setContentOffset({0, 0});
        // The avatars the rows asked for come in before the clock runs.
        QCoreApplication::processEvents();
        timer.start();
        takePage(*full, f.pages.back(), false);
        oursMs += timer.nsecsElapsed() / 1e6;
        timer.start();
        takePage(*empty, f.pages.front(), true);
        referenceMs += timer.nsecsElapsed() / 1e6;
        // A server that answers the same page again.
        timer.start();
        takePage(*full, f.pages.back(), false);
        repeatedMs += timer.nsecsElapsed() / 1e6;
    }
    if (full->poiCommentDataArray().size() != kComments)
        state.SkipWithError("the screen did not hold every comment once");
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = oursMs / iterations;
    state.counters["reference_ms"] = referenceMs / iterations;
    state.counters["repeated_ms"] = repeatedMs / iterations;
    state.counters["ratio"] = referenceMs > 0 ? oursMs / referenceMs : 0;
}

// Frames over the table, back and forth within [from, to].
void scrollFrames(platform::ui::TableView *table, double from, double to, QImage &canvas)
{
    double y = table->contentOffset().y();
    for (int frame = 0; frame < kFramesPerTurn; ++frame) {
        y += kFrameStep;
        if (y > to)
            y = from;
        table->setContentOffset({0, y});
        table->render(&canvas);
    }
}

// Goal: ratio <= 1.2.
void BM_ScrollFrame2000RowsVs20(benchmark::State &state)
{
    const Fixture &f = fixture();
    auto all = makeScreen();
    takePage(*all, f.firstPages(kPages), true);
    auto one = makeScreen();
    takePage(*one, f.pages.front(), true);
    platform::ui::TableView *allTable = all->tableView();
    platform::ui::TableView *oneTable = one->tableView();
    const double oneEnd = oneTable->contentSize().height() - oneTable->height();
    const double middle = allTable->contentSize().height() / 2;
    allTable->setContentOffset({0, middle});
    QImage canvas(allTable->size(), QImage::Format_ARGB32_Premultiplied);
    if (all->tableView()->numberOfRowsInSection(0) != kComments || oneEnd <= kFrameStep * 4)
        state.SkipWithError("the tables do not hold their rows");
    compareInTurn(
        state, [&] { scrollFrames(allTable, middle, middle + oneEnd, canvas); },
        [&] { scrollFrames(oneTable, 0, oneEnd, canvas); });
}

BENCHMARK(BM_ServerPage100VsPage1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
// Each iteration is short: a fixed count of them keeps the figure steady.
BENCHMARK(BM_ScreenTakesPage100VsPage1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(3);
BENCHMARK(BM_ScrollFrame2000RowsVs20)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenWidgets(argc, argv, [&argc, argv] {
        return runComparisons(
            argc, argv,
            {{"POI comments: server page 100 / page 1 (in turn)", "BM_ServerPage100VsPage1", nullptr, 1.2},
             {"POI comments: screen takes page 100 / page 1 (in turn)", "BM_ScreenTakesPage100VsPage1", nullptr, 1.15},
             {"POI comments: scroll frame over 2,000 rows / 20 (in turn)", "BM_ScrollFrame2000RowsVs20", nullptr, 1.2}},
            {{"POI comments: main-thread ms to take page 100 after 99", "BM_ScreenTakesPage100VsPage1", "ours_ms", 50},
             {"POI comments: main-thread ms to take page 100 again", "BM_ScreenTakesPage100VsPage1", "repeated_ms",
              50}});
    });
}
