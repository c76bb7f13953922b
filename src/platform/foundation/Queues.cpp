#include "platform/foundation/Queues.h"

#include "platform/foundation/ProgramEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <vector>

#include <pthread.h>

namespace platform::foundation {

namespace {

// A function on its way to the main thread. The event is its only holder and
// the main thread's loop deletes it, so the function and all it captured end
// there whoever finishes first. (A queued invokeMethod keeps a second copy of
// the functor, which the sender drops: the last copy could die on a worker.)
class FunctionEvent : public QEvent {
public:
    explicit FunctionEvent(std::function<void()> fn)
        : QEvent(kind())
        , fn_(std::move(fn))
    {
    }

    static QEvent::Type kind()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // Once the end has begun the function is only let go, with the event.
    void run()
    {
        if (ProgramEnd::hasBegun())
            return;
        const auto fn = std::move(fn_);
        if (fn)
            fn();
    }

private:
    std::function<void()> fn_;
};

class MainThreadReceiver : public QObject {
protected:
    bool event(QEvent *event) override
    {
        if (event->type() != FunctionEvent::kind())
            return QObject::event(event);
        static_cast<FunctionEvent *>(event)->run();
        return true;
    }
};

// Null once the application has gone: nothing would run or let go of what
// is posted then.
QObject *mainThreadReceiver()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // Made by whichever thread asks first, then handed to the main thread.
    static QObject *const receiver = [app] {
        auto *made = new MainThreadReceiver;
        made->moveToThread(app->thread());
        return made;
    }();
    return receiver;
}

// Every serial queue there is, for the program's end.
struct QueueList {
    std::mutex mutex;
    std::vector<SerialQueue *> queues;
};

QueueList &allQueues()
{
    static QueueList list;
    return list;
}

} // namespace

void onMain(std::function<void()> fn)
{
    if (QObject *receiver = mainThreadReceiver())
        QCoreApplication::postEvent(receiver, new FunctionEvent(std::move(fn)));
}

void onMain(QObject *context, std::function<void()> fn)
{
    QPointer<QObject> guard(context);
    onMain([guard, fn = std::move(fn)] {
        if (guard)
            fn();
    });
}

void onGlobal(std::function<void()> fn)
{
    if (ProgramEnd::hasBegun())
        fn();
    else
        QThreadPool::globalInstance()->start(std::move(fn));
}

void dropMainThreadWork()
{
    Q_ASSERT(ProgramEnd::hasBegun() && isMainThread());
    if (QObject *receiver = mainThreadReceiver())
        QCoreApplication::sendPostedEvents(receiver, FunctionEvent::kind());
}

bool isMainThread()
{
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

SerialQueue::SerialQueue(const char *name, AtEnd atEnd)
    : name_(name)
    , atEnd_(atEnd)
{
    std::lock_guard lock(allQueues().mutex);
    allQueues().queues.push_back(this);
}

SerialQueue::~SerialQueue()
{
    end();
    std::lock_guard lock(allQueues().mutex);
    std::erase(allQueues().queues, this);
}

void SerialQueue::end()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (atEnd_ == AtEnd::Drop)
            dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (!isCurrent() && worker_.joinable())
        worker_.join();
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    idle_.notify_all();
    // Let go here, outside the lock: a capture's destructor may ask for more.
    dropped.clear();
}

void SerialQueue::endAll()
{
    std::vector<SerialQueue *> queues;
    {
        std::lock_guard lock(allQueues().mutex);
        queues = allQueues().queues;
    }
    for (SerialQueue *queue : queues)
        queue->end();
}

void SerialQueue::async(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            jobs_.push_back(std::move(job));
            startWorker();
            wake_.notify_one();
            return;
        }
    }
    // The queue has ended. A dropped job is let go here, outside the lock.
    if (atEnd_ == AtEnd::Finish)
        job();
}

void SerialQueue::startWorker()
{
    // Started with the first job: most queues have none until well after
    // the start, which then makes no thread it does not use.
    if (worker_.joinable())
        return;
    worker_ = std::thread([this] { run(); });
    pthread_setname_np(worker_.native_handle(), name_);
    workerId_ = worker_.get_id();
}

bool SerialQueue::hasEnded()
{
    std::lock_guard lock(mutex_);
    return stopping_;
}

void SerialQueue::sync(const std::function<void()> &job)
{
    if (isCurrent()) {
        job();
        return;
    }
    // Once ended, a job waited for is run at once, or not at all, as async
    // would deal with it.
    if (hasEnded()) {
        if (atEnd_ == AtEnd::Finish)
            job();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    async([&] {
        job();
        std::lock_guard lock(doneMutex);
        done = true;
        doneCv.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneCv.wait(lock, [&] { return done; });
}

void SerialQueue::drain()
{
    if (isCurrent())
        return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || ended_; });
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == workerId_.load();
}

void SerialQueue::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty() && stopping_)
            return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        // Let go before the lock is taken again: a capture's destructor may
        // queue more work here.
        job = nullptr;
        lock.lock();
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

} // namespace platform::foundation
