#pragma once

#include "platform/net/DiskCache.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QLabel;

namespace platform::ui {
class Button;
}

namespace platform::net {

// Downloaded images, kept in memory and under Caches, keyed by the text of
// their address. Main thread only.
class ImageCache {
public:
    using Success = std::function<void(const QImage &image)>;
    using Failure = std::function<void()>;

    static ImageCache &shared();
    // The program uses the shared cache; a new one starts with an empty memory.
    ImageCache();
    ~ImageCache();
    ImageCache(const ImageCache &) = delete;
    ImageCache &operator=(const ImageCache &) = delete;

    // Memory, then disk; a null image when neither holds the key.
    QImage imageFromKey(const QString &key);
    // Whether memory or disk holds the key, without reading the image.
    bool contains(const QString &key) const;

    // Calls success at once when the image is cached; otherwise loads the
    // address, keeps the image and reports back while context lives. One load
    // serves every caller waiting for the same address, and goes on to keep
    // the image when they have all gone. An answer that is not
    // 2xx, not an image or longer than the setting IMAGE_MAX_BYTES is a
    // failure, and so is an address that is not a web one (logged once per
    // address). Either callback may be empty.
    // With a lifetime, an image kept longer ago than that is loaded again; when
    // that load fails the kept image is the answer all the same.
    void fetch(const QString &url, QObject *context, Success success, Failure failure = {}, qint64 lifetimeSeconds = 0);

    // Shows placeholder until the image of url arrives, unless the view was
    // given another address meanwhile; an empty address keeps the placeholder.
    static void setImage(QLabel *label, const QString &url, const QPixmap &placeholder = {});
    // The button's normal image, fitted into the button.
    static void setImage(ui::Button *button, const QString &url, const QPixmap &placeholder = {});

private:
    struct Waiter {
        QPointer<QObject> context;
        Success success;
        Failure failure;
    };

    void keep(const QString &key, const QImage &image);
    // Whether the key's image was kept less than lifetimeSeconds ago.
    bool isFresh(const QString &key, qint64 lifetimeSeconds) const;
    void load(const QString &url);
    void refuse(const QString &url);
    void loaded(const QString &url, const QByteArray &body);
    // Answers everyone waiting for url: the image, else whatever is kept.
    void settle(const QString &url, const QImage &image);

    QCache<QString, QImage> memory_;
    DiskCache disk_;
    // The callers of each load under way, by address.
    QHash<QString, QList<Waiter>> waiting_;
    QSet<size_t> refused_;
    // The loads' context: they stop when the cache goes.
    std::unique_ptr<QObject> loads_;
};

} // namespace platform::net
