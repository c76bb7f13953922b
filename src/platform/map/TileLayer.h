#pragma once

#include "platform/net/HttpClient.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace platform::map {

class TileCache;
class TileSource;

// A tile by its Web Mercator numbers.
struct TileKey {
    int x = 0;
    int y = 0;
    int z = 0;

    friend bool operator==(const TileKey &, const TileKey &) = default;
};

inline size_t qHash(const TileKey &key, size_t seed = 0)
{
    return ::qHash(qint64(key.z) << 48 ^ qint64(key.y) << 24 ^ key.x, seed);
}

// The tiles a map shows: one fetch per wanted tile through the program's HTTP
// client, dropped as soon as the tile is no longer wanted, and decoded on the
// picture loader's thread. An answer that is not a 2xx image of at most 1 MiB and
// kMaxTileSide pixels a side leaves the tile empty, without a word, and is
// not kept; the tile is asked for again once it has left the view and come
// back. Good tiles go to the tile cache.
class TileLayer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxTileBytes = 1024 * 1024;
    // Tiles are 256 pixels a side; a little more is drawn scaled, a larger
    // picture (a few bytes may declare thousands of pixels) is not decoded.
    static constexpr int kMaxTileSide = 256 + 32;

    // arrived: a wanted tile came (or failed); settled: nothing wanted is on
    // its way any more.
    TileLayer(TileCache &cache, std::function<void(const TileKey &)> arrived, std::function<void()> settled);
    ~TileLayer() override;

    void setSource(std::shared_ptr<TileSource> source);
    // The tiles in view now; fetches what is missing, cancels the rest.
    void want(const QList<TileKey> &tiles);
    // The decoded tile, when held.
    const QImage *image(const TileKey &key);
    // Wanted tiles being fetched or decoded.
    int pendingCount() const { return static_cast<int>(fetches_.size()); }

private:
    struct Fetch;

    QString address(const TileKey &key) const;
    void fetch(const TileKey &key);
    void decode(const TileKey &key, const std::weak_ptr<Fetch> &fetch, const QByteArray &body);
    // A null image: the tile failed.
    void finish(const TileKey &key, const QImage &image);

    TileCache &cache_;
    std::function<void(const TileKey &)> arrived_;
    std::function<void()> settled_;
    std::shared_ptr<TileSource> source_;
    QHash<TileKey, std::shared_ptr<Fetch>> fetches_;
    // Tiles that failed while in view; not asked for again until they leave
    // it, so never more than the view holds.
    QSet<TileKey> failed_;
};

} // namespace platform::map
