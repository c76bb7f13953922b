// The program's end while its answer worker inflates a catalogue of 256 MiB
// (the catalogue's bound) that the guide server sent as some 256 KB of gzip:
// `tujian` is started against the local guide server in a fresh home, and once
// the inflation is under way (its resident memory has grown by 64 MiB) it gets
// SIGTERM, as from a desktop session's end. Timed: from the signal until the
// process is gone. A run counts only when the program ended with status 0 and
// logged that the inflation stopped. Uses the display of the environment (see
// cold_start), else Qt's offscreen platform.

#include "RatioReporter.h"
#include "support/CatalogueInflation.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

namespace {

constexpr qint64 kInflatedBytes = 256 * 1024 * 1024;
constexpr int kEndWaitMs = 120000;

void start(QProcess &program, const testsupport::TempHome &home, const testsupport::LocalGuideServer &server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUJIAN_SERVER", server.baseUrl());
    environment.insert("TUJIAN_PUSH_SOCKET", home.path() + "/push");
    environment.insert("QT_LOGGING_RULES", "tujian.net.debug=true");
    if (!environment.contains("DISPLAY") && !environment.contains("QT_QPA_PLATFORM"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(home.path() + "/program.log");
    program.start(QStringLiteral(TUJIAN_BINARY), {});
}

void BM_CloseDuringInflation(benchmark::State &state)
{
    const QByteArray catalogue = testsupport::paddedCatalogue(kInflatedBytes);
    for (auto _ : state) {
        // Each start has a server of its own, whose log shows when it sent the catalogue.
        testsupport::TempHome home;
        testsupport::LocalGuideServer server;
        server.setAnswer(QStringLiteral("/api/guide/get_all"), 200, catalogue);
        QProcess program;
        start(program, home, server);
        if (!testsupport::waitUntilInflating(program, server)) {
            state.SkipWithError("the program did not inflate the catalogue");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool gone = program.waitForFinished(kEndWaitMs);
        const double goneMs = double(clock.nsecsElapsed()) / 1e6;
        if (!gone || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            state.SkipWithError("the program did not end normally");
            return;
        }
        if (!testsupport::readFile(home.path() + "/program.log").contains("inflating an answer stopped at")) {
            state.SkipWithError("the close did not come during the inflation");
            return;
        }
        state.SetIterationTime(goneMs / 1000);
        state.counters["gone_ms"] = goneMs;
    }
}

BENCHMARK(BM_CloseDuringInflation)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static_assert(kInflatedBytes == 256 * 1024 * 1024, "the summary's label names the size");
    return runComparisons(argc, argv, {},
                          {{"a close during a 256 MiB inflation, time until the process is gone (ms)",
                            "BM_CloseDuringInflation", "gone_ms", 500}});
}
