#pragma once

#include <QCache>
#include <QImage>
#include <QString>

namespace platform::map {

// Decoded tiles in memory, least recently used first out, bounded in bytes;
// nothing goes to disk. Keyed by tile address, so maps with the same source
// share their tiles. Main thread only.
class TileCache {
public:
    static constexpr qint64 kDefaultCapacityBytes = 64 * 1024 * 1024;

    // The program's one tile cache.
    static TileCache &shared();

    explicit TileCache(qint64 capacityBytes = kDefaultCapacityBytes);

    // nullptr when not held; a hit counts as a use.
    const QImage *find(const QString &address);
    bool contains(const QString &address) const { return cache_.contains(address); }
    // False when the image is larger than the whole cache and was not kept.
    bool insert(const QString &address, const QImage &image);
    void clear() { cache_.clear(); }

    qint64 capacityBytes() const { return cache_.maxCost(); }
    void setCapacityBytes(qint64 bytes) { cache_.setMaxCost(bytes); }
    qint64 heldBytes() const { return cache_.totalCost(); }
    int count() const { return static_cast<int>(cache_.count()); }

private:
    QCache<QString, QImage> cache_;
};

} // namespace platform::map
