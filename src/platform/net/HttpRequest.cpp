/*
 * Builds the requests the HTTP client sends. Each factory fills a default request with the
 * address, redirect rule and time-out, and the POST ones also add a Content-Type header and a
 * body. Form bodies and query strings share one encoding, encodedFields.
 */
#include "platform/net/HttpRequest.h"

namespace platform::net {

HttpRequest HttpRequest::get(const QUrl &url, Redirects redirects, int timeoutMs)
{
    HttpRequest request;
    request.url = url;
    request.redirects = redirects;
    request.timeoutMs = timeoutMs;
    return request;
}

HttpRequest HttpRequest::formPost(const QUrl &url, const QList<FormField> &fields, Redirects redirects, int timeoutMs)
{
    return rawPost(url, encodedFields(fields), "application/x-www-form-urlencoded; charset=utf-8", redirects,
                   timeoutMs);
}

HttpRequest HttpRequest::rawPost(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                                 Redirects redirects, int timeoutMs)
{
    HttpRequest request;
    request.method = Method::Post;
    request.url = url;
    request.redirects = redirects;
    request.timeoutMs = timeoutMs;
    request.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    request.body = body;
    return request;
}

QByteArray HttpRequest::encodedFields(const QList<FormField> &fields)
{
    QByteArrayList pairs;
    for (const FormField &field : fields)
        pairs.append(QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second));
    // An empty list gives an empty body; the fields ("q", "a b") and ("n", "1") give
    // "q=a%20b&n=1".
    return pairs.join('&');
}

QString HttpRequest::withQuery(const QString &address, const QList<FormField> &fields)
{
    if (fields.isEmpty())
        return address;
    // An address that already has a query takes the fields after "&", so "x?a=1" with ("b", "2")
    // becomes "x?a=1&b=2".
    const QChar joint = address.contains(u'?') ? u'&' : u'?';
    return address + joint + QString::fromLatin1(encodedFields(fields));
}

} // namespace platform::net
