/*
 * Turns a URL, a method and ordered parameters into a query, a url-encoded form or a multipart
 * body, then sends it through HttpClient with the API's certificates. The answer's bytes go to
 * handleResponseData, which parses JSON and reports a result or a WBError to the weak delegate.
 * Transport failures and an unsendable body also end in fail. Nothing starts until connect.
 * connection_ is the context of every callback, so disconnect or a new connect silences the
 * previous attempt.
 */
#include "account/weibo/WBRequest.h"

#include "account/weibo/WBEncode.h"
#include "account/weibo/WBServer.h"
#include "account/weibo/WeiboLogging.h"
#include "platform/foundation/JsonValue.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

using platform::foundation::JsonValue;
using platform::net::HttpClient;
using platform::net::HttpRequest;

namespace {

bool isText(const QVariant &value)
{
    // Only QString counts as text for queries and forms, and any other non-binary value is left
    // out there. multipartBody still writes such a value as a text part through toString.
    return value.typeId() == QMetaType::QString;
}

bool isBinary(const QVariant &value)
{
    return value.typeId() == QMetaType::QImage || value.typeId() == QMetaType::QByteArray;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If saving fails, the bytes stay empty and the part is sent with no content.
    image.save(&buffer, "PNG");
    return bytes;
}

// One part: its headers, a blank line, its content; each part starts with the
// boundary line and the body ends with the closing one.
QByteArray part(const QString &name, const QVariant &value)
{
    const QByteArray disposition = "Content-Disposition: form-data; name=\"" + name.toUtf8() + '"';
    if (value.typeId() == QMetaType::QImage)
        return disposition
               + "; filename=\"file.png\"\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n"
               + pngBytes(value.value<QImage>());
    if (value.typeId() == QMetaType::QByteArray)
        return disposition + "\r\nContent-Type: content/unknown\r\nContent-Transfer-Encoding: binary\r\n\r\n"
               + value.toByteArray();
    return disposition + "\r\n\r\n" + value.toString().toUtf8();
}

std::optional<QByteArray> multipartBody(const WBParams &params)
{
    const QByteArray boundary = WBRequest::kBoundary;
    QByteArray body;
    // The texts first, then the binary parts, as the API expects.
    for (const bool binary : {false, true}) {
        for (const auto &[name, value] : params) {
            if (isBinary(value) != binary)
                continue;
            const QByteArray content = part(name, value);
            // The whole part is checked, headers included, because a name or value containing the
            // boundary would end the part early. In that case the request is refused rather than
            // sent.
            if (content.contains(boundary))
                return std::nullopt;
            // For one text a=b with boundary B, the body is "--B\r\n", then the disposition line
            // with name "a", a blank line, "b\r\n", and the closing "--B--\r\n".
            body += "--" + boundary + "\r\n" + content + "\r\n";
        }
    }
    return body + "--" + boundary + "--\r\n";
}

WBError unreadable(const char *why)
{
    // The reason is stored as text under kCodeKey, such as "200" for an answer that is not JSON.
    return {WBError::kDomain, WBError::kUnreadable, {{WBError::kCodeKey, QString::fromLatin1(why)}}};
}

} // namespace

std::unique_ptr<WBRequest> WBRequest::requestWithURL(const QString &url, const QString &httpMethod,
                                                     const WBParams &params, PostDataType postDataType,
                                                     const QMap<QByteArray, QByteArray> &httpHeaderFields,
                                                     WBRequestDelegate *delegate)
{
    // The constructor is private, so std::make_unique cannot reach it from here.
    std::unique_ptr<WBRequest> request(new WBRequest);
    request->url_ = url;
    request->httpMethod_ = httpMethod;
    request->params_ = params;
    request->postDataType_ = postDataType;
    request->httpHeaderFields_ = httpHeaderFields;
    request->delegate_ = delegate;
    return request;
}

std::unique_ptr<WBRequest> WBRequest::requestWithAccessToken(const QString &accessToken, const QString &url,
                                                             const QString &httpMethod, const WBParams &params,
                                                             PostDataType postDataType,
                                                             const QMap<QByteArray, QByteArray> &httpHeaderFields,
                                                             WBRequestDelegate *delegate)
{
    WBParams withToken = params;
    // The token is appended after the caller's parameters. It is a text value, so it reaches a
    // query or form as well as a multipart body.
    withToken.append({QStringLiteral("access_token"), accessToken});
    return requestWithURL(url, httpMethod, withToken, postDataType, httpHeaderFields, delegate);
}

QString WBRequest::serializeURL(const QString &url, const WBParams &params, const QString &httpMethod)
{
    if (httpMethod != QLatin1String("GET"))
        return url;
    // "…/x?a=1" gets "&" and "…/x" gets "?". With no text parameters, the address ends in the
    // joint alone.
    const QChar joint = QUrl(url).hasQuery() ? u'&' : u'?';
    return url + joint + stringFromDictionary(params);
}

QString WBRequest::stringFromDictionary(const WBParams &params)
{
    QStringList pairs;
    for (const auto &[name, value] : params)
        if (isText(value))
            pairs.append(name + u'=' + URLEncodedString(value.toString()));
    return pairs.join(u'&');
}

std::optional<QByteArray> WBRequest::postBody(const WBParams &params, PostDataType postDataType)
{
    switch (postDataType) {
    case PostDataType::None:
        return QByteArray();
    case PostDataType::Form:
        return stringFromDictionary(params).toUtf8();
    case PostDataType::Multipart:
        return multipartBody(params);
    }
    // Reached only for a value outside the enumeration.
    return QByteArray();
}

HttpRequest WBRequest::httpRequest(const QByteArray &body) const
{
    const QUrl address(serializeURL(url_, params_, httpMethod_));
    // A POST carries "multipart/form-data; boundary=" plus kBoundary for Multipart, and the form
    // type for both Form and None. Every other method is sent as a GET.
    HttpRequest request = httpMethod_ == QLatin1String("POST")
                              ? HttpRequest::rawPost(address, body,
                                                     postDataType_ == PostDataType::Multipart
                                                         ? QByteArray("multipart/form-data; boundary=") + kBoundary
                                                         : QByteArray("application/x-www-form-urlencoded"),
                                                     HttpRequest::Redirects::SameOrigin, kTimeoutMs)
                              : HttpRequest::get(address, HttpRequest::Redirects::SameOrigin, kTimeoutMs);
    for (auto it = httpHeaderFields_.begin(); it != httpHeaderFields_.end(); ++it)
        request.headers.append({it.key(), it.value()});
    request.trustedCertificates = WBServer::trustedCertificates();
    // A post, a user, a token: one record.
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    return request;
}

void WBRequest::connect()
{
    // Dropping the previous connection first means its late answer or error can no longer reach
    // the delegate.
    disconnect();
    connection_ = std::make_unique<QObject>();
    const std::optional<QByteArray> body = postBody(params_, postDataType_);
    if (!body) {
        qCWarning(lcWeibo) << "request not sent: a value holds the multipart boundary";
        // Reported from the event loop, as an answer would be.
        QMetaObject::invokeMethod(
            connection_.get(),
            [this] {
                fail({WBError::kDomain, WBError::kNotSent, {}});
            },
            Qt::QueuedConnection);
        return;
    }
    qCDebug(lcWeibo) << httpMethod_ << QUrl(url_).path();
    HttpClient::send(httpRequest(*body), connection_.get(),
                     {[this](const platform::net::HttpResponse &response) {
                          // The status is only reported. The body is parsed whatever the status,
                          // so an error status with a JSON error body still ends in kAnswerError.
                          if (WBRequestDelegate *delegate = delegate_.get())
                              delegate->didReceiveResponse(this, response.statusCode);
                          handleResponseData(response.body);
                      },
                      [this](const platform::net::TransportError &error) {
                          qCDebug(lcWeibo) << "transport failure" << error.code;
                          fail({WBError::kTransportDomain, int(error.code), {}});
                      }});
}

void WBRequest::disconnect()
{
    connection_.reset();
}

void WBRequest::handleResponseData(const QByteArray &data)
{
    if (WBRequestDelegate *delegate = delegate_.get())
        delegate->didReceiveRawData(this, data);
    const JsonValue value = JsonValue::parse(data);
    // An undefined value means the bytes are not JSON, reported as unreadable "200".
    if (value.isUndefined())
        return fail(unreadable("200"));
    const JsonValue errorCode = value.member(QLatin1StringView("error_code"));
    // {"error_code":21327,…} fails with the whole map as user info, whereas an error_code of 200
    // passes on as a normal result.
    if (!errorCode.isUndefined() && errorCode.toScalar().toLongLong() != 200)
        return fail({WBError::kDomain, WBError::kAnswerError, value.toVariant().toMap()});
    // A JSON null yields the raw bytes instead; for example, the body "null" arrives as
    // QByteArray("null").
    const QVariant result = value.kind() == JsonValue::Kind::Null ? QVariant(data) : value.toVariant();
    if (WBRequestDelegate *delegate = delegate_.get())
        delegate->didFinishLoadingWithResult(this, result);
}

void WBRequest::fail(const WBError &error)
{
    if (WBRequestDelegate *delegate = delegate_.get())
        delegate->didFailWithError(this, error);
}
