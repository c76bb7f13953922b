#include "platform/foundation/Queues.h"
#include "platform/foundation/Clock.h"

#include "support/DeathWatch.h"
#include "support/EventLoopWait.h"
#include "support/HangGuard.h"
#include "support/JobGate.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

using namespace platform::foundation;
using testsupport::DeathWatch;

TEST(SerialQueue, RunsJobsInOrderAndDrains)
{
    SerialQueue queue("test", AtEnd::Drop);
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i)
        queue.async([&seen, i] { seen.push_back(i); });
    queue.drain();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST(SerialQueue, SyncFromWorkerRunsInline)
{
    SerialQueue queue("test", AtEnd::Drop);
    bool inner = false;
    queue.sync([&] { queue.sync([&] { inner = queue.isCurrent(); }); });
    EXPECT_TRUE(inner);
}

// A queue ended while its worker is held mid-job: the job under way finishes
// before end returns, the worker is joined, and those queued and asked for
// later are run or dropped as the queue's kind says; what is dropped is let
// go on the thread that ends the queue.
TEST(SerialQueue, EndFinishesTheJobUnderWayThenRunsOrDropsTheRest)
{
    for (const AtEnd atEnd : {AtEnd::Drop, AtEnd::Finish}) {
        SCOPED_TRACE(atEnd == AtEnd::Drop ? "drop" : "finish");
        SerialQueue queue("ending", atEnd);
        testsupport::JobGate gate;
        std::atomic<bool> underWayDone = false;
        queue.async([&, hold = gate.holder()] {
            hold();
            underWayDone = true;
        });
        std::atomic<int> queuedRuns = 0;
        std::atomic<int> offMain = 0;
        std::atomic<int> ranOffMain = 0;
        for (int i = 0; i < 3; ++i)
            queue.async([&, watch = std::make_shared<testsupport::DeathWatch>(&offMain)] {
                ++queuedRuns;
                ranOffMain += isMainThread() ? 0 : 1;
            });
        ASSERT_TRUE(gate.waitUntilHeld());
        gate.openWhen([&queue] { return queue.hasEnded(); });
        {
            testsupport::HangGuard guard("ending a queue", std::chrono::seconds(60));
            queue.end();
        }
        EXPECT_TRUE(gate.finishOpening()) << "opened once the end began";
        EXPECT_TRUE(underWayDone);
        EXPECT_FALSE(queue.isCurrent());
        bool laterRan = false;
        queue.async([&laterRan] { laterRan = isMainThread(); });
        bool waitedRan = false;
        queue.sync([&waitedRan] { waitedRan = true; });
        if (atEnd == AtEnd::Drop) {
            EXPECT_EQ(queuedRuns, 0);
            EXPECT_EQ(offMain, 0) << "a dropped job was let go on the worker";
            EXPECT_FALSE(laterRan);
            EXPECT_FALSE(waitedRan);
        } else {
            EXPECT_EQ(queuedRuns, 3);
            EXPECT_EQ(ranOffMain, 3);
            EXPECT_TRUE(laterRan) << "a write asked for after the end runs on the caller's thread";
            EXPECT_TRUE(waitedRan);
        }
        queue.drain(); // an ended queue is idle
    }
}

// A finished job is let go before the worker takes its lock again: a
// capture whose destructor queues more work does not hold the worker up.
TEST(SerialQueue, AJobsCaptureMayQueueWorkAsItGoes)
{
    SerialQueue queue("requeue", AtEnd::Drop);
    std::promise<void> secondRan;
    struct QueuesOnDestruction {
        SerialQueue *queue;
        std::promise<void> *ran;
        ~QueuesOnDestruction()
        {
            queue->async([ran = ran] { ran->set_value(); });
        }
    };
    queue.async([capture = std::make_shared<QueuesOnDestruction>(&queue, &secondRan)] {});
    testsupport::HangGuard guard("a job queued from a capture's destructor", std::chrono::seconds(60));
    secondRan.get_future().wait();
}

TEST(Queues, OnMainWithDeadContextIsDropped)
{
    std::atomic<int> runs = 0;
    auto *context = new QObject;
    onMain(context, [&] { ++runs; });
    delete context;
    onMain([&] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(Queues, WhatOnMainCarriesIsRunAndDestroyedOnTheMainThread)
{
    // Posted from a worker while the main thread takes them as fast as it
    // can: the race in which the worker could drop the last copy.
    constexpr int kPosts = 2000;
    std::atomic<int> offMain = 0;
    std::atomic<int> ranOffMain = 0;
    std::atomic<int> ran = 0;
    SerialQueue worker("posting", AtEnd::Drop);
    worker.async([&] {
        for (int i = 0; i < kPosts; ++i) {
            onMain([watch = std::make_shared<DeathWatch>(&offMain), &ran, &ranOffMain] {
                if (!isMainThread())
                    ++ranOffMain;
                ++ran;
            });
        }
    });
    EXPECT_TRUE(testsupport::waitFor([&] { return ran == kPosts; })) << ran << " of " << kPosts << " ran";
    worker.drain();
    EXPECT_EQ(ranOffMain, 0);
    EXPECT_EQ(offMain, 0);
}

TEST(Clock, ManualTimeFiresTimersInDueOrderAndCancels)
{
    Clock::useManual(1000);
    std::vector<int> fired;
    after(2000, nullptr, [&] { fired.push_back(2); });
    after(1000, nullptr, [&] { fired.push_back(1); });
    auto cancelled = after(1500, nullptr, [&] { fired.push_back(99); });
    cancelled.cancel();
    Clock::advance(1999);
    EXPECT_EQ(fired, std::vector<int>({1}));
    EXPECT_EQ(Clock::nowMs(), 2999);
    Clock::advance(1);
    EXPECT_EQ(fired, std::vector<int>({1, 2}));
}

TEST(Clock, TimerBoundToContextDiesWithIt)
{
    Clock::useManual(0);
    bool fired = false;
    auto *context = new QObject;
    after(10, context, [&] { fired = true; });
    delete context;
    Clock::advance(10);
    EXPECT_FALSE(fired);
}
