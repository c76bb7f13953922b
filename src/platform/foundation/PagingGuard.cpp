#include "platform/foundation/PagingGuard.h"

namespace platform::foundation {

PagingGuard::PagingGuard(int fullPage)
    : fullPage_(fullPage)
{
}

void PagingGuard::restart()
{
    shown_.clear();
    lastKey_.reset();
    ended_ = false;
}

bool PagingGuard::admit(const QString &key)
{
    if (key.isEmpty())
        return true;
    if (shown_.contains(key))
        return false;
    shown_.insert(key);
    return true;
}

bool PagingGuard::pageCame(int sent, int added, qint64 nextKey)
{
    // Keys are positive and each page lies below the one before; 0 would ask
    // for the newest page again.
    const bool keyMoved = nextKey > 0 && (!lastKey_ || nextKey < *lastKey_);
    lastKey_ = nextKey;
    const bool full = sent >= fullPage_;
    if (added == 0 || !keyMoved || !full)
        ended_ = true;
    return !ended_;
}

} // namespace platform::foundation
