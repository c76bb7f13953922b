#include "platform/map/TileLayer.h"

#include "platform/foundation/Queues.h"
#include "platform/map/TileCache.h"
#include "platform/map/TileSource.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

namespace platform::map {

namespace {

// The picture, when its header declares at most kMaxTileSide pixels a side;
// else null, without decoding it.
QImage decodedTile(const QByteArray &body)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > TileLayer::kMaxTileSide || size.height() > TileLayer::kMaxTileSide)
        return {};
    const QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

struct TileLayer::Fetch {
    net::HttpHandle handle;
    QByteArray body;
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
    net::HttpStreamCallbacks callbacks;
    callbacks.started = [this, key](const net::HttpResponse &head) {
        if (head.isSuccess())
            return true;
        finish(key, {});
        return false;
    };
    // Weak: the request holds these callbacks, and the fetch holds the request.
    std::weak_ptr<Fetch> weak = fetch;
    callbacks.received = [this, key, weak](const QByteArray &bytes) {
        const auto fetch = weak.lock();
        if (!fetch)
            return false;
        fetch->body += bytes;
        if (fetch->body.size() <= kMaxTileBytes)
            return true;
        finish(key, {});
        return false;
    };
    callbacks.finished = [this, key, weak] {
        if (const auto fetch = weak.lock())
            decode(key, fetch);
    };
    callbacks.failed = [this, key](const net::TransportError &) { finish(key, {}); };
    fetch->handle = net::HttpClient::stream(net::HttpRequest::get(url), this, std::move(callbacks));
}

// The tile stays pending meanwhile; a tile no longer wanted by the time its
// picture is ready is dropped (only the layer holds a fetch).
void TileLayer::decode(const TileKey &key, const std::shared_ptr<Fetch> &fetch)
{
    const QPointer<TileLayer> self(this);
    const std::weak_ptr<Fetch> weak = fetch;
    foundation::onGlobal([self, key, weak, body = std::exchange(fetch->body, {})] {
        foundation::onMain([self, key, weak, image = decodedTile(body)] {
            if (self && weak.lock())
                self->finish(key, image);
        });
    });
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
