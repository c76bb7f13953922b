#pragma once

#include "support/HangDeadline.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Ends the test run, saying which test and what hung, when the guarded piece
// of a test has not ended within the deadline: a hang would otherwise hold the
// suite up until its time-out and say nothing. The deadline is wide; it only
// tells a hang from slow work and is no speed goal.
class HangGuard {
public:
    static constexpr std::chrono::milliseconds kDeadline{kHangDeadlineMs};

    explicit HangGuard(std::string what, std::chrono::milliseconds deadline = kDeadline);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};

} // namespace testsupport
