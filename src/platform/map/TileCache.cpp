/*
 * Keeps decoded tiles in a QCache costed by byte size; shared() builds one default-sized instance
 * on first use.
 */
#include "platform/map/TileCache.h"

namespace platform::map {

TileCache &TileCache::shared()
{
    static TileCache cache;
    return cache;
}

TileCache::TileCache(qint64 capacityBytes)
    : cache_(capacityBytes)
{
}

const QImage *TileCache::find(const QString &address)
{
    return cache_.object(address);
}

bool TileCache::insert(const QString &address, const QImage &image)
{
    // The cache owns the copy, and drops it when its cost exceeds the capacity.
    return cache_.insert(address, new QImage(image), image.sizeInBytes());
}

} // namespace platform::map
