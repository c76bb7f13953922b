/*
 * Fetches one page of a POI's comments and turns each entry into a record of the same class.
 * getPoiCommentByClientid cancels any page in flight and marks hasDone while the request runs; the
 * answer or the transport error clears it before answered or fail runs one callback. answered
 * takes the own comment from "one" first, so produceData can drop the page's entries by that
 * author. Records come from fromJson, which reads the shared comment fields and then shortens the
 * text.
 */
#include "poi/GetPoiComment.h"

#include "core/RecordFields.h"
#include "core/ServerAnswer.h"
#include "poi/PoiLogging.h"
#include "poi/PoiRequest.h"

#include <QRegularExpression>

using platform::foundation::JsonValue;
using namespace Qt::StringLiterals;

namespace {

// Runs of three or more line feeds become two.
QString shortenedLineFeeds(const QString &text)
{
    // Example: "a\n\n\n\nb" becomes "a\n\nb"; a run of exactly two line feeds is left as it is.
    static const QRegularExpression longRun(QStringLiteral("\n{3,}"));
    QString shortened = text;
    return shortened.replace(longRun, QStringLiteral("\n\n"));
}

} // namespace

GetPoiComment::GetPoiComment()
    : requestContext_(std::make_unique<QObject>())
{
}

GetPoiComment::~GetPoiComment()
{
    // Cancelling here keeps a pending answer from calling back into a destroyed fetcher.
    cancle();
}

std::shared_ptr<GetPoiComment> GetPoiComment::fromJson(const JsonValue &comment)
{
    auto record = std::make_shared<GetPoiComment>();
    record->readComment(comment);
    // The shortening comes after readComment, since that is what fills userComment.
    record->userComment = shortenedLineFeeds(record->userComment);
    record->commentIdString = comment.member("id"_L1).toScalar();
    return record;
}

void GetPoiComment::getPoiCommentByClientid(const QString &clientId, const QString &clientSecret, int poiId, int maxId,
                                            const QString &oauthToken, std::function<void()> finished,
                                            std::function<void()> failed)
{
    cancle();
    // hasDone means a request is in flight here; cancle acts only while it is set.
    hasDone = true;
    const bool withToken = !oauthToken.isEmpty();
    getPoiRequest_ = platform::net::HttpClient::send(
        PoiRequest::commentPage(clientId, clientSecret, poiId, maxId, oauthToken), requestContext_.get(),
        {[this, withToken, finished, failed](const platform::net::HttpResponse &response) {
             // Cleared before the callbacks run, so a cancle called from inside them does nothing.
             hasDone = false;
             answered(response, withToken, finished, failed);
         },
         [this, failed](const platform::net::TransportError &) {
             hasDone = false;
             // The address holds the secret and the token: only the path is logged.
             qCDebug(lcPoi) << "comment page failed: /poi_comment/get_list";
             fail(failed);
         }});
}

void GetPoiComment::answered(const platform::net::HttpResponse &response, bool withToken,
                             const std::function<void()> &finished, const std::function<void()> &failed)
{
    const JsonValue answer = JsonValue::parse(response.body);
    if (!ServerAnswer::succeeded(response, answer)) {
        fail(failed);
        return;
    }
    const JsonValue data = answer.member("data"_L1);
    const JsonValue list = data.member("list"_L1);
    // An empty page finishes rather than fails, leaving allCommentNumber and pageEntryCount as
    // they were.
    if (!list.isArray() || list.elements().isEmpty()) {
        // No usable list: the end of the comments.
        commentDataArray.clear();
        if (finished)
            finished();
        return;
    }
    const JsonValue one = data.member("one"_L1);
    // Set before produceData, which reads the own comment's author name to filter the page.
    if (withToken && one.isObject())
        userCommentDataArray = {fromJson(one)};
    allCommentNumber = RecordFields::integer32(data, "total_number"_L1);
    produceData(list);
    if (finished)
        finished();
}

void GetPoiComment::fail(const std::function<void()> &failed)
{
    commentDataArray.clear();
    if (failed)
        failed();
}

void GetPoiComment::cancle()
{
    if (!hasDone)
        return;
    getPoiRequest_.cancel();
    getPoiRequest_ = {};
    hasDone = false;
}

void GetPoiComment::produceData(const JsonValue &list)
{
    isDeleteUserCommentFlag = false;
    const QList<JsonValue> elements = list.elements();
    // Counted before any filtering, so a page of 20 that loses its own-author entry still counts
    // 20 and paging goes on.
    pageEntryCount = int(elements.size());
    if (elements.isEmpty())
        return;
    commentDataArray.clear();
    // An own comment without a name would match every nameless entry.
    const QString ownName = userCommentDataArray.isEmpty() ? QString() : userCommentDataArray.first()->userName;
    for (const JsonValue &element : elements) {
        if (!isComment(element))
            continue;
        std::shared_ptr<GetPoiComment> record = fromJson(element);
        if (!ownName.isEmpty() && record->userName == ownName) {
            isDeleteUserCommentFlag = true;
            continue;
        }
        commentDataArray.append(std::move(record));
    }
}
