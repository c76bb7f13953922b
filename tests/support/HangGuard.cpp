/*
 * Fails a test run that hangs: each guard starts a watcher thread that waits on a condition
 * variable until the guard's destructor sets done_, or until the deadline passes. If the deadline
 * passes first, the watcher prints a gtest-style failure line naming the test and ends the
 * process.
 */
#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

std::string currentTest()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + '.' + test->name() : std::string("(no test)");
}

} // namespace

HangGuard::HangGuard(std::string what, std::chrono::milliseconds deadline)
{
    // The test name is taken here on the test's own thread, since gtest's current test may have
    // changed by the time the watcher prints.
    watcher_ = std::thread([this, what = std::move(what), deadline, test = currentTest()] {
        std::unique_lock lock(mutex_);
        // The predicate also covers the destructor setting done_ before the watcher first locks
        // the mutex, and any spurious wake-up.
        if (ended_.wait_for(lock, deadline, [this] { return done_; }))
            return;
        // The hung thread cannot be failed from here, nor left behind: the run ends.
        std::fprintf(stderr, "[  FAILED  ] %s: %s hung, not done after %lld ms\n", test.c_str(), what.c_str(),
                     static_cast<long long>(deadline.count()));
        std::fflush(stderr);
        // _Exit ends the process at once, running no destructors or atexit handlers.
        std::_Exit(EXIT_FAILURE);
    });
}

HangGuard::~HangGuard()
{
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    ended_.notify_all();
    // Joining before the members go ensures the watcher no longer touches mutex_ or ended_.
    watcher_.join();
}

} // namespace testsupport
