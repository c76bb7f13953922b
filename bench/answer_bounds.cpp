// What the bounds of answers held whole cost, on the program's own path:
// - an answer flooding past a bound of 64 MiB (HttpClient), ended by closing,
//   in chunks of 64 KiB and in chunks of 10,007 bytes: the time until it is
//   broken off and the bytes read past the bound by then (every read of this
//   process, framing included);
// - a place's detail (the API client's road) whose 204 KB of gzip expand to
//   200 MB: the peak memory growth until it fails with that road's error;
// - a catalogue of 50,000 guides answered with status 0, a failure: the peak
//   memory growth and the memory still held once the failure was reported and
//   the answers' worker is idle.

#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "core/VKAPIClient.h"
#include "platform/net/AnswerQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "support/EventLoopWait.h"
#include "support/GuideCatalogue.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/ShapedAnswerServer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QTest>

#include <benchmark/benchmark.h>

#include <optional>

#include <malloc.h>

namespace {

using testsupport::ShapedAnswerServer;

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kBound = 64 * kMiB;
constexpr int kAnswerWaitMs = 120000;
constexpr int kGuides = 50000;

// Bytes this process has read through read() so far: the network thread's
// reads of its sockets among them.
qint64 bytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

// Every answer past its bound is broken off with the bound's error, not the deadline's.
void BM_BreakOff(benchmark::State &state, ShapedAnswerServer::Shape shape, qsizetype piece)
{
    for (auto _ : state) {
        ShapedAnswerServer server(shape, QByteArray(piece, 'x'));
        platform::net::HttpRequest request = platform::net::HttpRequest::get(server.url());
        request.maxBodyBytes = kBound;
        request.deadlineMs = kAnswerWaitMs;
        std::optional<QNetworkReply::NetworkError> error;
        QObject context;
        const qint64 readBefore = bytesReadByProcess();
        QElapsedTimer clock;
        clock.start();
        platform::net::HttpClient::send(request, &context,
                                        {[&error](const auto &) { error = QNetworkReply::NoError; },
                                         [&error](const platform::net::TransportError &e) { error = e.code; }});
        if (!testsupport::waitFor([&error] { return error.has_value(); }, kAnswerWaitMs)
            || *error != QNetworkReply::UnknownContentError) {
            state.SkipWithError("the answer was not broken off by its bound");
            return;
        }
        state.counters["break_off_ms"] = double(clock.elapsed());
        state.counters["read_past_bound_mib"] = double(bytesReadByProcess() - readBefore - kBound) / kMiB;
    }
}

BENCHMARK_CAPTURE(BM_BreakOff, Closing, ShapedAnswerServer::Shape::Endless, 64 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_BreakOff, Chunks64KiB, ShapedAnswerServer::Shape::EndlessChunked, 64 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_BreakOff, Chunks10007, ShapedAnswerServer::Shape::EndlessChunked, 10007)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

// Runs the request through the API client and waits until its failure came
// and the answers' worker has nothing left.
template <typename Send>
bool failsThroughTheApiClient(Send send)
{
    bool failed = false, answered = false;
    QObject context;
    send([&answered](const QByteArray &, const auto &) { answered = true; },
         [&failed](const VKAPIError &) { failed = true; }, &context);
    return testsupport::waitFor([&] { return (failed || answered) && platform::net::AnswerQueue::pending() == 0; },
                                kAnswerWaitMs)
           && failed;
}

void BM_PlaceDetailOfAGzipBomb(benchmark::State &state)
{
    testsupport::TempHome home;
    const QByteArray introduction(200 * 1000 * 1000, 'a');
    ShapedAnswerServer server(ShapedAnswerServer::Shape::Gzipped,
                              R"({"status":1,"data":{"id":7,"introduce":")" + introduction + R"("}})");
    testsupport::ScopedSetting base("API_BASE", server.url().resolved(QUrl(QStringLiteral("/"))).toEncoded());
    platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
    for (auto _ : state) {
        const double before = residentMiB();
        resetPeakResident();
        if (!failsThroughTheApiClient([](auto success, auto failure, QObject *context) {
                VKAPIClient::sharedAPIClient().getPoiInfoWithComment(7, 5, std::move(success), std::move(failure),
                                                                     context);
            }))
            state.SkipWithError("the place's detail did not fail");
        state.counters["peak_growth_mib"] = peakResidentMiB() - before;
    }
}

BENCHMARK(BM_PlaceDetailOfAGzipBomb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_FailedCatalogue(benchmark::State &state)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting("SERVER", server.baseUrl().toUtf8());
    platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
    QByteArray answer = testsupport::catalogueAnswer(kGuides, server.baseUrl());
    answer.replace(answer.lastIndexOf(R"("status":1})"), 11, R"("status":0})");
    state.counters["answer_mib"] = double(answer.size()) / kMiB;
    server.setAnswer(QStringLiteral("/api/guide/get_all"), 200, answer);
    answer = QByteArray();
    const auto askCatalogue = [](auto success, auto failure, QObject *context) {
        VKAPIClient::sharedAPIClient().getAllGuideListWithCatoryId(0, false, 1, 0, std::move(success),
                                                                   std::move(failure), context);
    };
    for (auto _ : state) {
        // Counted from what this process holds, not from what earlier benchmarks left free.
        malloc_trim(0);
        const double before = residentMiB();
        resetPeakResident();
        if (!failsThroughTheApiClient(askCatalogue))
            state.SkipWithError("the catalogue did not fail");
        // Whatever a queue lets go of later has its time.
        QTest::qWait(1000);
        state.counters["peak_growth_mib"] = peakResidentMiB() - before;
        state.counters["held_after_mib"] = residentMiB() - before;
    }
}

BENCHMARK(BM_FailedCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static_assert(kBound == 64 * kMiB && kGuides == 50000, "the summary's labels name the bound and the count");
    return runComparisons(argc, argv, {},
                          {{"answer past a 64 MiB bound, ended by closing: read past the bound (MiB)",
                            "BM_BreakOff/Closing", "read_past_bound_mib", 1},
                           {"answer past a 64 MiB bound, 64 KiB chunks: read past the bound (MiB)",
                            "BM_BreakOff/Chunks64KiB", "read_past_bound_mib", 1},
                           {"answer past a 64 MiB bound, 10,007-byte chunks: read past the bound (MiB)",
                            "BM_BreakOff/Chunks10007", "read_past_bound_mib", 1},
                           {"answer past a 64 MiB bound, ended by closing: time to break it off (ms)",
                            "BM_BreakOff/Closing", "break_off_ms", 1000},
                           {"answer past a 64 MiB bound, 64 KiB chunks: time to break it off (ms)",
                            "BM_BreakOff/Chunks64KiB", "break_off_ms", 1000},
                           {"answer past a 64 MiB bound, 10,007-byte chunks: time to break it off (ms)",
                            "BM_BreakOff/Chunks10007", "break_off_ms", 1000},
                           {"place detail, 204 KB of gzip expanding to 200 MB: peak memory growth (MiB)",
                            "BM_PlaceDetailOfAGzipBomb", "peak_growth_mib", 100},
                           {"catalogue of 50000 guides with status 0: memory still held after (MiB)",
                            "BM_FailedCatalogue", "held_after_mib", 50}});
}
