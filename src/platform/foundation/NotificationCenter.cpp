/*
 * Keeps observers in one vector, each with its owner, its name and an id from a counter that only
 * grows; defaultCenter is a function-local static. addObserver connects once per owner to its
 * destroyed signal, whose handler drops that watch and all the owner's observers, and
 * removeObserver disconnects the watch once the owner has none left. post moves itself to the main
 * thread, copies the matching handlers, then calls each only if its id is still registered.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/Queues.h"

#include <algorithm>

namespace platform::foundation {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *owner, const QString &name, Handler fn)
{
    // Without an owner there is nothing to remove the observer with, and an empty handler could
    // not be called, so neither is stored.
    if (!owner || !fn)
        return;
    observers_.push_back({nextId_++, owner, name, std::move(fn)});
    if (!ownerWatches_.contains(owner)) {
        ownerWatches_.insert(owner, QObject::connect(owner, &QObject::destroyed, [this, owner] {
                                 ownerWatches_.remove(owner);
                                 std::erase_if(observers_, [owner](const Observer &o) { return o.owner == owner; });
                             }));
    }
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    std::erase_if(observers_,
                  [&](const Observer &o) { return o.owner == owner && (name.isEmpty() || o.name == name); });
    const bool ownerLeft =
        std::any_of(observers_.begin(), observers_.end(), [owner](const Observer &o) { return o.owner == owner; });
    // When the owner had no watch, take gives an empty connection and disconnecting it does
    // nothing.
    if (!ownerLeft)
        QObject::disconnect(ownerWatches_.take(owner));
}

void NotificationCenter::post(const QString &name, const QVariantMap &userInfo)
{
    if (!isMainThread()) {
        // name and userInfo are captured by value, so they outlive the caller's copies until the
        // main thread reposts.
        onMain([this, name, userInfo] { post(name, userInfo); });
        return;
    }
    // Observers may add or remove observers while they run: deliver to those
    // registered when the post began and still registered when their turn comes.
    std::vector<std::pair<quint64, Handler>> due;
    for (const Observer &o : observers_) {
        if (o.name == name)
            due.emplace_back(o.id, o.fn);
    }
    // E.g. with observers A then B of "x", if A removes B, B's id is gone and B is skipped; an
    // observer that A adds is not in due and waits for the next post.
    for (const auto &[id, fn] : due) {
        if (isRegistered(id))
            fn(userInfo);
    }
}

bool NotificationCenter::isRegistered(quint64 id) const
{
    return std::any_of(observers_.begin(), observers_.end(), [id](const Observer &o) { return o.id == id; });
}

} // namespace platform::foundation
