#include "platform/foundation/Queues.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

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

    void run()
    {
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

QObject *mainThreadReceiver()
{
    // Made by whichever thread asks first, then handed to the main thread.
    static QObject *const receiver = [] {
        auto *made = new MainThreadReceiver;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return receiver;
}

} // namespace

void onMain(std::function<void()> fn)
{
    QCoreApplication::postEvent(mainThreadReceiver(), new FunctionEvent(std::move(fn)));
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
    QThreadPool::globalInstance()->start(std::move(fn));
}

bool isMainThread()
{
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

SerialQueue::SerialQueue(const char *name)
    : name_(name)
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void SerialQueue::async(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Started with the first job: most queues have none until well after
        // the start, which then makes no thread it does not use.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { run(); });
            pthread_setname_np(worker_.native_handle(), name_);
            workerId_ = worker_.get_id();
        }
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()> &job)
{
    if (isCurrent()) {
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
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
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
        lock.lock();
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

} // namespace platform::foundation
