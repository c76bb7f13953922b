/*
 * Keeps a lock flag with at most one pending unlock timer; lock, unlock and unlockAfter each
 * cancel it first, so only the latest timing counts.
 */
#include "poi/PoiTapLock.h"

void PoiTapLock::lock(bool autoUnlock)
{
    locked_ = true;
    timer_.cancel();
    if (autoUnlock)
        unlockAfter(kAutoUnlockMs);
}

void PoiTapLock::unlock()
{
    timer_.cancel();
    locked_ = false;
}

void PoiTapLock::unlockAfter(int ms)
{
    timer_.cancel();
    timer_ = platform::foundation::after(ms, context_, [this] { locked_ = false; });
}
