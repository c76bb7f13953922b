#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform::net {

// What to send. Built by the factory functions; fields stay open so that
// DownloadRequest can add its own headers (Range, Accept-Encoding).
struct HttpRequest {
    enum class Method { Get, Post };
    enum class Redirects { Follow, DoNotFollow };

    // A form field, in the order it goes into the body.
    using FormField = QPair<QString, QString>;

    static constexpr int kDefaultTimeoutMs = 60000;

    static HttpRequest get(const QUrl &url, int timeoutMs = kDefaultTimeoutMs);
    // application/x-www-form-urlencoded body, UTF-8, every key and value escaped.
    static HttpRequest formPost(const QUrl &url, const QList<FormField> &fields,
                                Redirects redirects, int timeoutMs = kDefaultTimeoutMs);

    Method method = Method::Get;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Redirects redirects = Redirects::Follow;
    // The longest wait without any byte moving before the request fails.
    int timeoutMs = kDefaultTimeoutMs;

    // Opt-in for GET: each good answer is kept in the response cache, whatever
    // the server's cache headers say, and the kept one is served when a later
    // load of the same address fails. lifetimeSeconds 0 keeps it for good.
    struct CacheUse {
        qint64 lifetimeSeconds = 0;
    };
    std::optional<CacheUse> cache;
};

} // namespace platform::net
