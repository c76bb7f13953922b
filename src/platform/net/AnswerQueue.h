#pragma once

#include <QtGlobal>

#include <functional>

namespace platform::foundation {
class SerialQueue;
}

namespace platform::net {

// Where answers are read off the main thread: one worker, so that what they
// come to reaches the main thread in the order the answers came. An answer
// counts as the network's until what it came to has run. Call it from the
// main thread.
class AnswerQueue {
public:
    // What an answer came to, run on the main thread; empty for nothing.
    using Outcome = std::function<void()>;
    using Reading = std::function<Outcome()>;

    // Runs reading on the worker, then its outcome on the main thread. The
    // reading itself is let go on the main thread too, so that whatever the
    // caller's objects it holds are never dropped on the worker. After a large
    // answer (answerBytes, its length, or what the reading says it came to)
    // the worker gives its memory back to the system, whatever the answer came
    // to.
    static void read(qsizetype answerBytes, Reading reading);
    // Called by a reading, on the worker: the answer came to bytes (once
    // inflated, say), which counts when larger than its length.
    static void cameTo(qsizetype bytes);
    // Answers being read, or whose outcome has still to run.
    static int pending();
    // The worker the readings run on.
    static foundation::SerialQueue &worker();
};

} // namespace platform::net
