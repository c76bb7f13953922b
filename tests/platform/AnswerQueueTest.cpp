#include "platform/net/AnswerQueue.h"
#include "platform/foundation/Queues.h"

#include "support/DeathWatch.h"
#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using platform::foundation::isMainThread;
using platform::net::AnswerQueue;
using testsupport::DeathWatch;

// Read on the worker while the main thread takes the outcomes as fast as it
// can: whichever finishes first, what the caller handed over (the reading and
// what it came to) is run and let go on the main thread, with or without an
// outcome to run.
TEST(AnswerQueue, WhatAReadingHoldsIsRunAndLetGoOnTheMainThread)
{
    constexpr int kAnswers = 2000;
    std::atomic<int> offMain = 0;
    std::atomic<int> readOnMain = 0;
    int outcomes = 0;
    int outcomesOffMain = 0;
    for (int i = 0; i < kAnswers; ++i) {
        AnswerQueue::read(0,
                          [held = std::make_shared<DeathWatch>(&offMain), i, &offMain, &readOnMain, &outcomes,
                           &outcomesOffMain]() -> AnswerQueue::Outcome {
                              if (isMainThread())
                                  ++readOnMain;
                              if (i % 2)
                                  return {};
                              return [comesTo = std::make_shared<DeathWatch>(&offMain), &outcomes, &outcomesOffMain] {
                                  outcomesOffMain += isMainThread() ? 0 : 1;
                                  ++outcomes;
                              };
                          });
    }
    EXPECT_TRUE(testsupport::waitFor([] { return AnswerQueue::pending() == 0; }))
        << AnswerQueue::pending() << " of " << kAnswers << " answers still pending";
    EXPECT_EQ(readOnMain, 0);
    EXPECT_EQ(outcomes, kAnswers / 2);
    EXPECT_EQ(outcomesOffMain, 0);
    EXPECT_EQ(offMain, 0);
}
