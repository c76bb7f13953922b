/*
 * Sends the app's API requests and turns their answers into success or failure callbacks. Each
 * public method builds a parameter map and calls sendRequestPath, which defers the request through
 * NetworkHold::whenFree. sendNow then checks reachability, builds a GET with a query or a form
 * POST, bounds the answer's size by path and sends it. AnswerQueue parses the answer off the main
 * thread and outcomeOf picks the callback to run, which then runs on the main thread only while
 * its context object still exists. The client credentials and any stored token head every
 * parameter list.
 */
#include "core/VKAPIClient.h"

#include "core/CoreLogging.h"
#include "core/KeychainKeys.h"
#include "core/RequestURL.h"
#include "core/ServerAnswer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/AnswerQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetworkHold.h"
#include "platform/net/Reachability.h"
#include "platform/services/Keychain.h"
#include "platform/services/Settings.h"

#include <QDebug>
#include <QPointer>
#include <QUrl>

#include <optional>

using platform::foundation::JsonValue;
using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::services::Settings;

namespace {

// GET requests give up after 30 seconds; formPost is given no timeout here.
constexpr int kGetTimeoutMs = 30000;

// The bound of a road's answers. The catalogue's hold every guide, 50,000 and
// more: they keep the room of API_MAX_BYTES. Every other road answers with one
// record or one page of a list.
std::optional<qint64> answerBound(const QString &path)
{
    // Compared with the path as handed to sendNow, without the base address.
    static const QStringList catalogueRoads{QStringLiteral("guide/get_all")};
    if (catalogueRoads.contains(path))
        return std::nullopt;
    // Every other path gets HttpRequest's page-sized cap.
    return HttpRequest::kPageAnswerBytes;
}

using Parameters = QList<HttpRequest::FormField>;

// The credentials, then the access token while one is stored: read anew for
// every request, so a log-in or log-out counts from the next request on.
Parameters headParameters()
{
    // clientPair comes first, so the credentials precede the token and the call's own fields.
    Parameters head = RequestURL::clientPair();
    const auto token = platform::services::Keychain::get(kAccessTokenKeychainKey);
    // A missing or empty token sends no oauth_token field at all.
    if (token && !token->isEmpty())
        head.append({QStringLiteral("oauth_token"), *token});
    return head;
}

Parameters requestParameters(const QVariantMap &params)
{
    Parameters all = headParameters();
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        all.append({it.key(), platform::foundation::description(it.value())});
    return all;
}

void fail(const VKAPIClient::Failure &failure, const char *domain, qint64 code, const QVariant &description = {})
{
    // A null failure callback makes the failure silent.
    if (failure)
        failure({QString::fromUtf8(domain), code, description});
}

JsonValue parseDocument(const QByteArray &data)
{
    QString error;
    JsonValue document = JsonValue::parse(data, &error);
    // An undefined document marks a parse failure: the parser's message is logged and the
    // undefined document returned, which outcomeOf reads as having no status.
    if (document.isUndefined())
        qCWarning(lcCore).noquote() << QStringLiteral("Error---%1").arg(error);
    return document;
}

using Outcome = platform::net::AnswerQueue::Outcome;

Outcome failing(const VKAPIClient::Failure &failure, const char *domain, qint64 code, const QVariant &description = {})
{
    // No failure callback means no outcome, so nothing is posted to the main thread.
    if (!failure)
        return {};
    // The error is built now, on the reading thread, and captured by value with the callback.
    return [failure, error = VKAPIError{QString::fromUtf8(domain), code, description}] { failure(error); };
}

Outcome succeeding(const VKAPIClient::Answered &success, QByteArray &answer, const JsonValue &document)
{
    // success is a variant: a Reading builds its outcome from the document here, off the main
    // thread, while a plain Success gets both bytes and document later on the main thread.
    if (const auto *reading = std::get_if<VKAPIClient::Reading>(&success)) {
        // The document holds all a reading needs: the answer's bytes, tens of
        // MiB for a catalogue, go before it makes its records.
        answer = QByteArray();
        // An empty Reading yields no outcome.
        return *reading ? (*reading)(document) : Outcome();
    }
    const auto &callback = std::get<VKAPIClient::Success>(success);
    if (!callback)
        return {};
    // answer and document are captured by value into the main-thread closure.
    return [callback, answer, document] { callback(answer, document); };
}

// An answer that is not JSON (an error page, an empty body) fails as the
// network would, so that no caller waits for it, and so does a status 1 in an
// answer that is not 2xx; a JSON answer without "status" reaches neither
// callback. Only a failure needs the whole answer as values: converting a
// catalogue answer took twice as long as parsing it.
Outcome outcomeOf(platform::net::HttpResponse &response, const char *domain, const VKAPIClient::Answered &success,
                  const VKAPIClient::Failure &failure)
{
    const JsonValue document = parseDocument(response.body);
    // member on a document that did not parse stays undefined, so a non-JSON body takes the
    // failure below.
    const JsonValue status = document.member(QLatin1StringView("status"));
    // Without a status nothing says the request did what was asked: a failure,
    // so that no screen waits on it for ever.
    if (status.isUndefined())
        return failing(failure, VKAPIClient::kNetworkErrorDomain, VKAPIClient::kNetworkErrorCode);
    // The status as an integer, needed only once the success test has failed.
    const qint64 code = platform::foundation::intValue(status.toScalar());
    // ServerAnswer::succeeded judges the response and document together; its test is not repeated
    // here.
    if (ServerAnswer::succeeded(response, document))
        return succeeding(success, response.body, document);
    // Any status other than 1 is a server error in this call's domain, e.g. status 5 on a GET
    // fails with kGetDomain, code 5 and the whole document as values.
    if (code != 1)
        return failing(failure, domain, code, document.toVariant());
    qCWarning(lcCore) << "a success body in an HTTP" << response.statusCode << "answer";
    // Status 1 that did not pass the success test, as under a non-2xx HTTP status, is reported as
    // a network failure.
    return failing(failure, VKAPIClient::kNetworkErrorDomain, VKAPIClient::kNetworkErrorCode);
}

// Reads the answer off the main thread; its callback runs on the main thread
// while context lives.
void handleAnswer(platform::net::HttpResponse response, const char *domain, VKAPIClient::Answered success,
                  VKAPIClient::Failure failure, QObject *context)
{
    // Taken before response is moved into the lambda below, after which it could not be read here.
    const qsizetype answerBytes = response.body.size();
    platform::net::AnswerQueue::read(answerBytes,
                                     [response = std::move(response), domain, success = std::move(success),
                                      failure = std::move(failure),
                                      guard = QPointer<QObject>(context)]() mutable -> Outcome {
                                         Outcome outcome = outcomeOf(response, domain, success, failure);
                                         // No outcome means no main-thread step at all.
                                         if (!outcome)
                                             return {};
                                         // guard watches context: if context is destroyed before
                                         // this runs, the outcome is dropped.
                                         return [outcome = std::move(outcome), guard] {
                                             if (guard)
                                                 outcome();
                                         };
                                     });
}

void putWhenPositive(QVariantMap &params, const QString &key, qint64 value)
{
    // Zero and negative values leave the field out entirely, e.g. page 0 sends no page field.
    if (value > 0)
        params.insert(key, value);
}

} // namespace

VKAPIClient &VKAPIClient::sharedAPIClient()
{
    // Lives for the whole process, as every screen may hold a request on it.
    static auto *client = new VKAPIClient;
    return *client;
}

JsonValue VKAPIClient::responseDocument(const QByteArray &data) const
{
    return parseDocument(data);
}

bool VKAPIClient::isAuthenticated() const
{
    // Login state is the "vesklogin" flag in the user defaults; the keychain token is not
    // consulted.
    return platform::foundation::UserDefaults::standard().boolForKey(QStringLiteral("vesklogin"));
}

QString VKAPIClient::stringFromBaseURL(const QString &url, const QVariantMap &params) const
{
    // The full GET address: url with the head parameters and params appended as its query.
    return HttpRequest::withQuery(url, requestParameters(params));
}

void VKAPIClient::sendRequestPath(const QString &path, const QVariantMap &params, const QString &method,
                                  Answered success, Failure failure, QObject *context)
{
    // Without a context the client itself scopes the request, and it lives for the whole process.
    QObject *receiver = context ? context : this;
    platform::net::NetworkHold::whenFree(
        receiver, [this, path, params, method, success = std::move(success), failure = std::move(failure), receiver] {
            // The queued lambda holds its own copies of path, params, method and both callbacks,
            // as the caller's arguments may be gone by the time it runs.
            sendNow(path, params, method, success, failure, receiver);
        });
}

void VKAPIClient::sendNow(const QString &path, const QVariantMap &params, const QString &method,
                          const Answered &success, const Failure &failure, QObject *context)
{
    // An unreachable network fails at once with kNetNotAvailableDomain, and no request is sent.
    if (platform::net::Reachability::currentStatus() == platform::net::NetworkStatus::NotReachable) {
        fail(failure, kNetNotAvailableDomain, kNetworkErrorCode);
        return;
    }
    const QString address = Settings::value(QStringLiteral("API_BASE")) + path;
    const bool isGet = method == QLatin1String("GET");
    // Any method string but GET or POST returns here without calling either callback.
    if (!isGet && method != QLatin1String("POST"))
        return;

    // The address holds the client secret and the token: only the path is
    // logged, and redirects stay on this server.
    const auto redirects = HttpRequest::Redirects::SameOrigin;
    // GET puts every parameter into the address; POST sends them as a form body to the bare
    // address.
    HttpRequest request = isGet ? HttpRequest::get(QUrl(stringFromBaseURL(address, params)), redirects, kGetTimeoutMs)
                                : HttpRequest::formPost(QUrl(address), requestParameters(params), redirects);
    // The catalogue path gets no cap here, as answerBound decides.
    request.maxBodyBytes = answerBound(path);
    const char *domain = isGet ? kGetDomain : kPostDomain;
    HttpClient::send(request, context,
                     {[domain, success, failure, context](const platform::net::HttpResponse &response) {
                          handleAnswer(response, domain, success, failure, context);
                      },
                      [path, isGet, failure](const platform::net::TransportError &) {
                          // Only POST failures add the extra marker line; both log the path, never
                          // the full address with its secrets.
                          if (!isGet)
                              qCWarning(lcCore).noquote() << QStringLiteral("--------请求错误---------");
                          qCWarning(lcCore).noquote() << "request failed:" << path;
                          // Every transport error maps to the same network domain and code.
                          fail(failure, kNetworkErrorDomain, kNetworkErrorCode);
                      }});
}

void VKAPIClient::getGuideCategoryListMobile(bool mobile, Answered successBlock, Failure failureBlock, QObject *context)
{
    // The flag is sent as 0 or 1.
    sendRequestPath(QStringLiteral("guide_clazz/get_list"), {{QStringLiteral("mobile_guide"), int(mobile)}},
                    QStringLiteral("GET"), std::move(successBlock), std::move(failureBlock), context);
}

void VKAPIClient::getAllGuideListWithCatoryId(int catoryId, bool mobileGuide, int orderType, int modified,
                                              Answered success, Failure failure, QObject *context)
{
    // order_type is raised to at least 1, e.g. 0 sends 1; mobile_guide is always sent.
    QVariantMap params{{QStringLiteral("mobile_guide"), int(mobileGuide)},
                       {QStringLiteral("order_type"), qMax(orderType, 1)}};
    putWhenPositive(params, QStringLiteral("category_id"), catoryId);
    putWhenPositive(params, QStringLiteral("modified"), modified);
    sendRequestPath(QStringLiteral("guide/get_all"), params, QStringLiteral("GET"), std::move(success),
                    std::move(failure), context);
}

void VKAPIClient::getCommentListByGuideId(int guideId, int count, int page, int sinceId, int maxId, Answered success,
                                          Failure failure, QObject *context)
{
    QVariantMap params;
    // Every field here is optional: with all arguments zero the request carries only the head
    // parameters.
    putWhenPositive(params, QStringLiteral("guide_id"), guideId);
    putWhenPositive(params, QStringLiteral("count"), count);
    putWhenPositive(params, QStringLiteral("page"), page);
    putWhenPositive(params, QStringLiteral("since_id"), sinceId);
    putWhenPositive(params, QStringLiteral("max_id"), maxId);
    sendRequestPath(QStringLiteral("guide_com/get_list"), params, QStringLiteral("GET"), std::move(success),
                    std::move(failure), context);
}

void VKAPIClient::submitCommentWithGuideId(int guideId, const QString &content, Answered success, Failure failure,
                                           QObject *context)
{
    // content goes in as given, even when empty, in the POST form body.
    sendRequestPath(QStringLiteral("guide_com/add"),
                    {{QStringLiteral("guide_id"), guideId}, {QStringLiteral("content"), content}},
                    QStringLiteral("POST"), std::move(success), std::move(failure), context);
}

void VKAPIClient::getAppListWithSuccess(Answered success, Failure failure, QObject *context)
{
    sendRequestPath(QStringLiteral("app/out_relations"), {}, QStringLiteral("GET"), std::move(success),
                    std::move(failure), context);
}

void VKAPIClient::getOperationWithCount(unsigned count, Answered success, Failure failure, QObject *context)
{
    QVariantMap params;
    // count is unsigned, so only 0 is left out.
    putWhenPositive(params, QStringLiteral("count"), count);
    sendRequestPath(QStringLiteral("operation/get_top"), params, QStringLiteral("GET"), std::move(success),
                    std::move(failure), context);
}

void VKAPIClient::getPushExtendInfoWithId(unsigned id, Answered success, Failure failure, QObject *context)
{
    sendRequestPath(QStringLiteral("app/get_push_extend"), {{QStringLiteral("id"), id}}, QStringLiteral("GET"),
                    std::move(success), std::move(failure), context);
}

void VKAPIClient::getMobileDownloadLimitSuccess(Answered success, Failure failure, QObject *context)
{
    sendRequestPath(QStringLiteral("guide/get_mobile_download_limit"), {}, QStringLiteral("GET"), std::move(success),
                    std::move(failure), context);
}

void VKAPIClient::newVersionCheckSuccess(Answered success, Failure failure, QObject *context)
{
    sendRequestPath(QStringLiteral("app/exist_advanced"), {}, QStringLiteral("GET"), std::move(success),
                    std::move(failure), context);
}

void VKAPIClient::getPoiInfoWithComment(int poiId, unsigned count, Answered success, Failure failure, QObject *context)
{
    // poi_id and count are sent even when zero.
    sendRequestPath(QStringLiteral("poi/get_info_with_comment"),
                    {{QStringLiteral("poi_id"), poiId}, {QStringLiteral("count"), count}}, QStringLiteral("GET"),
                    std::move(success), std::move(failure), context);
}
