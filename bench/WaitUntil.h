#pragma once

// How the benchmarks wait for the program. The event loop runs as the
// program's does, waking for every event (no pause that would count in a
// timing), and looks again every few milliseconds: a worker's wake-up taken
// before what it announces holds is then no hang. Each wait gives up at its
// deadline, event or not, and says what it waited for.

#include "support/EventLoopWait.h"

#include <QtGlobal>

#include <cstdio>
#include <functional>

// Wide: it only tells a hang from slow work on a busy machine.
constexpr int kBenchWaitMs = 120000;

// False, saying on stderr what was waited for, when done() does not hold by the deadline.
inline bool waitUntil(const char *what, const std::function<bool()> &done, int deadlineMs = kBenchWaitMs)
{
    if (testsupport::waitFor(done, deadlineMs))
        return true;
    std::fprintf(stderr, "gave up after %d ms waiting for %s\n", deadlineMs, what);
    std::fflush(stderr);
    return false;
}

// The same for a wait the benchmark cannot go on without: the run ends there.
inline void waitOrEnd(const char *what, const std::function<bool()> &done, int deadlineMs = kBenchWaitMs)
{
    if (!waitUntil(what, done, deadlineMs))
        qFatal("the benchmark cannot go on without %s", what);
}
