#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::foundation {

// Hands fn to the main thread's event loop; runs after the current event.
// fn, and all it holds, is run and destroyed on the main thread, whichever
// thread calls. Once the program's end has begun fn is let go there unrun;
// once the application has gone it is dropped where it stands.
void onMain(std::function<void()> fn);
// Hands fn to the main thread, dropped when context is gone by then.
void onMain(QObject *context, std::function<void()> fn);
// Runs fn on the shared thread pool; on the caller's thread once the
// program's end has begun.
void onGlobal(std::function<void()> fn);
bool isMainThread();
// Lets go, unrun and on the main thread, of what workers have handed to it:
// the last step of the program's end, while its widgets still exist.
void dropMainThreadWork();

// What becomes of a serial queue's jobs when the program ends.
enum class AtEnd {
    // Jobs that only make something for the screen: those queued are
    // dropped, and so is any asked for later.
    Drop,
    // Jobs that write: those queued are run, and any asked for later runs on
    // the caller's thread, so that nothing written is lost.
    Finish,
};

// One worker thread, started with the first job, running its jobs in the
// order they were queued.
class SerialQueue {
public:
    SerialQueue(const char *name, AtEnd atEnd);
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void async(std::function<void()> job);
    // Runs job on the worker and waits for it; inline when already on the
    // worker. Once the queue has ended, inline or not at all, as atEnd says.
    void sync(const std::function<void()> &job);
    // Waits until every job queued so far has run.
    void drain();
    bool isCurrent() const;
    // Whether end has been called: no job is taken from then on, though the
    // one under way may still be running. Any thread.
    bool hasEnded();
    // Takes no job on the worker from now on, deals with those queued as
    // atEnd says, lets the one under way finish and joins the worker. Jobs
    // dropped are let go on the caller's thread.
    void end();
    // Ends every queue there is: the program's end, on the main thread.
    static void endAll();

private:
    void run();
    void startWorker();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    // No job is taken from then on; ended once the worker is joined.
    bool stopping_ = false;
    bool ended_ = false;
    const char *name_;
    const AtEnd atEnd_;
    std::thread worker_;
    // The worker's id, for isCurrent on any thread while async starts it.
    std::atomic<std::thread::id> workerId_;
};

} // namespace platform::foundation
