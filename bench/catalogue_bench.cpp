// The guide catalogue with 5,000 guides, each timed in turn with a reference
// on the same data:
//   refresh as the newest list asks for it, from the local guide server
//   (fetch, parse, merge, sort, archive)  vs  fetching the same answer and
//   QJsonDocument::fromJson of it
//   loading "VKguide_all"                 vs  reading the file and plist_from_bin
// and, on its own, the longest main-thread stall while a refresh is taken in
// and archived (the archive is written off the main thread, so that is waited
// for too); and, for a catalogue of 50,000 guides, that stall and the peak
// growth of resident memory against the answer's size.
// Both fetches go through HttpClient with the program's own answer bounds, so
// a refresh those bounds refuse stops the benchmark with an error.

#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "StallWatch.h"
#include "WaitUntil.h"
#include "core/DataManager.h"
#include "core/VKGuideData.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Queues.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "support/GuideCatalogue.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <plist/plist.h>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr int kGuides = 5000;
constexpr int kLargeCatalogue = 50000;

struct Fixture;
bool refreshNewest(Fixture &f);

struct Fixture {
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    std::unique_ptr<VKGuideData> catalogue;
    QString archivePath;
    // The first refresh, which writes the archive.
    bool refreshed = false;

    Fixture()
    {
        platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
        server.setAnswer(QStringLiteral("/api/guide/get_all"), 200,
                         testsupport::catalogueAnswer(kGuides, server.baseUrl()));
        catalogue = std::make_unique<VKGuideData>();
        archivePath = platform::foundation::Folders::applicationSupport() + QStringLiteral("/VKguide_all");
        refreshed = refreshNewest(*this);
        DataManager::sharedManager().waitForWrites();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The catalogue asked for its newest guides, as the home screen does: the
// whole catalogue comes back and replaces every guide. False when the
// refresh did not bring it.
bool refreshNewest(VKGuideData &catalogue, int guides)
{
    std::optional<bool> changed;
    catalogue.getNewestGuidesListWithSuccessBlock([&changed](const VKGuideList &, bool c) { changed = c; });
    return waitUntil("the catalogue's refresh", [&changed] { return changed.has_value(); }) && *changed
           && catalogue.getGuidesListByKey({}).size() == guides;
}

bool refreshNewest(Fixture &f)
{
    return refreshNewest(*f.catalogue, kGuides);
}

// Runs the event loop until the archives asked for so far are written.
bool waitForArchive()
{
    // Shared with a waiter that may outlive a wait given up; set before the
    // wake-up is posted, so that the loop sees it when it wakes.
    auto written = std::make_shared<std::atomic<bool>>(false);
    std::thread([written] {
        DataManager::sharedManager().waitForWrites();
        *written = true;
        platform::foundation::onMain([] {}); // wakes the loop
    }).detach();
    return waitUntil("the catalogue's archive to be written", [&written] { return written->load(); });
}

// The same answer through the same client, read by Qt's parser.
bool fetchAndParse(Fixture &f)
{
    std::optional<bool> parsed;
    QObject context;
    platform::net::HttpClient::send(
        platform::net::HttpRequest::get(QUrl(f.server.baseUrl() + QStringLiteral("/api/guide/get_all"))), &context,
        {[&parsed](const platform::net::HttpResponse &response) {
             parsed = QJsonDocument::fromJson(response.body).isObject();
         },
         [&parsed](const platform::net::TransportError &) { parsed = false; }});
    return waitUntil("the catalogue's answer", [&parsed] { return parsed.has_value(); }) && *parsed;
}

// Stops the benchmark with why when a run did not do its work.
void skipUnless(benchmark::State &state, bool done, const char *why)
{
    if (!done)
        state.SkipWithError(why);
}

// Goal: ratio <= 2.7 (simdjson reads the answer; Qt's parser is the reference).
void BM_RefreshVsJsonParse(benchmark::State &state)
{
    Fixture &f = fixture();
    const char *const refreshFailed = "the catalogue's refresh failed";
    skipUnless(state, f.refreshed, refreshFailed);
    if (!f.refreshed)
        return;
    compareInTurn(
        state, [&f, &state, refreshFailed] { skipUnless(state, refreshNewest(f) && waitForArchive(), refreshFailed); },
        [&f, &state] { skipUnless(state, fetchAndParse(f), "the catalogue's answer did not come whole"); });
}

// Goal: ratio <= 2.
void BM_LoadVsPlistRead(benchmark::State &state)
{
    Fixture &f = fixture();
    compareInTurn(
        state,
        [&f, &state] {
            f.catalogue->loadDataFromCatche();
            if (f.catalogue->getGuidesListByKey({}).size() != kGuides)
                state.SkipWithError("the archive did not read back");
        },
        [&f, &state] {
            QFile file(f.archivePath);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("no archive");
            const QByteArray bytes = file.readAll();
            plist_t root = nullptr;
            plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
            benchmark::DoNotOptimize(root);
            plist_free(root);
        });
}

// Goal: <= 100 ms, the longest the main thread may stall on anything from outside.
void BM_RefreshStall(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        StallWatch watch;
        if (!refreshNewest(f) || !waitForArchive()) {
            state.SkipWithError("the catalogue's refresh failed");
            break;
        }
        state.counters["longest_stall_ms"] = double(watch.longestMs());
    }
}

// What one refresh of the large catalogue cost: the longest main-thread stall
// and the peak growth of resident memory over the answer's size.
std::optional<std::pair<double, double>> largeRefresh(VKGuideData &catalogue, qsizetype answerBytes)
{
    // Memory freed by an earlier run goes back first, so that the growth is not
    // hidden in it.
    malloc_trim(0);
    resetPeakResident();
    const double before = residentMiB();
    StallWatch watch;
    if (!refreshNewest(catalogue, kLargeCatalogue) || !waitForArchive())
        return std::nullopt;
    const double growth = (peakResidentMiB() - before) * 1024 * 1024 / double(answerBytes);
    return std::pair(double(watch.longestMs()), growth);
}

// Goal: <= 100 ms stall and a peak growth of <= 4 times the answer, for a
// refresh into an empty catalogue and one that replaces all of it. Through
// the real client and transport, as the home screen asks.
void BM_LargeRefresh(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = QStringLiteral("/api/guide/get_all");
    const QByteArray answer = testsupport::catalogueAnswer(kLargeCatalogue, f.server.baseUrl());
    f.server.setAnswer(path, 200, answer);
    for (auto _ : state) {
        // Its own archive, and a catalogue that starts empty.
        testsupport::TempHome home;
        VKGuideData catalogue;
        double stall = 0, growth = 0;
        for (int run = 0; run < 2; ++run) {
            const auto cost = largeRefresh(catalogue, answer.size());
            if (!cost) {
                state.SkipWithError("the large catalogue's refresh failed");
                break;
            }
            stall = std::max(stall, cost->first);
            growth = std::max(growth, cost->second);
        }
        state.counters["longest_stall_ms"] = stall;
        state.counters["peak_growth_per_answer"] = growth;
        state.counters["answer_mib"] = double(answer.size()) / (1024 * 1024);
    }
    f.server.setAnswer(path, 200, testsupport::catalogueAnswer(kGuides, f.server.baseUrl()));
}

BENCHMARK(BM_RefreshVsJsonParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_LoadVsPlistRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_RefreshStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_LargeRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static_assert(kGuides == 5000 && kLargeCatalogue == 50000, "the summary's labels name the counts");
    return runComparisons(argc, argv,
                          {{"catalogue refresh / JSON parse (in turn)", "BM_RefreshVsJsonParse", nullptr, 3},
                           {"catalogue load / plist read (in turn)", "BM_LoadVsPlistRead", nullptr, 2}},
                          {{"catalogue refresh of 5000 guides, longest main-thread stall (ms)", "BM_RefreshStall",
                            "longest_stall_ms", 100},
                           {"catalogue refresh of 50000 guides, longest main-thread stall (ms)", "BM_LargeRefresh",
                            "longest_stall_ms", 100},
                           {"catalogue refresh of 50000 guides, peak memory growth / answer size", "BM_LargeRefresh",
                            "peak_growth_per_answer", 4}});
}
