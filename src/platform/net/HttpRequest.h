#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform::net {

// What to send. Built by the factory functions; fields stay open so that
// DownloadRequest can add its own headers (Range, Accept-Encoding).
struct HttpRequest {
    enum class Method { Get, Post };
    // SameOrigin is for requests that carry a secret or a token: a redirect
    // to another scheme, host or port would hand it over, so it is refused and
    // the request fails as a transport error.
    enum class Redirects { Follow, SameOrigin };

    // A form field, in the order it goes into the body.
    using FormField = QPair<QString, QString>;

    static constexpr int kDefaultTimeoutMs = 60000;
    // The bound of an answer that holds one record or one page of a list: a
    // place with its comments, a page of comments or photos, a log-in, the
    // version check, the advertisements, the categories or topics. Real ones
    // are a few KiB, the longest a page of 200 photos at 23 KiB: this leaves
    // room of over 300 times. Only the answers that hold the whole catalogue
    // keep the room of API_MAX_BYTES.
    static constexpr qint64 kPageAnswerBytes = 8 * 1024 * 1024;

    static HttpRequest get(const QUrl &url, Redirects redirects = Redirects::Follow, int timeoutMs = kDefaultTimeoutMs);
    // application/x-www-form-urlencoded body, UTF-8, every key and value escaped.
    static HttpRequest formPost(const QUrl &url, const QList<FormField> &fields, Redirects redirects,
                                int timeoutMs = kDefaultTimeoutMs);
    // A body built by the caller (a multipart form, say), sent as it is.
    static HttpRequest rawPost(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                               Redirects redirects, int timeoutMs = kDefaultTimeoutMs);

    // "key=value" joined by "&", every key and value percent-encoded as UTF-8
    // ("+", "&", "=", "#" and "%" included), so the server reads back exactly
    // these texts. The one encoding of queries and form bodies.
    static QByteArray encodedFields(const QList<FormField> &fields);
    // address with fields added to its query.
    static QString withQuery(const QString &address, const QList<FormField> &fields);

    Method method = Method::Get;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Redirects redirects = Redirects::Follow;
    // The longest wait without any byte moving before the request fails.
    int timeoutMs = kDefaultTimeoutMs;
    // HttpClient::send holds an answer whole, so it bounds it: an answer that
    // says or turns out longer than maxBodyBytes (decompressed), or is not
    // whole deadlineMs after the start, fails as a transport error. Unset, the
    // settings API_MAX_BYTES and API_DEADLINE_SECONDS apply. Where a request
    // is built, its road sets the bound its answers need (kPageAnswerBytes for
    // all but the catalogue's). A stream hands its body on and its caller
    // bounds it.
    std::optional<qint64> maxBodyBytes;
    std::optional<int> deadlineMs;
    // Certificates trusted for this request besides the system's own (a
    // server with a certificate of its own making). Verification stays on.
    QList<QSslCertificate> trustedCertificates;

    // Opt-in for GET: each good answer is kept in the response cache, whatever
    // the server's cache headers say, and the kept one is served when a later
    // load of the same address fails. lifetimeSeconds 0 keeps it for good.
    struct CacheUse {
        qint64 lifetimeSeconds = 0;
    };
    std::optional<CacheUse> cache;
};

} // namespace platform::net
