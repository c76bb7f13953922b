#pragma once

#include "platform/foundation/Clock.h"

#include <QObject>

// A flag that keeps a second tap from acting while the first one's action
// runs: set by a tap, cleared by the action or a second later.
class PoiTapLock {
public:
    static constexpr int kAutoUnlockMs = 1000;

    explicit PoiTapLock(QObject *context)
        : context_(context)
    {
    }

    bool isLocked() const { return locked_; }
    // Sets the lock; with autoUnlock it clears itself after kAutoUnlockMs.
    void lock(bool autoUnlock);
    void unlock();
    // Clears the lock after ms.
    void unlockAfter(int ms);

private:
    QObject *context_;
    bool locked_ = false;
    platform::foundation::TimerHandle timer_;
};
