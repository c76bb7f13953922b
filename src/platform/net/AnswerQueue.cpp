#include "platform/net/AnswerQueue.h"

#include "platform/foundation/Queues.h"

#include <utility>

namespace platform::net {

namespace {

foundation::SerialQueue &worker()
{
    // Lives for the whole process, as answers may still be read at its end.
    static auto *queue = new foundation::SerialQueue("answer-reading");
    return *queue;
}

int &count()
{
    static int pending = 0;
    return pending;
}

} // namespace

void AnswerQueue::read(Reading reading)
{
    ++count();
    worker().async([reading = std::move(reading)]() mutable {
        Outcome outcome = reading();
        // Taken out, not copied: the job, dropped here on the worker, keeps
        // nothing of the caller's.
        foundation::onMain([outcome = std::move(outcome), reading = std::exchange(reading, nullptr)] {
            --count();
            if (outcome)
                outcome();
        });
    });
}

int AnswerQueue::pending()
{
    return count();
}

} // namespace platform::net
