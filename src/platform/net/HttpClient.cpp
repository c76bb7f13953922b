#include "platform/net/HttpClient.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/ProgramEnd.h"
#include "platform/foundation/Queues.h"
#include "platform/net/AnswerInflater.h"
#include "platform/net/AnswerQueue.h"
#include "platform/net/ContentLength.h"
#include "platform/net/NetworkHold.h"
#include "platform/net/ResponseCache.h"
#include "platform/net/WebAddress.h"
#include "platform/services/Settings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

namespace platform::net {

struct HttpHandle::Call {
    HttpCallbacks callbacks;
    HttpStreamCallbacks stream;
    bool stopped = false;
    bool headReported = false;
    // Set when this client broke the transfer off (a redirect elsewhere, an
    // answer past its bounds): reported in place of the network's error.
    std::optional<TransportError> brokenOff;
    QPointer<QNetworkReply> reply;
    // Whom the callbacks are for; the reply's link to it goes with the reply,
    // before a compressed answer is inflated.
    QPointer<QObject> context;
    // An answer held whole, as far as it has come, and its bound.
    QByteArray body;
    qint64 maxBodyBytes = 0;

    void stop()
    {
        stopped = true;
        callbacks = {};
        stream = {};
        body = QByteArray();
        // Deleting the reply ends its transfer. Aborting it would not do: the
        // network thread may already have queued the reply's end, which then
        // arrives at an aborted reply and makes the network layer complain.
        if (reply)
            reply->deleteLater();
    }
};

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void HttpHandle::cancel()
{
    if (call_)
        call_->stop();
}

namespace {

QPointer<QNetworkAccessManager> &sharedManager()
{
    static QPointer<QNetworkAccessManager> shared;
    return shared;
}

QNetworkAccessManager *manager()
{
    QPointer<QNetworkAccessManager> &shared = sharedManager();
    // The end closes it (closeNetwork); a child of the application, it goes
    // with it at the latest.
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

// Qt inflates the answers it asked to have compressed on the main thread, in
// pieces of megabytes. Asked for here instead, they come as they were sent
// and are inflated off the main thread (see answerInTurn).
constexpr char kAcceptEncoding[] = "Accept-Encoding";

QNetworkRequest networkRequest(const HttpRequest &request, bool heldWhole)
{
    QNetworkRequest out(request.url);
    for (const auto &[name, value] : request.headers)
        out.setRawHeader(name, value);
    if (heldWhole && !out.hasRawHeader(kAcceptEncoding))
        out.setRawHeader(kAcceptEncoding, "gzip, deflate");
    out.setTransferTimeout(request.timeoutMs);
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, request.redirects == HttpRequest::Redirects::Follow
                                                                   ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                   : QNetworkRequest::UserVerifiedRedirectPolicy);
    if (!request.trustedCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(request.trustedCertificates);
        out.setSslConfiguration(tls);
    }
    return out;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
}

// Scheme, host and port: the part of an address that never carries a secret.
QString originOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

void breakOff(HttpHandle::Call &call, QNetworkReply &reply, TransportError error)
{
    call.brokenOff = std::move(error);
    call.body = QByteArray();
    reply.abort();
}

// Each hop is held against the address the request was made for, so a chain
// of redirects cannot wander off one step at a time.
void verifyRedirects(const std::shared_ptr<HttpHandle::Call> &call, const QUrl &origin)
{
    QNetworkReply *reply = call->reply;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [call, reply, origin](const QUrl &target) {
        const QUrl next = reply->url().resolved(target);
        if (sameOrigin(origin, next)) {
            emit reply->redirectAllowed();
            return;
        }
        qCWarning(lcNet).noquote() << "redirect from" << originOf(origin) << "to" << originOf(next) << "refused";
        breakOff(*call, *reply,
                 {QNetworkReply::InsecureRedirectError, QStringLiteral("redirect to another origin refused")});
    });
}

// Qt reports 4xx and 5xx answers as errors too; they are whole answers all the
// same, unlike a connection that broke off. An error with any other status (a
// body that would not decompress) broke the transfer off.
bool isWholeAnswer(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return true;
    // 400 comes as ProtocolInvalidOperationError.
    return status.toInt() >= 400
           && (error == QNetworkReply::ProtocolInvalidOperationError
               || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
               || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError));
}

// With a 4xx or 5xx status Qt reports that status rather than a connection
// that broke off in the body; the body's length tells. An answer held whole
// is read as it was sent, so the length counts what was read.
bool isCutShort(const QNetworkReply &reply, const QByteArray &body)
{
    const std::optional<qint64> length = readContentLength(reply.rawHeader("Content-Length"));
    return length && body.size() < *length;
}

HttpResponse head(const QNetworkReply &reply)
{
    return {reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), {}, reply.rawHeaderPairs()};
}

TransportError transportError(const HttpHandle::Call &call, const QNetworkReply &reply)
{
    return call.brokenOff.value_or(TransportError{reply.error(), reply.errorString()});
}

// An answer held whole is read as it comes, a piece at a time, and its bound
// counts what was read. The reply buffers this much ahead of the reading, so
// no turn of the main thread copies more, and Qt's network thread, which
// holds back while the buffer is full, reads little past the bound before the
// break reaches it.
constexpr qint64 kReadPiece = 256 * 1024;

// Takes what has come since the last piece; an answer that would pass its
// bound is broken off instead. A compressed answer is bounded here as it was
// sent, and again as it inflates.
void takePiece(HttpHandle::Call &call, QNetworkReply &reply)
{
    const qint64 maxBytes = call.maxBodyBytes;
    if (call.stopped || call.brokenOff || !reply.isOpen())
        return;
    const qint64 available = reply.bytesAvailable();
    if (call.body.size() + available > maxBytes) {
        qCWarning(lcNet, "an answer longer than %lld bytes was broken off", maxBytes);
        breakOff(call, reply, {QNetworkReply::UnknownContentError, QStringLiteral("answer too long")});
        return;
    }
    const qsizetype at = call.body.size();
    call.body.resize(at + available);
    call.body.resize(at + qMax<qint64>(0, reply.read(call.body.data() + at, available)));
}

// A length this program cannot hold (past 2^63, or no number at all) leaves
// Qt reading the answer to its close as if none were announced, and two that
// differ leave it reading by the first: either way the bytes that came would
// pass for the whole answer.
bool hasUnreadableLength(const QNetworkReply &reply)
{
    return reply.hasRawHeader("Content-Length") && !readContentLength(reply.rawHeader("Content-Length"));
}

// A length announced past the bound, or unreadable, ends the answer before any
// of it is read. Otherwise the room is taken at once, as a body that grew would
// be moved about as it grew, tens of MiB in one turn of the main thread. An
// answer without a length (chunked, ended by closing) gets its bound: address
// space only, as pages never written take no memory, and what it did not use
// is given back when it ends. Either way with room past the end, so that the
// answer can be parsed where it lies.
void takeHead(HttpHandle::Call &call, QNetworkReply &reply)
{
    const qint64 maxBytes = call.maxBodyBytes;
    const std::optional<qint64> length = readContentLength(reply.rawHeader("Content-Length"));
    if (call.brokenOff)
        return;
    if (hasUnreadableLength(reply)) {
        qCWarning(lcNet,
                  "an answer announcing no length it can hold to (no number, or two that differ) was broken off");
        breakOff(call, reply, {QNetworkReply::ProtocolFailure, QStringLiteral("answer length unreadable")});
        return;
    }
    if (length && *length > maxBytes) {
        qCWarning(lcNet, "an answer announced longer than %lld bytes was broken off", maxBytes);
        breakOff(call, reply, {QNetworkReply::UnknownContentError, QStringLiteral("answer too long")});
        return;
    }
    call.body.reserve(length.value_or(maxBytes) + AnswerInflater::kRoomPastEnd);
}

void readWhole(const std::shared_ptr<HttpHandle::Call> &call, QNetworkReply *reply, qint64 maxBytes)
{
    call->maxBodyBytes = maxBytes;
    reply->setReadBufferSize(kReadPiece);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [call, reply] { takeHead(*call, *reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [call, reply] { takePiece(*call, *reply); });
}

// Taken out before the call: a callback may cancel or end the context
// re-entrantly.
void answer(HttpHandle::Call &call, const HttpResponse &response)
{
    const HttpCallbacks callbacks = std::exchange(call.callbacks, {});
    if (callbacks.finished)
        callbacks.finished(response);
}

void fail(HttpHandle::Call &call, const TransportError &error)
{
    const HttpCallbacks callbacks = std::exchange(call.callbacks, {});
    if (callbacks.failed)
        callbacks.failed(error);
}

// A coding's name comes from outside: the log shows its first few bytes,
// anything but letters, digits and "-._~" percent-encoded.
QByteArray shownCoding(const QByteArray &coding)
{
    constexpr qsizetype kShownBytes = 16;
    const QByteArray shown = coding.left(kShownBytes).toPercentEncoding();
    return coding.size() > kShownBytes ? shown + "..." : shown;
}

TransportError inflateError(const AnswerInflater::Result &inflated, qint64 maxBytes)
{
    switch (*inflated.failure) {
    case AnswerInflater::Failure::TooLong:
        qCWarning(lcNet, "an answer longer than %lld bytes was broken off", maxBytes);
        return {QNetworkReply::UnknownContentError, QStringLiteral("answer too long")};
    case AnswerInflater::Failure::Malformed:
        qCWarning(lcNet, "an answer that would not inflate was dropped");
        return {QNetworkReply::UnknownContentError, QStringLiteral("answer damaged")};
    case AnswerInflater::Failure::TooManyCodings:
        qCWarning(lcNet, "an answer in more than %lld codings was dropped", qint64(AnswerInflater::kMostCodings));
        return {QNetworkReply::UnknownContentError, QStringLiteral("answer damaged")};
    case AnswerInflater::Failure::Ended: // nobody hears of it: the end lets the outcome go unrun
        return {QNetworkReply::OperationCanceledError, QStringLiteral("program ending")};
    case AnswerInflater::Failure::UnknownCoding:
        break;
    }
    qCWarning(lcNet, "an answer in the coding \"%s\", not asked for, was dropped",
              shownCoding(inflated.unknownCoding).constData());
    return {QNetworkReply::UnknownContentError, QStringLiteral("answer in an unknown coding")};
}

// Once inflated, the body is no longer what these headers describe.
void dropCodingHeaders(HttpResponse &response)
{
    response.headers.removeIf([](const QPair<QByteArray, QByteArray> &header) {
        return header.first.compare("Content-Encoding", Qt::CaseInsensitive) == 0
               || header.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
    });
}

bool isCoded(const HttpResponse &response)
{
    return !response.body.isEmpty() && AnswerInflater::isCoded(response.header("Content-Encoding"));
}

// Turns the answer's bytes into what they stand for: inflated, within the
// bound, when they were sent compressed, and then no longer described by
// the headers of their coding. Says how that went; its bytes are the body's.
AnswerInflater::Result decode(HttpResponse &response, qint64 maxBytes)
{
    if (!isCoded(response))
        return {};
    const QByteArray coding = response.header("Content-Encoding");
    AnswerInflater::Result inflated = AnswerInflater::inflate(std::exchange(response.body, {}), coding, maxBytes);
    response.body = std::exchange(inflated.bytes, {});
    dropCodingHeaders(response);
    return inflated;
}

// Answers on their way through the answer worker.
int &inTurn()
{
    static int count = 0;
    return count;
}

// A compressed answer is inflated, within its bound, on the answer worker:
// megabytes of it would hold up the main thread. An answer that comes while
// one is on that way takes it too, so that answers are still handed over in
// the order they came. The callbacks wait on the main thread and are dropped
// if the request is cancelled or its context goes meanwhile.
void answerInTurn(const std::shared_ptr<HttpHandle::Call> &call, HttpResponse response)
{
    const qint64 maxBytes = call->maxBodyBytes;
    const qsizetype sentBytes = response.body.size();
    ++inTurn();
    AnswerQueue::read(sentBytes, [call, response = std::move(response), maxBytes]() mutable -> AnswerQueue::Outcome {
        AnswerInflater::Result decoded = decode(response, maxBytes);
        if (decoded.failure == AnswerInflater::Failure::Ended)
            qCDebug(lcNet, "inflating an answer stopped at %lld bytes: the program is ending", decoded.inflatedBytes);
        // What the worker's memory held is what it inflated, not what was sent.
        AnswerQueue::cameTo(decoded.inflatedBytes);
        return [call, response = std::move(response), decoded = std::move(decoded), maxBytes] {
            --inTurn();
            if (!call->context)
                return;
            if (decoded.failure)
                fail(*call, inflateError(decoded, maxBytes));
            else
                answer(*call, response);
        };
    });
}

void deliver(const std::shared_ptr<HttpHandle::Call> &call, QNetworkReply &reply)
{
    reply.deleteLater();
    if (!call->callbacks.finished && !call->callbacks.failed) {
        call->body = QByteArray(); // nobody to hand it to, or cancelled
        return;
    }
    takePiece(*call, reply);
    // Handed over, not copied; a handle the caller keeps then holds nothing.
    QByteArray body = std::exchange(call->body, {});
    if (call->brokenOff || !isWholeAnswer(reply) || isCutShort(reply, body)) {
        fail(*call, transportError(*call, reply));
        return;
    }
    AnswerInflater::giveBackRoom(body);
    HttpResponse response = head(reply);
    response.body = std::move(body);
    if (isCoded(response) || inTurn() > 0)
        answerInTurn(call, std::move(response));
    else
        answer(*call, response);
}

// Hands over the head once, then whatever body bytes are waiting. False when
// the request was stopped, by its receiver or anyone else. Each callback is
// called through a copy, as it may cancel the request re-entrantly.
bool passBody(HttpHandle::Call &call, QNetworkReply &reply)
{
    if (!call.headReported) {
        call.headReported = true;
        const auto started = call.stream.started;
        if (started && !started(head(reply)))
            call.stop();
    }
    while (!call.stopped && reply.isOpen() && reply.bytesAvailable() > 0) {
        const QByteArray bytes = reply.readAll();
        const auto received = call.stream.received;
        if (received && !received(bytes))
            call.stop();
    }
    return !call.stopped;
}

void deliverStream(HttpHandle::Call &call, QNetworkReply &reply)
{
    reply.deleteLater();
    const bool headArrived = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (call.stopped || (headArrived && !passBody(call, reply)))
        return;
    const HttpStreamCallbacks callbacks = std::exchange(call.stream, {});
    call.stopped = true;
    if (!call.brokenOff && isWholeAnswer(reply)) {
        if (callbacks.finished)
            callbacks.finished();
    } else if (callbacks.failed) {
        callbacks.failed(transportError(call, reply));
    }
}

// A stream's transfer buffer: large enough to keep the socket busy, bounded
// so that a slow receiver never holds the whole body.
constexpr qint64 kStreamReadBuffer = 4 * 1024 * 1024;

// An address that is not a web address (a local file, inline data) comes
// from a server or a guide and is never read: it fails as a broken transfer
// would, on the next turn of the event loop, after the caller has set its
// callbacks.
void refuse(const std::shared_ptr<HttpHandle::Call> &call, const QUrl &url, QObject *context)
{
    logRefused(lcNet(), "fetch", url);
    foundation::onMain(context, [call] {
        const HttpCallbacks callbacks = std::exchange(call->callbacks, {});
        const HttpStreamCallbacks stream = std::exchange(call->stream, {});
        call->stopped = true;
        const TransportError error{QNetworkReply::ProtocolUnknownError, QStringLiteral("not a web address")};
        if (callbacks.failed)
            callbacks.failed(error);
        if (stream.failed)
            stream.failed(error);
    });
}

// What came in for reply, now or once the network is no longer held.
void handOver(QNetworkReply *reply, std::function<void()> work)
{
    NetworkHold::whenFree(reply, std::move(work));
}

// The time-out only limits pauses: a server sending a byte now and then would
// hold the request for ever without a deadline for the whole answer.
void limitDuration(const std::shared_ptr<HttpHandle::Call> &call, QNetworkReply *reply, int deadlineMs)
{
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [call, reply, deadlineMs] {
        qCWarning(lcNet, "an answer not whole after %d ms was broken off", deadlineMs);
        breakOff(*call, *reply, {QNetworkReply::TimeoutError, QStringLiteral("answer too slow")});
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(deadlineMs);
}

// The bounds of an answer held whole: the request's own, else the settings'.
constexpr qint64 kLargestAnswerBound = 1024 * 1024 * 1024;
constexpr qint64 kLongestDeadlineSeconds = 3600;

qint64 maxBodyBytes(const HttpRequest &request)
{
    if (request.maxBodyBytes)
        return *request.maxBodyBytes;
    return services::Settings::intValue(QStringLiteral("API_MAX_BYTES"), 1024, kLargestAnswerBound);
}

int deadlineMs(const HttpRequest &request)
{
    if (request.deadlineMs)
        return *request.deadlineMs;
    return int(1000 * services::Settings::intValue(QStringLiteral("API_DEADLINE_SECONDS"), 1, kLongestDeadlineSeconds));
}

// The requests made, for the program's end: those still under way then are
// cancelled. Main thread only.
class CallsMade {
public:
    static CallsMade &shared()
    {
        static CallsMade calls;
        return calls;
    }

    void add(const std::shared_ptr<HttpHandle::Call> &call)
    {
        // Those over are weeded out as the list doubles, so it stays within
        // twice the calls under way.
        if (calls_.size() >= 2 * weeded_) {
            std::erase_if(calls_, [](const auto &made) {
                const auto call = made.lock();
                return !call || call->stopped;
            });
            weeded_ = std::max<size_t>(calls_.size(), kFewest);
        }
        calls_.push_back(call);
    }

    std::vector<std::weak_ptr<HttpHandle::Call>> takeAll() { return std::exchange(calls_, {}); }

private:
    static constexpr size_t kFewest = 32;
    std::vector<std::weak_ptr<HttpHandle::Call>> calls_;
    size_t weeded_ = kFewest;
};

// A call without a reply when the address was refused.
std::shared_ptr<HttpHandle::Call> start(const HttpRequest &request, QObject *context, bool heldWhole)
{
    Q_ASSERT(context);
    auto call = std::make_shared<HttpHandle::Call>();
    call->context = context;
    CallsMade::shared().add(call);
    if (!isWebAddress(request.url)) {
        refuse(call, request.url, context);
        return call;
    }
    const QNetworkRequest out = networkRequest(request, heldWhole);
    call->reply = request.method == HttpRequest::Method::Get ? manager()->get(out) : manager()->post(out, request.body);
    QObject::connect(context, &QObject::destroyed, call->reply, [call] { call->stop(); });
    if (request.redirects == HttpRequest::Redirects::SameOrigin)
        verifyRedirects(call, request.url);
    return call;
}

} // namespace

HttpHandle HttpClient::send(const HttpRequest &request, QObject *context, HttpCallbacks callbacks)
{
    if (foundation::ProgramEnd::hasBegun())
        return {};
    if (request.method == HttpRequest::Method::Get && request.cache)
        callbacks = ResponseCache::shared().serving(request.url, *request.cache, std::move(callbacks));
    auto call = start(request, context, true);
    call->callbacks = std::move(callbacks);
    QNetworkReply *reply = call->reply;
    if (!reply)
        return HttpHandle(call);
    readWhole(call, reply, maxBodyBytes(request));
    limitDuration(call, reply, deadlineMs(request));
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [call, reply] { handOver(reply, [call, reply] { deliver(call, *reply); }); });
    return HttpHandle(call);
}

HttpHandle HttpClient::stream(const HttpRequest &request, QObject *context, HttpStreamCallbacks callbacks)
{
    if (foundation::ProgramEnd::hasBegun())
        return {};
    auto call = start(request, context, false);
    call->stream = std::move(callbacks);
    QNetworkReply *reply = call->reply;
    if (!reply)
        return HttpHandle(call);
    reply->setReadBufferSize(kStreamReadBuffer);
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [call, reply] { handOver(reply, [call, reply] { passBody(*call, *reply); }); });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [call, reply] { handOver(reply, [call, reply] { deliverStream(*call, *reply); }); });
    return HttpHandle(call);
}

void HttpClient::cancelAll()
{
    for (const auto &made : CallsMade::shared().takeAll())
        if (const auto call = made.lock())
            call->stop();
    // The replies go now, while whatever they reach still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void HttpClient::closeNetwork()
{
    // Its destructor ends and waits for Qt's network thread, which closes the
    // connections it keeps.
    delete sharedManager().data();
}

} // namespace platform::net
