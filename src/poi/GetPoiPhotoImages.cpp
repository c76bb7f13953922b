/*
 * Requests one page of a POI's photo list, checks the server's answer, and fills allDataArray with
 * one Photo per element carrying a usable url. The request handle is kept so that a new call
 * cancels the one before it, and loading_ brackets each exchange from the send to its answer or
 * transport error. Failures go through fail, which empties the list before calling back.
 */
#include "poi/GetPoiPhotoImages.h"

#include "core/ServerAnswer.h"
#include "platform/foundation/Value.h"
#include "poi/PoiLogging.h"
#include "poi/PoiRequest.h"

using platform::foundation::JsonValue;

namespace {

// A member as the server sent it, as text; empty when absent or null.
QString textOf(const JsonValue &element, const char *key)
{
    const QVariant value = element.member(QLatin1StringView(key)).toScalar();
    // Any scalar, a numeric id included, is turned into text here, so the Photo fields are all
    // strings.
    return value.isValid() ? platform::foundation::description(value) : QString();
}

} // namespace

GetPoiPhotoImages::GetPoiPhotoImages(QObject *parent)
    : QObject(parent)
{
}

void GetPoiPhotoImages::getAllPoiPhotoImagesByClientid(const QString &clientId, const QString &clientSecret,
                                                       qint32 poiId, qint32 maxId, Callback finished, Callback failed)
{
    // Cancelled before the new send, so only the latest page's answer reaches the callbacks.
    getAllPoiImagesRequest_.cancel();
    loading_ = true;
    getAllPoiImagesRequest_ =
        platform::net::HttpClient::send(PoiRequest::photoList(clientId, clientSecret, poiId, maxId), this,
                                        {[this, finished, failed](const platform::net::HttpResponse &response) {
                                             loading_ = false;
                                             answered(response, finished, failed);
                                         },
                                         [this, failed](const platform::net::TransportError &) {
                                             loading_ = false;
                                             // The address holds the secret: only the path is logged.
                                             qCDebug(lcPoi) << "photo list failed: /poi/get_pic_list";
                                             fail(failed);
                                         }});
}

void GetPoiPhotoImages::answered(const platform::net::HttpResponse &response, const Callback &finished,
                                 const Callback &failed)
{
    const JsonValue answer = JsonValue::parse(response.body);
    const JsonValue data = answer.member(QLatin1StringView("data"));
    if (!ServerAnswer::succeeded(response, answer) || !data.isObject()) {
        fail(failed);
        return;
    }
    // A data object without a photo list ends the exchange silently.
    const JsonValue photoList = data.member(QLatin1StringView("photo_list"));
    // When photo_list is not an array, neither callback runs and allDataArray keeps the previous
    // page.
    if (photoList.isArray())
        produceAllData(photoList, finished, failed);
}

void GetPoiPhotoImages::produceAllData(const JsonValue &photoList, const Callback &finished, const Callback &failed)
{
    if (!photoList.isArray()) {
        // Unlike fail, this path leaves allDataArray as it was.
        if (failed)
            failed();
        return;
    }
    allDataArray_.clear();
    for (const JsonValue &element : photoList.elements()) {
        const QString url = textOf(element, "url");
        // A url that is absent, null or the text "null" skips the element; otherwise a url "abc"
        // yields "abc80" for the small picture and "abc670" for the big one.
        if (url.isEmpty() || url == QLatin1String("null"))
            continue;
        allDataArray_.append({url + QStringLiteral("80"), url + QStringLiteral("670"), textOf(element, "author_name"),
                              textOf(element, "id"), textOf(element, "created")});
    }
    if (finished)
        finished();
}

void GetPoiPhotoImages::fail(const Callback &failed)
{
    allDataArray_.clear();
    if (failed)
        failed();
}
