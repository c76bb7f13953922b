#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

namespace platform::foundation {

// The one source of "now" and of one-shot delays. Tests switch it to manual
// time so that a seven-day wait or a two-second delay runs without sleeping.
class Clock {
public:
    static qint64 nowMs();
    static QDateTime now();

    // Manual time: "now" stands at startMs and timers fire only from advance().
    static void useManual(qint64 startMs);
    static void useReal();
    // Moves manual time forward, running every timer that falls due, in order.
    static void advance(qint64 ms);
};

// A pending one-shot delay; cancel() keeps its function from running.
class TimerHandle {
public:
    TimerHandle() = default;
    void cancel();
    bool isActive() const;

    struct State;

private:
    friend TimerHandle after(int ms, QObject *context, std::function<void()> fn);
    std::shared_ptr<State> state_;
};

// Runs fn on the main thread after ms milliseconds, unless context has gone
// away or the handle was cancelled first.
TimerHandle after(int ms, QObject *context, std::function<void()> fn);

} // namespace platform::foundation
