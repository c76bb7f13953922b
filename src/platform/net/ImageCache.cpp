#include "platform/net/ImageCache.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Queues.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebAddress.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"

#include <QLabel>
#include <QPixmapCache>

namespace platform::net {

namespace {

// Decoded images held in memory, counted in bytes.
constexpr qsizetype kMemoryBytes = 64 * 1024 * 1024;

constexpr char kImageUrlProperty[] = "tujianImageUrl";

// Refused addresses remembered so that each is logged once.
constexpr qsizetype kRefusedKept = 256;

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

// Sets the view's image now and, once loaded, the image of url, unless the
// view has been given another address by then.
template <class View>
void showImage(View *view, const QString &url, const QPixmap &placeholder, void (*set)(View *, const QPixmap &),
               QPixmap (*pixmapFor)(const View *, const QImage &))
{
    view->setProperty(kImageUrlProperty, url);
    set(view, placeholder);
    if (url.isEmpty())
        return;
    ImageCache::shared().fetch(url, view, [view, url, set, pixmapFor](const QImage &image) {
        if (view->property(kImageUrlProperty).toString() == url)
            set(view, pixmapFor(view, image));
    });
}

} // namespace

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

void ImageCache::keep(const QString &key, const QImage &image)
{
    memory_.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
}

QImage ImageCache::imageFromKey(const QString &key)
{
    if (const QImage *image = memory_.object(key))
        return *image;
    const std::optional<QByteArray> bytes = disk_.read(key);
    const QImage image = bytes ? QImage::fromData(*bytes) : QImage();
    if (!image.isNull())
        keep(key, image);
    return image;
}

bool ImageCache::contains(const QString &key) const
{
    return memory_.contains(key) || disk_.contains(key);
}

bool ImageCache::isFresh(const QString &key, qint64 lifetimeSeconds) const
{
    const std::optional<qint64> writtenAt = disk_.writtenAtMs(key);
    return writtenAt && *writtenAt + lifetimeSeconds * 1000 > foundation::Clock::nowMs();
}

void ImageCache::fetch(const QString &url, QObject *context, Success success, Failure failure, qint64 lifetimeSeconds)
{
    if (lifetimeSeconds <= 0 || isFresh(url, lifetimeSeconds)) {
        if (const QImage cached = imageFromKey(url); !cached.isNull()) {
            if (success)
                success(cached);
            return;
        }
    }
    QList<Waiter> &waiters = waiting_[url];
    waiters.append({context, std::move(success), std::move(failure)});
    if (waiters.size() == 1)
        load(url);
}

// Streamed, so that a body past the bound is never held whole.
void ImageCache::load(const QString &url)
{
    if (!isWebAddress(QUrl(url))) {
        refuse(url);
        return;
    }
    // A picture of over 1 GiB is no picture a screen shows.
    const qint64 maxBytes = services::Settings::intValue(QStringLiteral("IMAGE_MAX_BYTES"), 1, qint64(1) << 30);
    auto body = std::make_shared<QByteArray>();
    HttpClient::stream(HttpRequest::get(QUrl(url)), loads_.get(),
                       {[this, url](const HttpResponse &head) {
                            if (head.isSuccess())
                                return true;
                            settle(url, {});
                            return false;
                        },
                        [this, url, body, maxBytes](const QByteArray &bytes) {
                            if (body->size() + bytes.size() <= maxBytes) {
                                body->append(bytes);
                                return true;
                            }
                            qCWarning(lcNet, "a picture longer than %lld bytes was not read", maxBytes);
                            settle(url, {});
                            return false;
                        },
                        [this, url, body] { loaded(url, *body); },
                        [this, url](const TransportError &) { settle(url, {}); }});
}

// Fails as a refused fetch does, on the next turn. Every row that shows the
// picture asks again, so an address is logged the first time only; it is
// remembered by its hash, so a long one costs no more.
void ImageCache::refuse(const QString &url)
{
    const size_t key = qHash(url);
    if (!refused_.contains(key)) {
        if (refused_.size() >= kRefusedKept)
            refused_.clear();
        refused_.insert(key);
        logRefused(lcNet(), "picture", url);
    }
    foundation::onMain(loads_.get(), [this, url] { settle(url, {}); });
}

void ImageCache::loaded(const QString &url, const QByteArray &body)
{
    const QImage image = QImage::fromData(body);
    if (!image.isNull()) {
        keep(url, image);
        disk_.write(url, body);
    }
    settle(url, image);
}

void ImageCache::settle(const QString &url, const QImage &image)
{
    // Taken out first: a caller may fetch the same address again.
    const QList<Waiter> waiters = waiting_.take(url);
    const QImage answer = image.isNull() ? imageFromKey(url) : image;
    for (const Waiter &waiter : waiters) {
        // A caller that went away is dropped; an earlier caller may end a later one's context.
        if (!waiter.context)
            continue;
        if (!answer.isNull() && waiter.success)
            waiter.success(answer);
        else if (answer.isNull() && waiter.failure)
            waiter.failure();
    }
}

void ImageCache::setImage(QLabel *label, const QString &url, const QPixmap &placeholder)
{
    showImage<QLabel>(
        label, url, placeholder, [](QLabel *view, const QPixmap &pixmap) { view->setPixmap(pixmap); }, labelPixmap);
}

void ImageCache::setImage(ui::Button *button, const QString &url, const QPixmap &placeholder)
{
    showImage<ui::Button>(
        button, url, placeholder,
        [](ui::Button *view, const QPixmap &pixmap) {
            view->setImage(
                pixmap.isNull() ? pixmap : pixmap.scaled(view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        },
        [](const ui::Button *, const QImage &image) { return QPixmap::fromImage(image); });
}

} // namespace platform::net
