#pragma once

#include "platform/foundation/Queues.h"

#include <atomic>

namespace testsupport {

// Counts, in offMain, the copies of a closure's captures that die off the
// main thread: captured through a shared_ptr, it dies with the last copy.
struct DeathWatch {
    explicit DeathWatch(std::atomic<int> *offMain)
        : offMain(offMain)
    {
    }
    DeathWatch(const DeathWatch &) = delete;
    DeathWatch &operator=(const DeathWatch &) = delete;
    ~DeathWatch()
    {
        if (offMain && !platform::foundation::isMainThread())
            ++*offMain;
    }
    std::atomic<int> *offMain;
};

} // namespace testsupport
