#include "platform/net/AnswerQueue.h"

#include "platform/foundation/Queues.h"

#include <malloc.h>

#include <algorithm>
#include <utility>

namespace platform::net {

namespace {

int &count()
{
    static int pending = 0;
    return pending;
}

// Past this, what an answer came to (its text, its document, the values read
// from it) is let go in many pieces that the worker's heap would keep.
constexpr qsizetype kLargeAnswerBytes = 16 * 1024 * 1024;

// The size of the answer being read on the worker.
thread_local qsizetype readingBytes = 0;

} // namespace

void AnswerQueue::read(qsizetype answerBytes, Reading reading)
{
    ++count();
    worker().async([answerBytes, reading = std::move(reading)]() mutable {
        readingBytes = answerBytes;
        Outcome outcome = reading();
        answerBytes = readingBytes;
        // Taken out, not copied: the job, dropped here on the worker, keeps
        // nothing of the caller's.
        foundation::onMain(
            [answerBytes, outcome = std::move(outcome), reading = std::exchange(reading, nullptr)]() mutable {
                --count();
                if (outcome)
                    outcome();
                if (answerBytes <= kLargeAnswerBytes)
                    return;
                outcome = {};
                reading = {};
                // glibc keeps freed memory with the heap it came from, here the worker's, for that
                // thread's next use: a large answer's pages go back to the system instead.
                worker().async([] { malloc_trim(0); });
            });
    });
}

void AnswerQueue::cameTo(qsizetype bytes)
{
    readingBytes = std::max(readingBytes, bytes);
}

int AnswerQueue::pending()
{
    return count();
}

foundation::SerialQueue &AnswerQueue::worker()
{
    // Lives for the whole process, as answers may still be read at its end.
    static auto *queue = new foundation::SerialQueue("answer-reading", foundation::AtEnd::Drop);
    return *queue;
}

} // namespace platform::net
