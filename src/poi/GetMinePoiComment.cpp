#include "poi/GetMinePoiComment.h"

#include "core/ServerAnswer.h"
#include "platform/net/HttpClient.h"
#include "poi/PoiLogging.h"
#include "poi/PoiRequest.h"

#include <QCoreApplication>

using platform::foundation::JsonValue;
using namespace Qt::StringLiterals;

void GetMinePoiComment::getMineCommentByClientid(const QString &clientId, int poiId, std::function<void()> finished,
                                                 std::function<void()> failed, QObject *context)
{
    // The callbacks hold the fetcher until the answer; a gone context drops them.
    const QPointer<QObject> guard = context;
    const bool guarded = context != nullptr;
    const auto alive = [guard, guarded] { return !guarded || guard; };
    platform::net::HttpClient::send(
        PoiRequest::ownComment(clientId, poiId), QCoreApplication::instance(),
        {[self = shared_from_this(), alive, finished, failed](const platform::net::HttpResponse &response) {
             const JsonValue answer = JsonValue::parse(response.body);
             if (!ServerAnswer::succeeded(response, answer)) {
                 if (alive() && failed)
                     failed();
                 return;
             }
             self->produceData(answer.member("data"_L1));
             if (alive() && finished)
                 finished();
         },
         [self = shared_from_this(), alive, failed](const platform::net::TransportError &) {
             // The address holds the token: only the path is logged.
             qCDebug(lcPoi) << "own comment failed: /poi/comment/get_one_by_user";
             if (alive() && failed)
                 failed();
         }});
}

void GetMinePoiComment::produceData(const JsonValue &data)
{
    // A missing, null or empty "data": no own comment, the fields stay.
    if (!data.isObject() || data.elements().isEmpty())
        return;
    readComment(data);
}
