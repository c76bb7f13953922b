/*
 * Builds the library's own requests and judges their answers. Each request has its body limited to
 * a page-sized answer and follows redirects only within the same origin. Success is decided by
 * ServerAnswer from the response and its body parsed as JSON.
 */
#include "library/LibraryRequest.h"

#include "core/DeviceHelpers.h"
#include "core/RequestURL.h"
#include "core/ServerAnswer.h"
#include "platform/services/Settings.h"

using platform::net::HttpRequest;
using platform::services::Settings;

namespace {

constexpr char kAdTag[] = "vktjhd_gg";

} // namespace

HttpRequest LibraryRequest::feedback(const QString &content)
{
    // A device without an id sends an empty device_id rather than leaving the field out.
    const QList<HttpRequest::FormField> fields{
        {QStringLiteral("client_id"), Settings::value(QStringLiteral("CLIENT_ID"))},
        {QStringLiteral("device_id"), getDeviceId().value_or(QString())},
        {QStringLiteral("content"), content}};
    HttpRequest request =
        HttpRequest::formPost(QUrl(RequestURL::feedbackUrl()), fields, HttpRequest::Redirects::SameOrigin);
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    return request;
}

HttpRequest LibraryRequest::advertisements()
{
    const QString address = HttpRequest::withQuery(
        Settings::value(QStringLiteral("API_BASE")) + QStringLiteral("app/get_ad"),
        RequestURL::clientPair() << HttpRequest::FormField{QStringLiteral("app_version"), getBundleVersion()}
                                 << HttpRequest::FormField{QStringLiteral("tag"), QString::fromLatin1(kAdTag)});
    HttpRequest request = HttpRequest::get(QUrl(address), HttpRequest::Redirects::SameOrigin);
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    // A default CacheUse sends this request through the response cache.
    request.cache = HttpRequest::CacheUse{};
    return request;
}

platform::foundation::JsonValue LibraryRequest::answer(const QByteArray &body)
{
    return platform::foundation::JsonValue::parse(body);
}

bool LibraryRequest::succeeded(const platform::net::HttpResponse &response)
{
    return ServerAnswer::succeeded(response, answer(response.body));
}
