#include "platform/net/ImageCache.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Queues.h"
#include "platform/net/PictureLoader.h"
#include "platform/net/WebAddress.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"

#include <QLabel>
#include <QPixmapCache>

#include <algorithm>

namespace platform::net {

namespace {

// Decoded images held in memory, counted in bytes.
constexpr qsizetype kMemoryBytes = 64 * 1024 * 1024;

constexpr char kImageUrlProperty[] = "tujianImageUrl";

// Addresses remembered by their hash (so a long one costs no more), at most
// this many: refused ones, so that each is logged once, and those whose
// picture is none a screen draws, so that each is loaded once.
constexpr qsizetype kAddressesKept = 256;

// The longest side imageFromKey decodes, on the caller's thread: a full
// cover and a quarter more, tens of milliseconds. A larger picture is left
// to a fetch, which decodes it off the main thread.
constexpr int kMaxSideAtOnce = PictureLoader::kLargestDrawn * 5 / 4;

// Whether url was not remembered in set before.
bool remember(QSet<size_t> &set, const QString &url)
{
    const size_t hash = qHash(url);
    if (set.contains(hash))
        return false;
    if (set.size() >= kAddressesKept)
        set.clear();
    set.insert(hash);
    return true;
}

// Per channel, a and b's mean rounded down and rounded up.
constexpr QRgb meanDown(QRgb a, QRgb b)
{
    return (a & b) + (((a ^ b) & 0xfefefefe) >> 1);
}

constexpr QRgb meanUp(QRgb a, QRgb b)
{
    return (a | b) - (((a ^ b) & 0xfefefefe) >> 1);
}

// The mean of each 2 x 2 block of a premultiplied or opaque 32-bit picture,
// the rows' means rounded down and theirs up so as not to darken it.
QImage halved(const QImage &image)
{
    const QImage source =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage half(source.width() / 2, source.height() / 2, source.format());
    for (int y = 0; y < half.height(); ++y) {
        const auto *top = reinterpret_cast<const QRgb *>(source.constScanLine(2 * y));
        const auto *bottom = reinterpret_cast<const QRgb *>(source.constScanLine(2 * y + 1));
        auto *out = reinterpret_cast<QRgb *>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x)
            out[x] = meanUp(meanDown(top[2 * x], top[2 * x + 1]), meanDown(bottom[2 * x], bottom[2 * x + 1]));
    }
    return half;
}

// A label that scales its picture smooth-scales it on its next paint, which
// costs a grid of covers most of its paint time. A picture of twice the
// label's pixels (a cover made for double-density screens, shown on a single
// one) is halved here far faster, to the same block means, and kept for the
// next bind of the same decoded picture.
QPixmap labelPixmap(const QLabel *label, const QImage &image)
{
    const QSize pixels = (QSizeF(label->contentsRect().size()) * label->devicePixelRatioF()).toSize();
    if (!label->hasScaledContents() || pixels.isEmpty() || image.size() != pixels * 2)
        return QPixmap::fromImage(image);
    const QString key = QStringLiteral("tj_halved_%1").arg(image.cacheKey());
    QPixmap half;
    if (!QPixmapCache::find(key, &half)) {
        half = QPixmap::fromImage(halved(image));
        QPixmapCache::insert(key, half);
    }
    return half;
}

} // namespace

template <class View>
void ImageCache::showImage(View *view, const QString &url, const QPixmap &placeholder,
                           void (*set)(View *, const QPixmap &), QPixmap (*pixmapFor)(const View *, const QImage &),
                           Decode decode)
{
    view->setProperty(kImageUrlProperty, url);
    set(view, placeholder);
    if (url.isEmpty())
        return;
    auto show = [view, url, set, pixmapFor](const QImage &image) {
        if (view->property(kImageUrlProperty).toString() == url)
            set(view, pixmapFor(view, image));
    };
    // A view not laid out yet gets the whole picture, as with fetchFitted.
    const QSize pixels = (QSizeF(view->contentsRect().size()) * view->devicePixelRatioF()).toSize();
    const QSize box = decode == Decode::Whole || pixels.isEmpty() ? QSize() : pixels;
    shared().fetch({url, box}, view, show, {}, 0, true);
}

ImageCache &ImageCache::shared()
{
    static ImageCache cache;
    return cache;
}

ImageCache::ImageCache()
    : memory_(kMemoryBytes)
    , disk_(QStringLiteral("images"))
    , loads_(std::make_unique<QObject>())
{
}

ImageCache::~ImageCache() = default;

void ImageCache::keep(const Key &key, const QImage &image)
{
    memory_.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

QImage ImageCache::imageFromKey(const QString &key)
{
    if (const QImage *image = memory_.object({key, {}}))
        return *image;
    const QImage image = PictureLoader::decoded(disk_.read(key).value_or(QByteArray()), {{}, kMaxSideAtOnce}).image;
    if (!image.isNull())
        keep({key, {}}, image);
    return image;
}

bool ImageCache::contains(const QString &key) const
{
    return memory_.contains({key, {}}) || disk_.contains(key);
}

bool ImageCache::isFresh(const QString &url, qint64 lifetimeSeconds) const
{
    const std::optional<qint64> writtenAt = disk_.writtenAtMs(url);
    return writtenAt && *writtenAt + lifetimeSeconds * 1000 > foundation::Clock::nowMs();
}

void ImageCache::fetch(const QString &url, QObject *context, Success success, Failure failure, qint64 lifetimeSeconds)
{
    fetch({url, {}}, context, std::move(success), std::move(failure), lifetimeSeconds);
}

void ImageCache::fetchFitted(const QString &url, const QSize &box, QObject *context, Success success, Failure failure)
{
    // A view not laid out yet gets the whole picture.
    fetch({url, box.isEmpty() ? QSize() : box}, context, std::move(success), std::move(failure), 0);
}

void ImageCache::fetch(const Key &key, QObject *context, Success success, Failure failure, qint64 lifetimeSeconds,
                       bool isView)
{
    const bool fresh = lifetimeSeconds <= 0 || isFresh(key.url, lifetimeSeconds);
    if (const QImage *image = fresh ? memory_.object(key) : nullptr) {
        if (success)
            success(*image);
        return;
    }
    QList<Waiter> &waiters = waiting_[key];
    waiters.append({context, std::move(success), std::move(failure), isView});
    if (waiters.size() > 1)
        return;
    if (!isWebAddress(QUrl(key.url)))
        refuse(key);
    else if (undecodable_.contains(qHash(key.url)))
        fallBack(key);
    else if (fresh)
        readKept(key, [this, key] { download(key); });
    else
        download(key);
}

bool ImageCache::isAwaited(const Key &key) const
{
    const QList<Waiter> waiters = waiting_.value(key);
    return std::any_of(waiters.begin(), waiters.end(), [&key](const Waiter &waiter) {
        return waiter.context && (!waiter.isView || waiter.context->property(kImageUrlProperty).toString() == key.url);
    });
}

void ImageCache::decode(const Key &key, std::function<QByteArray()> bytes,
                        std::function<void(const PictureLoader::Picture &)> done)
{
    PictureLoader::decode(
        std::move(bytes), {key.box}, loads_.get(),
        [this, key, done = std::move(done)](const PictureLoader::Picture &picture) {
            if (!picture.refused.isEmpty() && remember(refused_, key.url))
                qCWarning(lcNet, "picture: refused one declaring %d x %d pixels", picture.refused.width(),
                          picture.refused.height());
            // Not decoded, or no one left to go on for.
            if (picture.image.isNull() && !isAwaited(key))
                return settle(key, {});
            done(picture);
        },
        [this, key] { return isAwaited(key); });
}

void ImageCache::readKept(const Key &key, std::function<void()> missed)
{
    decode(
        key, [disk = disk_, url = key.url] { return disk.read(url).value_or(QByteArray()); },
        [this, key, missed = std::move(missed)](const PictureLoader::Picture &picture) {
            if (picture.image.isNull())
                return missed();
            keep(key, picture.image);
            settle(key, picture.image);
        });
}

// Streamed, so that a body past the bound is never held whole.
void ImageCache::download(const Key &key)
{
    QList<QSize> &boxes = downloads_[key.url];
    boxes.append(key.box);
    if (boxes.size() > 1)
        return;
    // A picture of over 1 GiB is no picture a screen shows.
    const qint64 maxBytes = services::Settings::intValue(QStringLiteral("IMAGE_MAX_BYTES"), 1, qint64(1) << 30);
    const QString url = key.url;
    PictureLoader::read(QUrl(url), maxBytes, loads_.get(),
                        {[this, url](const QByteArray &body) { downloaded(url, body); },
                         [this, url, maxBytes](PictureLoader::Failure failure) {
                             if (failure == PictureLoader::Failure::TooLong)
                                 qCWarning(lcNet, "a picture longer than %lld bytes was not read", maxBytes);
                             for (const QSize &box : downloads_.take(url))
                                 fallBack({url, box});
                         }});
}

// Fails as a refused fetch does, on the next turn. Every row that shows the
// picture asks again, so an address is logged the first time only; it is
// remembered by its hash, so a long one costs no more.
void ImageCache::refuse(const Key &key)
{
    if (remember(refused_, key.url))
        logRefused(lcNet(), "picture", key.url);
    foundation::onMain(loads_.get(), [this, key] { settle(key, {}); });
}

// Each box is decoded apart; the body is kept on disk once one of them is a
// picture. A box no one waits for any more is not decoded.
void ImageCache::downloaded(const QString &url, const QByteArray &body)
{
    auto written = std::make_shared<bool>(false);
    for (const QSize &box : downloads_.take(url)) {
        const Key key{url, box};
        decode(
            key, [body] { return body; },
            [this, key, body, written](const PictureLoader::Picture &picture) {
                if (picture.image.isNull()) {
                    remember(undecodable_, key.url);
                    return fallBack(key);
                }
                keep(key, picture.image);
                if (!std::exchange(*written, true))
                    disk_.write(key.url, body);
                settle(key, picture.image);
            });
    }
}

void ImageCache::fallBack(const Key &key)
{
    if (const QImage *image = memory_.object(key))
        return settle(key, *image);
    readKept(key, [this, key] { settle(key, {}); });
}

void ImageCache::settle(const Key &key, const QImage &image)
{
    // Taken out first: a caller may fetch the same picture again.
    const QList<Waiter> waiters = waiting_.take(key);
    for (const Waiter &waiter : waiters) {
        // A caller that went away is dropped; an earlier caller may end a later one's context.
        if (!waiter.context)
            continue;
        if (!image.isNull() && waiter.success)
            waiter.success(image);
        else if (image.isNull() && waiter.failure)
            waiter.failure();
    }
}

void ImageCache::setImage(QLabel *label, const QString &url, const QPixmap &placeholder, Decode decode)
{
    showImage<QLabel>(
        label, url, placeholder, [](QLabel *view, const QPixmap &pixmap) { view->setPixmap(pixmap); }, labelPixmap,
        decode);
}

void ImageCache::setImage(ui::Button *button, const QString &url, const QPixmap &placeholder)
{
    showImage<ui::Button>(
        button, url, placeholder,
        [](ui::Button *view, const QPixmap &pixmap) {
            view->setImage(
                pixmap.isNull() ? pixmap : pixmap.scaled(view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        },
        [](const ui::Button *, const QImage &image) { return QPixmap::fromImage(image); }, Decode::Whole);
}

} // namespace platform::net
