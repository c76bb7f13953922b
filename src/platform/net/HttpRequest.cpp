#include "platform/net/HttpRequest.h"

namespace platform::net {

HttpRequest HttpRequest::get(const QUrl &url, int timeoutMs)
{
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    return request;
}

HttpRequest HttpRequest::formPost(const QUrl &url, const QList<FormField> &fields,
                                  Redirects redirects, int timeoutMs)
{
    HttpRequest request;
    request.method = Method::Post;
    request.url = url;
    request.redirects = redirects;
    request.timeoutMs = timeoutMs;
    request.headers.append(qMakePair(QByteArray("Content-Type"),
                                      QByteArray("application/x-www-form-urlencoded; charset=utf-8")));
    QByteArrayList pairs;
    for (const FormField &field : fields)
        pairs.append(QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second));
    request.body = pairs.join('&');
    return request;
}

} // namespace platform::net
