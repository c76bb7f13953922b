/*
 * Keeps GET answers on disk, each serialized with its expiry time, under a key with the
 * credentials taken out, and serves them back when a later load fails. serving wraps a request's
 * callbacks: successful answers are stored, and a transport failure or a 5xx answer falls back to
 * cachedResponse. An expired entry is removed when it is read. Each entry starts with a format
 * number, so bytes written in another format read as no entry.
 */
#include "platform/net/ResponseCache.h"

#include "platform/foundation/Clock.h"

#include <QDataStream>
#include <QUrlQuery>

namespace platform::net {

namespace {

// Written first in every entry; decoded refuses any other value.
constexpr quint32 kFormat = 1;

struct Entry {
    qint64 expiresAtMs = 0; // 0: never
    HttpResponse response;
};

QByteArray encoded(const Entry &entry)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The field order here must match the order decoded reads them in.
    out << kFormat << entry.expiresAtMs << qint32(entry.response.statusCode) << entry.response.headers
        << entry.response.body;
    return bytes;
}

std::optional<Entry> decoded(const QByteArray &bytes)
{
    QDataStream in(bytes);
    quint32 format = 0;
    qint32 status = 0;
    Entry entry;
    in >> format >> entry.expiresAtMs >> status >> entry.response.headers >> entry.response.body;
    // Truncated or corrupt bytes leave the stream in a failed state, and the entry then reads as
    // absent.
    if (in.status() != QDataStream::Ok || format != kFormat)
        return std::nullopt;
    entry.response.statusCode = status;
    return entry;
}

} // namespace

ResponseCache::ResponseCache()
    : disk_(QStringLiteral("responses"))
{
}

ResponseCache &ResponseCache::shared()
{
    static ResponseCache cache;
    return cache;
}

QString ResponseCache::keyFor(const QUrl &url)
{
    QUrl key = url;
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("client_secret"));
    query.removeAllQueryItems(QStringLiteral("oauth_token"));
    key.setQuery(query);
    return key.toString(QUrl::FullyEncoded);
}

void ResponseCache::store(const QUrl &url, const HttpResponse &response, qint64 lifetimeSeconds)
{
    // For example, a lifetime of 60 at nowMs 1000 expires at 61000; a lifetime of 0 or less stores
    // 0, which never expires.
    const qint64 expiresAtMs = lifetimeSeconds > 0 ? foundation::Clock::nowMs() + lifetimeSeconds * 1000 : 0;
    disk_.write(keyFor(url), encoded({expiresAtMs, response}));
}

std::optional<HttpResponse> ResponseCache::cachedResponse(const QUrl &url) const
{
    const QString key = keyFor(url);
    const std::optional<QByteArray> bytes = disk_.read(key);
    const std::optional<Entry> entry = bytes ? decoded(*bytes) : std::nullopt;
    if (!entry)
        return std::nullopt;
    // An expiry equal to now already counts as over.
    if (entry->expiresAtMs != 0 && entry->expiresAtMs <= foundation::Clock::nowMs()) {
        disk_.remove(key);
        return std::nullopt;
    }
    return entry->response;
}

HttpCallbacks ResponseCache::serving(const QUrl &url, HttpRequest::CacheUse use, HttpCallbacks callbacks)
{
    const auto finished = callbacks.finished;
    const auto failed = callbacks.failed;
    return {
        [this, url, use, finished](const HttpResponse &response) {
            if (response.isSuccess())
                store(url, response, use.lifetimeSeconds);
            // The answer is stored first, and only a 5xx answer looks for a kept one; when none is
            // kept, or it has expired, the 5xx answer itself is passed on.
            const std::optional<HttpResponse> kept = response.statusCode >= 500 ? cachedResponse(url) : std::nullopt;
            if (finished)
                finished(kept ? *kept : response);
        },
        [this, url, finished, failed](const TransportError &error) {
            // A kept answer goes to finished, so the caller sees a success; failed hears the
            // transport error only when nothing is kept.
            if (const std::optional<HttpResponse> kept = cachedResponse(url)) {
                if (finished)
                    finished(*kept);
            } else if (failed) {
                failed(error);
            }
        },
    };
}

} // namespace platform::net
