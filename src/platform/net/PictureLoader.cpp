/*
 * Reads pictures over HTTP and decodes them on one background thread. read streams a GET answer
 * and fails on a non-2xx status, on a body past maxBytes or on a transport error. decode queues
 * jobs on the main thread, and only one job at a time is on the decoding thread. When that job
 * comes back, finished hands the next wanted job over before reporting. decoded refuses oversized
 * pictures and scales the rest down to a box. end clears the queue and waits for the thread.
 */
#include "platform/net/PictureLoader.h"

#include "platform/foundation/ProgramEnd.h"
#include "platform/foundation/Queues.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform::net {

namespace {

struct Decoders : QThreadPool {
    Decoders() { setMaxThreadCount(1); }
};

struct Job {
    std::function<QByteArray()> bytes;
    PictureLoader::Decoding decoding;
    QPointer<QObject> context;
    std::function<void(const PictureLoader::Picture &)> done;
    std::function<bool()> wanted;
};

// Main thread only. The pictures waiting for their turn, and the one the
// decoding thread holds. One at a time: a picture is handed over only once
// the last is back, so a picture whose views went meanwhile is not decoded.
std::deque<Job> queued;
std::optional<Job> underWay;

void finished(const PictureLoader::Picture &picture);

void start(Job job)
{
    // Only the bytes and the decoding settings cross to the thread. The job, with its context and
    // callbacks, stays in underWay, which only the main thread touches.
    PictureLoader::decoders().start([bytes = std::move(job.bytes), decoding = job.decoding] {
        foundation::onMain([picture = PictureLoader::decoded(bytes(), decoding)] { finished(picture); });
    });
    underWay = std::move(job);
}

// Hands the next picture still wanted to the decoding thread; those no longer
// wanted hear so once it has one.
void startNext()
{
    std::vector<Job> dropped;
    while (!underWay && !queued.empty()) {
        Job job = std::move(queued.front());
        queued.pop_front();
        // A job without a wanted check counts as wanted. A job whose context has gone is dropped
        // and is never answered.
        if (job.context && (!job.wanted || job.wanted()))
            start(std::move(job));
        else
            dropped.push_back(std::move(job));
    }
    for (const Job &job : dropped)
        if (job.context)
            job.done({});
}

void finished(const PictureLoader::Picture &picture)
{
    // The job is taken out before startNext, so the next picture is already decoding when done
    // runs. If done calls decode, the new job queues behind that picture.
    const Job job = *std::exchange(underWay, std::nullopt);
    startNext();
    if (job.context)
        job.done(picture);
}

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
                                   // The bound counts the bytes held plus this piece. With
                                   // maxBytes 100 and 90 held, a piece of 10 is kept, while a
                                   // piece of 11 fails as TooLong and stops the stream.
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
                           std::function<void(const Picture &)> done, std::function<bool()> wanted)
{
    // Once the program's end has begun, a decode is dropped and its done never runs.
    if (foundation::ProgramEnd::hasBegun())
        return;
    Job job{std::move(bytes), decoding, context, std::move(done), std::move(wanted)};
    // Asked for just now, so still wanted.
    if (underWay)
        queued.push_back(std::move(job));
    else
        start(std::move(job));
}

void PictureLoader::end()
{
    queued.clear();
    decoders().clear();
    decoders().waitForDone();
    underWay.reset();
}

QThreadPool &PictureLoader::decoders()
{
    static Decoders pool;
    return pool;
}

int PictureLoader::decodingCount()
{
    return int(queued.size()) + (underWay ? 1 : 0);
}

PictureLoader::Picture PictureLoader::decoded(const QByteArray &bytes, const Decoding &decoding)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    // A picture over kMaxPixels or longer than maxSide on either side returns no image but its
    // declared size, which callers treat as a refusal.
    if (qint64(size.width()) * size.height() > kMaxPixels || size.width() > decoding.maxSide
        || size.height() > decoding.maxSide)
        return {{}, size};
    // An empty box means a square of kLargestDrawn. A larger picture is read scaled down with its
    // proportions kept: 4000 x 2000 into a 1000 x 1000 box becomes 1000 x 500, and never less than
    // 1 x 1.
    const QSize box = decoding.box.isEmpty() ? QSize(kLargestDrawn, kLargestDrawn) : decoding.box;
    if (size.width() > box.width() || size.height() > box.height())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return {image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32),
            {}};
}

} // namespace platform::net
