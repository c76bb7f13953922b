// Server texts of a megabyte where the screens show them, offscreen: for each,
// the longest the main thread went without turning its event loop (a 5 ms
// timer's longest gap) while the text is taken in and first painted, and the
// slowest of 60 scroll frames (16 points each, painted) over its row (the POI
// panels after a short one has opened, which loads what every first panel loads):
// - the POI panel with a 1 MB introduction, over the local guide server;
// - the POI panel with a 1 MB comment in its preview, likewise;
// - the POI panel with tips of 2,000 short lines, and the peak of its resident growth;
// - the POI panel with an introduction of 4,000 units of joined emoji:
//   family sequences, or flags;
// - the all-comments screen taking a page with a 1 MB comment and a 1 MB own comment;
// - the guide detail panel's brief row with a 1 MB brief.
// And the time the POI panel's cleaning takes over 1 MB of unclosed "<".

#include "OffscreenWidgets.h"
#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "StallWatch.h"
#include "core/VKGuide.h"
#include "library/GuideBriefCell.h"
#include "platform/foundation/Clock.h"
#include "platform/net/Reachability.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "poi/GetPoiComment.h"
#include "poi/PoiAllCommentViewController.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/PoiRichText.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr qsizetype kMegabyte = 1 << 20;
constexpr int kFrames = 60;
constexpr double kFrameStep = 16;

// Sentences of Chinese and Latin text, a megabyte of them.
QString megabyteText()
{
    const QString sentence = QStringLiteral("塞纳河畔的清晨，老城的石板路和街角的面包店。The river at dawn. ");
    return sentence.repeated(int(kMegabyte / sentence.size()));
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The slowest frame scrolling the table down from the row's top, each painted.
double slowestFrame(platform::ui::TableView *table, const platform::ui::IndexPath &row)
{
    QImage canvas(table->size(), QImage::Format_ARGB32_Premultiplied);
    double y = table->rectForRowAtIndexPath(row).top();
    double slowest = 0;
    for (int frame = 0; frame < kFrames; ++frame, y += kFrameStep) {
        QElapsedTimer clock;
        clock.start();
        table->setContentOffset({0, y});
        table->render(&canvas);
        slowest = std::max(slowest, msSince(clock));
    }
    return slowest;
}

// The longest stall while show runs and the event loop turns until shown says so.
double longestStall(const std::function<void()> &show, const std::function<bool()> &shown)
{
    StallWatch watch;
    show();
    if (!QTest::qWaitFor(shown, 30000))
        qFatal("long_texts: the text was not shown");
    QCoreApplication::processEvents();
    return double(watch.longestMs());
}

// A POI panel over the window, its detail answer the given members.
class PoiPanel {
public:
    explicit PoiPanel(const QByteArray &members)
    {
        platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
        // Too long for a canned answer: served as a file, by a redirect within the server.
        testsupport::writeFile(server_.contentDir() + "/files/bench/poi.json",
                               R"({"status":1,"data":{"poiDetail":{"id":900,"chinesename":"站点",)" + members + "}}}");
        server_.setRedirect(QStringLiteral("/api/poi/get_info_with_comment"), 302,
                            server_.baseUrl() + "/files/bench/poi.json");
        window_.makeKeyAndVisible();
    }
    ~PoiPanel()
    {
        platform::ui::PanelStack::shared().closeAll();
        platform::net::Reachability::setOverride(std::nullopt);
    }
    // The longest stall from the request to the filled panel's first paint.
    double open()
    {
        return longestStall(
            [this] {
                panel_ = new PoiDetaileViewController(std::nullopt);
                panel_->loadPoiData(900);
                QWidget *backdrop = window_.addDimView(PoiDetaileViewController::kReaderBackdropTag, 0);
                panel_->setBackView(backdrop);
                platform::ui::PanelStack::shared().push(panel_, 0, backdrop);
            },
            [this] {
                if (!panel_->isFilled())
                    return false;
                window_.grab();
                return true;
            });
    }
    platform::ui::TableView *table() const
    {
        return panel_->view()->findChild<platform::ui::TableView *>(QStringLiteral("poiTable"));
    }

private:
    testsupport::TempHome home_;
    testsupport::LocalGuideServer server_;
    testsupport::ScopedSetting serverSetting_{"SERVER", server_.baseUrl().toUtf8()};
    platform::ui::Window window_;
    PoiDetaileViewController *panel_ = nullptr;
};

QByteArray jsonText(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// A text of about 4,000 UTF-16 units made of piece repeated.
QString repeatedTo4000Units(const QString &piece)
{
    return piece.repeated(4000 / int(piece.size()));
}

// The first panel of the process loads fonts, images and the network: a short
// one opens first, so that a stall is the long text's.
void warmUp()
{
    static bool warm = false;
    if (!std::exchange(warm, true))
        PoiPanel(R"("introduction":"短","comment_list":[{"id":1,"comment":"短评"}])").open();
}

// Opens the panel with the detail's members and scrolls over its first text row
// (sections: the header, then the row).
void openAndScrollPoiPanel(benchmark::State &state, const QByteArray &members)
{
    warmUp();
    for (auto _ : state) {
        const double before = residentMiB();
        resetPeakResident();
        PoiPanel panel(members);
        state.counters["stall_ms"] = panel.open();
        state.counters["frame_ms"] = slowestFrame(panel.table(), {1, 0});
        state.counters["peak_growth_mib"] = peakResidentMiB() - before;
    }
}

void BM_PoiIntroduction(benchmark::State &state)
{
    openAndScrollPoiPanel(state, R"("introduction":)" + jsonText(megabyteText()));
}

void openPoiPanelWithComment(benchmark::State &state, const QString &text)
{
    openAndScrollPoiPanel(state, R"("comment_list":[{"id":1,"star":8,"comment":)" + jsonText(text)
                                     + R"(,"user":{"username":"旅行者"}}])");
}

void BM_PoiComment(benchmark::State &state)
{
    openPoiPanelWithComment(state, megabyteText());
}

// A comment row caps no lines: only the text bound keeps its shaping short.
void BM_PoiEmojiComment(benchmark::State &state)
{
    const QString flags = QString::fromUtf8("🇨🇳🇫🇷🇯🇵");
    openPoiPanelWithComment(state, flags.repeated(int(kMegabyte / flags.size())));
}

void BM_PoiShortLines(benchmark::State &state)
{
    openAndScrollPoiPanel(state, R"("tips":)" + jsonText(repeatedTo4000Units(QStringLiteral("票\n"))));
}

void BM_PoiEmojiFamilies(benchmark::State &state)
{
    openAndScrollPoiPanel(state, R"("introduction":)"
                                     + jsonText(repeatedTo4000Units(QString::fromUtf8("👨‍👩‍👧‍👦"))));
}

void BM_PoiEmojiFlags(benchmark::State &state)
{
    openAndScrollPoiPanel(state, R"("introduction":)" + jsonText(repeatedTo4000Units(QString::fromUtf8("🇨🇳🇫🇷🇯🇵"))));
}

std::shared_ptr<GetPoiComment> comment(int id, const QString &text)
{
    auto record = std::make_shared<GetPoiComment>();
    record->commentIdString = id;
    record->userName = QStringLiteral("旅行者%1").arg(id);
    record->userComment = text;
    record->userCommentRate = 8;
    return record;
}

void BM_AllComments(benchmark::State &state)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    platform::foundation::Clock::useManual(0);
    const QString text = megabyteText();
    for (auto _ : state) {
        PoiAllCommentViewController screen;
        screen.setPoiId(101);
        screen.setAllCommentNumberStr(QStringLiteral("3"));
        screen.view()->setAttribute(Qt::WA_DontShowOnScreen);
        screen.view()->show();
        // The table comes with the first page asked for; the long page then stands in for it.
        screen.getPoiCommentDataIsFreshUserRate(true);
        if (!QTest::qWaitFor([&] { return !screen.isLoadingPage(); }, 20000))
            qFatal("long_texts: the first comment page did not come");
        GetPoiComment &page = screen.pageFetcher();
        page.commentDataArray = {comment(3, text), comment(2, QStringLiteral("短评")), comment(1, text)};
        page.userCommentDataArray = {comment(4, text)};
        state.counters["stall_ms"] = longestStall(
            [&] {
                screen.pageFinished(true);
                screen.view()->grab();
            },
            [] { return true; });
        // Rows: the headings, the own comment, the list.
        state.counters["frame_ms"] =
            std::max(slowestFrame(screen.tableView(), {0, 1}), slowestFrame(screen.tableView(), {0, 3}));
    }
}

// The detail panel's brief row in a table of the panel's size.
class BriefRow : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    std::shared_ptr<VKGuide> guide;

    int numberOfRowsInSection(platform::ui::TableView *, int) override { return guide ? 1 : 0; }
    double heightForRowAtIndexPath(platform::ui::TableView *, const platform::ui::IndexPath &) override
    {
        return GuideBriefCell::calculateCellHeightByGuide(guide);
    }
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                       const platform::ui::IndexPath &) override
    {
        auto *cell = static_cast<GuideBriefCell *>(table->dequeueReusableCellWithIdentifier(QStringLiteral("brief")));
        if (!cell)
            cell = new GuideBriefCell(QStringLiteral("brief"));
        cell->updateWithGuide(guide);
        return cell;
    }
};

void BM_GuideBrief(benchmark::State &state)
{
    for (auto _ : state) {
        BriefRow row;
        platform::ui::TableView table;
        table.setAttribute(Qt::WA_DontShowOnScreen);
        table.resize(668, 949);
        table.setDataSource(&row);
        table.setDelegate(&row);
        table.show();
        row.guide = std::make_shared<VKGuide>();
        row.guide->guideBriefInfo = megabyteText();
        state.counters["stall_ms"] = longestStall(
            [&] {
                table.reloadData();
                table.grab();
            },
            [] { return true; });
        state.counters["frame_ms"] = slowestFrame(&table, {0, 0});
    }
}

void BM_CleaningUnclosedTags(benchmark::State &state)
{
    const QString text(kMegabyte, u'<');
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(PoiRichText::panelText(text));
        state.counters["clean_ms"] = msSince(clock);
    }
}

BENCHMARK(BM_PoiIntroduction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PoiComment)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PoiShortLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PoiEmojiFamilies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PoiEmojiFlags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PoiEmojiComment)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_AllComments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_GuideBrief)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CleaningUnclosedTags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenWidgets(argc, argv, [&argc, argv] {
        return runComparisons(
            argc, argv, {},
            {{"POI panel, 1 MB introduction: longest stall while shown (ms)", "BM_PoiIntroduction", "stall_ms", 100},
             {"POI panel, 1 MB introduction: slowest scroll frame (ms)", "BM_PoiIntroduction", "frame_ms", 16},
             {"POI panel, 1 MB comment: longest stall while shown (ms)", "BM_PoiComment", "stall_ms", 100},
             {"POI panel, 1 MB comment: slowest scroll frame (ms)", "BM_PoiComment", "frame_ms", 16},
             {"POI panel, tips of 2,000 short lines: longest stall while shown (ms)", "BM_PoiShortLines", "stall_ms",
              100},
             {"POI panel, tips of 2,000 short lines: slowest scroll frame (ms)", "BM_PoiShortLines", "frame_ms", 16},
             {"POI panel, tips of 2,000 short lines: peak resident growth (MiB)", "BM_PoiShortLines", "peak_growth_mib",
              50},
             {"POI panel, joined family emoji: longest stall while shown (ms)", "BM_PoiEmojiFamilies", "stall_ms", 100},
             {"POI panel, joined family emoji: slowest scroll frame (ms)", "BM_PoiEmojiFamilies", "frame_ms", 16},
             {"POI panel, flag emoji: longest stall while shown (ms)", "BM_PoiEmojiFlags", "stall_ms", 100},
             {"POI panel, flag emoji: slowest scroll frame (ms)", "BM_PoiEmojiFlags", "frame_ms", 16},
             {"POI panel, 1 MB comment of flag emoji: longest stall while shown (ms)", "BM_PoiEmojiComment", "stall_ms",
              100},
             {"POI panel, 1 MB comment of flag emoji: slowest scroll frame (ms)", "BM_PoiEmojiComment", "frame_ms", 16},
             {"all comments, 1 MB comments and own comment: longest stall while shown (ms)", "BM_AllComments",
              "stall_ms", 100},
             {"all comments, 1 MB comments and own comment: slowest scroll frame (ms)", "BM_AllComments", "frame_ms",
              16},
             {"guide brief of 1 MB: longest stall while shown (ms)", "BM_GuideBrief", "stall_ms", 100},
             {"guide brief of 1 MB: slowest scroll frame (ms)", "BM_GuideBrief", "frame_ms", 16},
             {"POI cleaning of 1 MB of unclosed \"<\" (ms)", "BM_CleaningUnclosedTags", "clean_ms", 100}});
    });
}
