#include "platform/foundation/Queues.h"
#include "platform/foundation/Clock.h"

#include "support/DeathWatch.h"
#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace platform::foundation;
using testsupport::DeathWatch;

TEST(SerialQueue, RunsJobsInOrderAndDrains)
{
    SerialQueue queue("test");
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
    SerialQueue queue("test");
    bool inner = false;
    queue.sync([&] { queue.sync([&] { inner = queue.isCurrent(); }); });
    EXPECT_TRUE(inner);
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
    SerialQueue worker("posting");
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
