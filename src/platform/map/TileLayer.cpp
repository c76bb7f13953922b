#include "platform/map/TileLayer.h"

#include "platform/map/TileCache.h"
#include "platform/map/TileSource.h"
#include "platform/net/PictureLoader.h"

namespace platform::map {

struct TileLayer::Fetch {
    net::HttpHandle handle;
};

TileLayer::TileLayer(TileCache &cache, std::function<void(const TileKey &)> arrived, std::function<void()> settled)
    : cache_(cache)
    , arrived_(std::move(arrived))
    , settled_(std::move(settled))
{
}

TileLayer::~TileLayer()
{
    for (const auto &fetch : std::as_const(fetches_))
        fetch->handle.cancel();
}

void TileLayer::setSource(std::shared_ptr<TileSource> source)
{
    want({});
    failed_.clear();
    source_ = std::move(source);
}

void TileLayer::want(const QList<TileKey> &tiles)
{
    const QSet<TileKey> wanted(tiles.begin(), tiles.end());
    for (auto it = fetches_.begin(); it != fetches_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->handle.cancel();
        it = fetches_.erase(it);
    }
    failed_.intersect(wanted);
    if (!source_)
        return;
    for (const TileKey &key : tiles) {
        if (!fetches_.contains(key) && !failed_.contains(key) && !cache_.contains(address(key)))
            fetch(key);
    }
}

const QImage *TileLayer::image(const TileKey &key)
{
    return source_ ? cache_.find(address(key)) : nullptr;
}

QString TileLayer::address(const TileKey &key) const
{
    return source_->urlForTile(key.x, key.y, key.z).toString(QUrl::FullyEncoded);
}

void TileLayer::fetch(const TileKey &key)
{
    const QUrl url(address(key));
    if (url.isEmpty()) {
        // The source has no tile there.
        failed_.insert(key);
        return;
    }
    auto fetch = std::make_shared<Fetch>();
    fetches_.insert(key, fetch);
    // Weak: the request holds these callbacks, and the fetch holds the request.
    std::weak_ptr<Fetch> weak = fetch;
    fetch->handle = net::PictureLoader::read(url, kMaxTileBytes, this,
                                             {[this, key, weak](const QByteArray &body) { decode(key, weak, body); },
                                              [this, key](net::PictureLoader::Failure) { finish(key, {}); }});
}

// The tile stays pending meanwhile; a tile no longer wanted by its turn is
// not decoded, and one no longer wanted by the time its picture is ready is
// dropped (only the layer holds a fetch).
void TileLayer::decode(const TileKey &key, const std::weak_ptr<Fetch> &fetch, const QByteArray &body)
{
    net::PictureLoader::decode([body] { return body; }, {{}, kMaxTileSide}, this,
                               [this, key, fetch](const net::PictureLoader::Picture &picture) {
                                   if (!fetch.expired())
                                       finish(key, picture.image);
                               },
                               [fetch] { return !fetch.expired(); });
}

void TileLayer::finish(const TileKey &key, const QImage &image)
{
    if (!fetches_.remove(key))
        return;
    // A tile the cache cannot hold would be asked for again at every move.
    if (image.isNull() || !cache_.insert(address(key), image))
        failed_.insert(key);
    arrived_(key);
    if (fetches_.isEmpty())
        settled_();
}

} // namespace platform::map
