/*
 * Runs one version check against the open API and reports it through the stored callback.
 * checkVersion keeps the callback and sends a GET to app/verify_version with the client pair and
 * the bundle version. The answer and a transport failure both end in finish, which hands over the
 * four values and schedules the checker's deletion.
 */
#include "core/VKCheckVersion.h"

#include "core/DeviceHelpers.h"
#include "core/RequestURL.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Settings.h"

#include <QUrl>

using platform::foundation::JsonValue;
using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::services::Settings;

VKCheckVersion::VKCheckVersion(QObject *parent)
    : QObject(parent)
{
}

void VKCheckVersion::checkVersion(Result result)
{
    // Kept in a member so finish finds it whichever branch ends the check.
    result_ = std::move(result);
    const QString address = HttpRequest::withQuery(
        Settings::value(QStringLiteral("API_BASE")) + QStringLiteral("app/verify_version"),
        RequestURL::clientPair() + QList<HttpRequest::FormField>{{QStringLiteral("version"), getBundleVersion()}});
    HttpRequest request = HttpRequest::get(QUrl(address), HttpRequest::Redirects::SameOrigin);
    // Caps the body at the page-answer size; HttpClient reports a longer answer as a failure,
    // which ends the check as not over.
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    HttpClient::send(request, this,
                     {[this](const platform::net::HttpResponse &response) {
                          const JsonValue answer = JsonValue::parse(response.body);
                          // A body that is not JSON, or one whose "data" is not an object, gives
                          // an empty map here, so every text read from it is empty.
                          const QVariantMap data = answer.member(QLatin1StringView("data")).toVariant().toMap();
                          if (answer.contains(QLatin1StringView("data")))
                              finish(platform::foundation::boolValue(data.value(QStringLiteral("over"))),
                                     data.value(QStringLiteral("warning_version")).toString(),
                                     data.value(QStringLiteral("warning_url")).toString(),
                                     data.value(QStringLiteral("warning_content")).toString());
                          else
                              finish(false, {}, {}, {});
                      },
                      [this](const platform::net::TransportError &) { finish(false, {}, {}, {}); }});
}

void VKCheckVersion::finish(bool over, const QString &version, const QString &address, const QString &notice)
{
    // Taken out and cleared before it runs, so the callback runs at most once even if finish is
    // reached again.
    auto result = std::move(result_);
    result_ = nullptr;
    if (result)
        result(over, version, address, notice);
    // The checker lives for its one request; the caller does not keep it.
    deleteLater();
}
