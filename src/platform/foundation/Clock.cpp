/*
 * Supplies the current time and one-shot timers, either from the real clock or from one static
 * manual clock. after() wraps each callback in a State shared by its handle and its timer. That
 * timer is a QTimer in real time, or an entry in the pending list that only advance() fires.
 * fire() and cancel() both set done, so a callback runs at most once.
 */
#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace platform::foundation {

struct TimerHandle::State {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void()> fn;
    qint64 dueMs = 0;
    quint64 order = 0;
    bool done = false;

    void fire()
    {
        if (done)
            return;
        // done is set and fn moved out before the call, so a callback that reenters advance() or
        // cancels its own handle cannot run twice. hasContext tells a destroyed context from none
        // given.
        done = true;
        auto f = std::move(fn);
        fn = nullptr;
        if (hasContext && !context)
            return;
        if (f)
            f();
    }
};

namespace {

struct ManualTime {
    bool active = false;
    qint64 nowMs = 0;
    quint64 nextOrder = 0;
    std::vector<std::shared_ptr<TimerHandle::State>> pending;
};

ManualTime &manual()
{
    static ManualTime m;
    return m;
}

std::shared_ptr<TimerHandle::State> takeNextDue(qint64 limitMs)
{
    auto &m = manual();
    // Fired and cancelled timers are dropped first; equal due times go by creation order.
    std::erase_if(m.pending, [](const auto &s) { return s->done; });
    auto it = std::min_element(m.pending.begin(), m.pending.end(), [](const auto &a, const auto &b) {
        return a->dueMs != b->dueMs ? a->dueMs < b->dueMs : a->order < b->order;
    });
    if (it == m.pending.end() || (*it)->dueMs > limitMs)
        return nullptr;
    auto state = *it;
    m.pending.erase(it);
    return state;
}

} // namespace

qint64 Clock::nowMs()
{
    return manual().active ? manual().nowMs : QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

void Clock::useManual(qint64 startMs)
{
    auto &m = manual();
    m.active = true;
    m.nowMs = startMs;
    // Switching clocks drops pending manual timers without running them.
    m.pending.clear();
}

void Clock::useReal()
{
    auto &m = manual();
    m.active = false;
    m.pending.clear();
}

void Clock::advance(qint64 ms)
{
    auto &m = manual();
    const qint64 target = m.nowMs + ms;
    while (auto state = takeNextDue(target)) {
        // Now steps to each timer's due time before it fires. At 0 with timers at 500 and 2000,
        // advance(1000) runs the first at 500, then stops at 1000.
        m.nowMs = std::max(m.nowMs, state->dueMs);
        state->fire();
    }
    m.nowMs = target;
}

void TimerHandle::cancel()
{
    if (state_) {
        state_->done = true;
        state_->fn = nullptr;
    }
}

bool TimerHandle::isActive() const
{
    return state_ && !state_->done;
}

TimerHandle after(int ms, QObject *context, std::function<void()> fn)
{
    TimerHandle handle;
    auto state = std::make_shared<TimerHandle::State>();
    state->context = context;
    state->hasContext = context != nullptr;
    state->fn = std::move(fn);
    handle.state_ = state;

    auto &m = manual();
    if (m.active) {
        state->dueMs = m.nowMs + std::max(ms, 0);
        state->order = m.nextOrder++;
        m.pending.push_back(state);
        return handle;
    }
    QObject *receiver = context ? context : QCoreApplication::instance();
    QTimer::singleShot(std::max(ms, 0), receiver, [state] { state->fire(); });
    return handle;
}

} // namespace platform::foundation
