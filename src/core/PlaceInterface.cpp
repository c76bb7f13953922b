/*
 * Builds form posts to the place interface and sends them without reading any answer. Each public
 * method gathers its fields and hands them to post, which first asks RequestURL for an address;
 * when that yields none, the request is only logged and dropped.
 */
#include "core/PlaceInterface.h"

#include "core/CoreLogging.h"
#include "core/DeviceHelpers.h"
#include "core/RequestURL.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QDebug>

using platform::net::HttpRequest;

namespace {

const QString kAppId = QStringLiteral("5");

// The HttpClient gets an empty callback, so the answer is never looked at; the body is still
// capped at kPageAnswerBytes and redirects stay on the same origin.
void post(const std::optional<QString> &address, const QList<HttpRequest::FormField> &fields)
{
    if (!address) {
        qCDebug(lcCore, "place request skipped: no device id");
        return;
    }
    // TolerantMode lets an address built from settings text still parse when it holds characters a
    // strict parse would reject.
    HttpRequest request =
        HttpRequest::formPost(QUrl(*address, QUrl::TolerantMode), fields, HttpRequest::Redirects::SameOrigin);
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    platform::net::HttpClient::send(request, QCoreApplication::instance(), {});
}

} // namespace

void PlaceInterface::submitDevice(const QString &deviceToken)
{
    // The address already needs a readable device id, so the field's empty fallback only matters
    // if a second read of the id fails.
    post(RequestURL::submitDevice(), {{QStringLiteral("appid"), kAppId},
                                      {QStringLiteral("version"), getBundleVersion()},
                                      {QStringLiteral("deviceID"), getDeviceId().value_or(QString())},
                                      {QStringLiteral("deviceToken"), deviceToken}});
}

void PlaceInterface::addTrack(const QString &type, const QString &aboutId)
{
    post(RequestURL::userTrack(), {{QStringLiteral("appid"), kAppId},
                                   {QStringLiteral("deviceID"), getDeviceId().value_or(QString())},
                                   {QStringLiteral("type"), type},
                                   {QStringLiteral("aboutid"), aboutId}});
}
