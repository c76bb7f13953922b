/*
 * Holds a worker in the holder job until a condition holds. The job marks held_ and then blocks on
 * opened_. openWhen polls the condition every millisecond on an async thread until it holds or the
 * hang deadline passes, then sets opened_. finishOpening waits for that thread and returns the
 * condition's last value.
 */
#include "support/JobGate.h"

#include "support/HangDeadline.h"

#include <QDeadlineTimer>

#include <thread>

namespace testsupport {

JobGate::~JobGate()
{
    // Waits for the polling thread, which uses opened_, before the promises are destroyed.
    finishOpening();
}

std::function<void()> JobGate::holder()
{
    // opened_'s future can be taken only once, so a second holder() call throws std::future_error.
    return [this, opened = opened_.get_future().share()] {
        held_.set_value();
        opened.wait();
    };
}

bool JobGate::waitUntilHeld()
{
    return held_.get_future().wait_for(std::chrono::milliseconds(kHangDeadlineMs)) == std::future_status::ready;
}

void JobGate::openWhen(std::function<bool()> opensNow)
{
    onCondition_ = std::async(std::launch::async, [this, opensNow = std::move(opensNow)] {
        const QDeadlineTimer deadline(kHangDeadlineMs);
        bool holds = opensNow();
        for (; !holds && !deadline.hasExpired(); holds = opensNow())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        opened_.set_value();
        return holds;
    });
}

bool JobGate::finishOpening()
{
    return onCondition_.valid() && onCondition_.get();
}

} // namespace testsupport
