#pragma once

#include "platform/net/DiskCache.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>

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

    // Memory, then disk; a null image when neither holds the key.
    QImage imageFromKey(const QString &key);
    // Whether memory or disk holds the key, without reading the image.
    bool contains(const QString &key) const;

    // Calls success at once when the image is cached; otherwise loads the
    // address, keeps the image and reports back while context lives. An answer
    // that is not 2xx or not an image is a failure. Either callback may be empty.
    // With a lifetime, an image kept longer ago than that is loaded again.
    void fetch(const QString &url, QObject *context, Success success, Failure failure = {}, qint64 lifetimeSeconds = 0);

    // Shows placeholder until the image of url arrives, unless the view was
    // given another address meanwhile; an empty address keeps the placeholder.
    static void setImage(QLabel *label, const QString &url, const QPixmap &placeholder = {});
    // The button's normal image, fitted into the button.
    static void setImage(ui::Button *button, const QString &url, const QPixmap &placeholder = {});

private:
    void keep(const QString &key, const QImage &image);
    // Drops the key's image when it was kept lifetimeSeconds or more ago.
    void expire(const QString &key, qint64 lifetimeSeconds);

    QCache<QString, QImage> memory_;
    DiskCache disk_;
};

} // namespace platform::net
