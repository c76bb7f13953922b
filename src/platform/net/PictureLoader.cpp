#include "platform/net/PictureLoader.h"

#include "platform/foundation/Queues.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

#include <atomic>
#include <memory>

namespace platform::net {

namespace {

std::atomic<int> undelivered{0};

struct Decoders : QThreadPool {
    Decoders() { setMaxThreadCount(1); }
};

} // namespace

HttpHandle PictureLoader::read(const QUrl &url, qint64 maxBytes, QObject *context, ReadCallbacks callbacks)
{
    auto body = std::make_shared<QByteArray>();
    auto shared = std::make_shared<ReadCallbacks>(std::move(callbacks));
    return HttpClient::stream(HttpRequest::get(url), context,
                              {[shared](const HttpResponse &head) {
                                   if (head.isSuccess())
                                       return true;
                                   shared->failed(Failure::Status);
                                   return false;
                               },
                               [shared, body, maxBytes](const QByteArray &bytes) {
                                   if (body->size() + bytes.size() <= maxBytes) {
                                       body->append(bytes);
                                       return true;
                                   }
                                   shared->failed(Failure::TooLong);
                                   return false;
                               },
                               [shared, body] { shared->read(std::exchange(*body, {})); },
                               [shared](const TransportError &) { shared->failed(Failure::Transport); }});
}

void PictureLoader::decode(std::function<QByteArray()> bytes, const Decoding &decoding, QObject *context,
                           std::function<void(const QImage &)> done)
{
    const QPointer<QObject> guard(context);
    ++undelivered;
    decoders().start([guard, bytes = std::move(bytes), decoding, done = std::move(done)] {
        foundation::onMain([guard, done, image = decoded(bytes(), decoding)] {
            if (guard)
                done(image);
            --undelivered;
        });
    });
}

QThreadPool &PictureLoader::decoders()
{
    static Decoders pool;
    return pool;
}

int PictureLoader::decodingCount()
{
    return undelivered;
}

QImage PictureLoader::decoded(const QByteArray &bytes, const Decoding &decoding)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > decoding.maxSide || size.height() > decoding.maxSide)
        return {};
    const QSize &box = decoding.box;
    if (!box.isEmpty() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const QImage image = reader.read();
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace platform::net
