#include "support/ThreadAffinityWarnings.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

using testsupport::ThreadAffinityWarnings;

namespace {

void onAWorker(const std::function<void()> &work)
{
    std::thread worker(work);
    worker.join();
}

// A thread of the C++ library has no event dispatcher: Qt did not start it.
void startATimerOnAThreadQtDidNotStart()
{
    onAWorker([] { QTimer().start(1000); });
}

} // namespace

// Each of the faults this Qt warns of, made for real on a worker, fails the
// test that made it.
TEST(ThreadAffinityWarnings, FailTheTestThatPrintedThem)
{
    QObject mainObject;
    QTimer mainTimer;
    const struct {
        const char *what;
        std::function<void()> fault;
    } cases[] = {
        {"a child for a parent of another thread", [&] { onAWorker([&] { delete new QObject(&mainObject); }); }},
        {"a timer started from another thread", [&] { onAWorker([&] { mainTimer.start(1000); }); }},
        {"a timer on a thread Qt did not start", startATimerOnAThreadQtDidNotStart},
        {"an object moved from a thread not its own",
         [&] { onAWorker([&] { mainObject.moveToThread(QThread::currentThread()); }); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(c.fault(), "used from another thread");
    }
}

// Once the run's result is in, a warning (from a static object's destructor
// or a thread still running, say) can fail no test: it ends the process with a
// failure status instead, whatever it warns of.
TEST(ThreadAffinityWarningsDeathTest, OneAfterTheRunEndsTheProcessWithAFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ThreadAffinityWarnings::runEnded();
            startATimerOnAThreadQtDidNotStart();
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "after the last test, Qt warned .*threads started with QThread");
    // As Qt's network thread warned when it outlived the application.
    EXPECT_EXIT(
        {
            ThreadAffinityWarnings::runEnded();
            const QObject sender;
            QObject::connect(&sender, &QObject::destroyed, static_cast<QObject *>(nullptr), [] {});
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "after the last test, a warning was printed: .*invalid nullptr");
}
