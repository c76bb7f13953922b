// Cold start: from starting the process to its first painted window, the
// program (`tujian` against the local guide server, a stored catalogue of
// 5,000 guides in a fresh home each time, the file cache warm) against a bare
// Qt Widgets program showing one 768 x 1024 window (bench/reference), both
// started in turn within each repetition. Both tell their first paint through
// the program's TUJIAN_FIRST_PAINT hook. Also the program's resident memory
// with the home screen shown, once the start-up work it puts off is done.
// Both use the display of the environment (bench/run gives them a virtual one,
// a session bus and a keyring when there is none), else Qt's offscreen platform.

#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "core/VKGuideData.h"
#include "support/GuideCatalogue.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <optional>

namespace {

constexpr int kGuides = 5000;
constexpr int kLineWaitMs = 30000;

struct Start {
    double firstPaintMs = 0;
    double residentMiB = 0;
};

// The guide server and a home holding the stored catalogue, copied for each start.
struct Fixture {
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;

    Fixture()
    {
        VKGuideData catalogue;
        catalogue.mergeAnswer(VKGuide::parseFromeData(testsupport::catalogueAnswer(kGuides, server.baseUrl())));
        catalogue.saveDataToCache();
        // Warms the file cache for both programs.
        start(QStringLiteral(TUJIAN_BINARY));
        start(QStringLiteral(BARE_WINDOW_BINARY));
    }

    std::optional<Start> start(const QString &program) const
    {
        QTemporaryDir fresh;
        if (QProcess::execute(QStringLiteral("cp"), {"-a", home.path() + "/.", fresh.path()}) != 0)
            return std::nullopt;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TUJIAN_HOME", fresh.path());
        environment.insert("TUJIAN_SERVER", server.baseUrl());
        environment.insert("TUJIAN_PUSH_SOCKET", fresh.path() + "/push");
        environment.insert("TUJIAN_FIRST_PAINT", "1");
        if (!environment.contains("DISPLAY") && !environment.contains("QT_QPA_PLATFORM"))
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (geteuid() == 0)
            environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");

        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, {});
        std::optional<Start> start;
        if (waitForLine(process, "first paint")) {
            const double firstPaintMs = double(timer.nsecsElapsed()) / 1e6;
            if (waitForLine(process, "started"))
                start = Start{firstPaintMs, residentMiB(process.processId())};
        }
        process.kill();
        process.waitForFinished();
        return start;
    }

    static bool waitForLine(QProcess &process, const QByteArray &line)
    {
        for (;;) {
            while (process.canReadLine())
                if (process.readLine().trimmed() == line)
                    return true;
            if (!process.waitForReadyRead(kLineWaitMs))
                return false;
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Goal: ratio <= 2, resident memory <= 120 MiB.
void BM_ColdStartVsBareWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    double oursMs = 0, referenceMs = 0, resident = 0, referenceResident = 0;
    for (auto _ : state) {
        const auto ours = f.start(QStringLiteral(TUJIAN_BINARY));
        const auto reference = f.start(QStringLiteral(BARE_WINDOW_BINARY));
        if (!ours || !reference) {
            state.SkipWithError("a program did not tell its first paint");
            return;
        }
        state.SetIterationTime(ours->firstPaintMs / 1000);
        oursMs += ours->firstPaintMs;
        referenceMs += reference->firstPaintMs;
        resident = std::max(resident, ours->residentMiB);
        referenceResident = std::max(referenceResident, reference->residentMiB);
    }
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = oursMs / iterations;
    state.counters["reference_ms"] = referenceMs / iterations;
    state.counters["ratio"] = referenceMs > 0 ? oursMs / referenceMs : 0;
    state.counters["resident_mib"] = resident;
    state.counters["reference_resident_mib"] = referenceResident;
}

BENCHMARK(BM_ColdStartVsBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runComparisons(argc, argv, {{"cold start / bare window", "BM_ColdStartVsBareWindow", nullptr, 2}},
                          {{"cold start resident memory (MiB)", "BM_ColdStartVsBareWindow", "resident_mib", 120}});
}
