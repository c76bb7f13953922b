#pragma once

#include "platform/net/DiskCache.h"
#include "platform/net/PictureLoader.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QLabel;

namespace platform::ui {
class Button;
}

namespace platform::net {

// Downloaded images, kept in memory and under Caches, keyed by the text of
// their address (in memory also by the box a picture was decoded to fit).
// Called on the main thread; files are read and pictures decoded off it by
// the picture loader, which decodes a picture scaled down to the box it is
// drawn in and refuses one declaring more pixels than any photo has.
class ImageCache {
public:
    using Success = std::function<void(const QImage &image)>;
    using Failure = std::function<void()>;

    // Whether a view's picture is decoded whole or scaled down to fit the
    // view's pixels, keeping its proportions.
    enum class Decode { Whole, ToFitView };

    static ImageCache &shared();
    // The program uses the shared cache; a new one starts with an empty memory.
    ImageCache();
    ~ImageCache();
    ImageCache(const ImageCache &) = delete;
    ImageCache &operator=(const ImageCache &) = delete;

    // Memory, then disk, read and decoded here and now: for a caller that
    // needs the picture before it goes on (a reader opening over its cover);
    // views fetch. A null image when neither holds the key, or the disk holds
    // a picture too large to decode at once (a fetch decodes it).
    QImage imageFromKey(const QString &key);
    // Whether memory or disk holds the key, without reading the image.
    bool contains(const QString &key) const;

    // Calls success at once when memory holds the image; otherwise reads it
    // from disk or loads the address, keeps the image and reports back on a
    // later turn while context lives. The picture is decoded to fit a square
    // of PictureLoader::kLargestDrawn. One load serves every caller waiting
    // for the same address; a picture whose callers have all gone (or, views,
    // been given other addresses) by its turn to be read or decoded is
    // neither, nor kept. An answer that is not 2xx,
    // not an image, longer than the setting IMAGE_MAX_BYTES or declaring more
    // than PictureLoader::kMaxPixels pixels is a failure, and so is an
    // address that is not a web one (either refusal logged once per address).
    // An address whose answer was no picture a screen draws fails without
    // loading again. Either callback may be empty.
    // With a lifetime, an image kept longer ago than that is loaded again; when
    // that load fails the kept image is the answer all the same.
    void fetch(const QString &url, QObject *context, Success success, Failure failure = {}, qint64 lifetimeSeconds = 0);
    // The same, the picture decoded to fit box (in pixels) when it is larger.
    void fetchFitted(const QString &url, const QSize &box, QObject *context, Success success, Failure failure = {});

    // Shows placeholder until the image of url arrives, unless the view was
    // given another address meanwhile; an empty address keeps the placeholder.
    static void setImage(QLabel *label, const QString &url, const QPixmap &placeholder = {},
                         Decode decode = Decode::Whole);
    // The button's normal image, fitted into the button.
    static void setImage(ui::Button *button, const QString &url, const QPixmap &placeholder = {});

private:
    // A picture: its address and, when not empty, the box it is decoded to fit.
    struct Key {
        QString url;
        QSize box;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.url, key.box.width(), key.box.height());
        }
    };

    struct Waiter {
        QPointer<QObject> context;
        Success success;
        Failure failure;
        // A view bound by setImage, which waits only while it still shows the address.
        bool isView = false;
    };

    // Sets the view's image now and, once loaded, the image of url, unless the
    // view has been given another address by then.
    template <class View>
    static void showImage(View *view, const QString &url, const QPixmap &placeholder,
                          void (*set)(View *, const QPixmap &), QPixmap (*pixmapFor)(const View *, const QImage &),
                          Decode decode);
    void fetch(const Key &key, QObject *context, Success success, Failure failure, qint64 lifetimeSeconds,
               bool isView = false);
    void keep(const Key &key, const QImage &image);
    // Whether a caller still waits for the key's picture: its context lives
    // and, for a view, it still shows the address.
    bool isAwaited(const Key &key) const;
    // Reads and decodes bytes for the key while a caller waits for it; done
    // runs unless the picture is none and no one waits any more.
    void decode(const Key &key, std::function<QByteArray()> bytes,
                std::function<void(const PictureLoader::Picture &)> done);
    // Whether the address's picture was kept less than lifetimeSeconds ago.
    bool isFresh(const QString &url, qint64 lifetimeSeconds) const;
    // Decodes the file kept for the key's address; missed runs when there is no picture.
    void readKept(const Key &key, std::function<void()> missed);
    // Loads the address once for every box waiting for it.
    void download(const Key &key);
    void refuse(const Key &key);
    void downloaded(const QString &url, const QByteArray &body);
    // A load failed: the picture kept in memory or on disk, however old, else failure.
    void fallBack(const Key &key);
    // Answers everyone waiting for the key: the image, or a failure when null.
    void settle(const Key &key, const QImage &image);

    QCache<Key, QImage> memory_;
    DiskCache disk_;
    // The callers of each picture under way.
    QHash<Key, QList<Waiter>> waiting_;
    // The boxes waiting for each address being loaded.
    QHash<QString, QList<QSize>> downloads_;
    // Addresses refused (not web ones, or declaring too many pixels).
    QSet<size_t> refused_;
    // Addresses that answered with no picture a screen draws (not one, or
    // declaring too many pixels): like a failed tile, not loaded again at
    // every showing.
    QSet<size_t> undecodable_;
    // The loads' context: they stop when the cache goes.
    std::unique_ptr<QObject> loads_;
};

} // namespace platform::net
