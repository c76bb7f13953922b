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
// thread calls.
void onMain(std::function<void()> fn);
// Hands fn to the main thread, dropped when context is gone by then.
void onMain(QObject *context, std::function<void()> fn);
// Runs fn on the shared thread pool.
void onGlobal(std::function<void()> fn);
bool isMainThread();

// One worker thread, started with the first job, running its jobs in the
// order they were queued.
class SerialQueue {
public:
    explicit SerialQueue(const char *name);
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void async(std::function<void()> job);
    // Runs job on the worker and waits for it; inline when already on the worker.
    void sync(const std::function<void()> &job);
    // Waits until every job queued so far has run.
    void drain();
    bool isCurrent() const;

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    const char *name_;
    std::thread worker_;
    // The worker's id, for isCurrent on any thread while async starts it.
    std::atomic<std::thread::id> workerId_;
};

} // namespace platform::foundation
