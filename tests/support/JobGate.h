#pragma once

#include <functional>
#include <future>

namespace testsupport {

// Holds a worker mid-job until it opens, which it does once a condition
// holds (the end having reached the worker's queue, say): so what the end
// does with the jobs behind it is seen whatever the machine's pace.
class JobGate {
public:
    JobGate() = default;
    ~JobGate();
    JobGate(const JobGate &) = delete;
    JobGate &operator=(const JobGate &) = delete;

    // The job that holds its worker; run it once.
    std::function<void()> holder();
    // False when no worker took the job by the hang deadline.
    bool waitUntilHeld();
    // Opens, from a thread of its own, once opensNow holds; at the hang
    // deadline all the same, so that nothing waits for ever.
    void openWhen(std::function<bool()> opensNow);
    // Waits until it has opened: true when on its condition.
    bool finishOpening();

private:
    std::promise<void> held_;
    std::promise<void> opened_;
    std::future<bool> onCondition_;
};

} // namespace testsupport
