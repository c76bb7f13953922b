#pragma once

#include "platform/net/HttpClient.h"
#include "poi/PoiCommentFields.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class GetPoiComment;
using PoiCommentList = QList<std::shared_ptr<GetPoiComment>>;

// A POI's comments, one page of at most 20 at a time, newest first and paged
// back by id, with the signed-in user's own comment when a token is sent.
// One object is both the page fetcher and, for the entries of a page and the
// own comment, the record of one comment. Main thread only.
class GetPoiComment : public PoiCommentFields {
public:
    static constexpr int kPageSize = 20;
    static constexpr int kTimeoutMs = 30000;

    GetPoiComment();
    ~GetPoiComment();
    // A record of one comment, its text's runs of line feeds shortened to two.
    static std::shared_ptr<GetPoiComment> fromJson(const platform::foundation::JsonValue &comment);

    // Sends the request of the page below maxId (0: the newest) and returns;
    // exactly one callback runs later unless cancle() comes first. An empty
    // token leaves "oauth_token" out, and the own comment is not taken.
    void getPoiCommentByClientid(const QString &clientId, const QString &clientSecret, int poiId, int maxId,
                                 const QString &oauthToken, std::function<void()> finished,
                                 std::function<void()> failed);
    // Stops the request in flight so that neither callback runs; nothing when idle.
    void cancle();
    // The page's comments, without those by the own comment's author and
    // without entries that are no comment (isComment).
    void produceData(const platform::foundation::JsonValue &list);

    // The comment's id as received.
    QVariant commentIdString;
    qint32 allCommentNumber = 0;
    PoiCommentList commentDataArray;
    // The entries the page held, those left out included: paging goes by it.
    int pageEntryCount = 0;
    PoiCommentList userCommentDataArray;
    bool hasDone = false;
    bool isDeleteUserCommentFlag = false;

private:
    void answered(const platform::net::HttpResponse &response, bool withToken, const std::function<void()> &finished,
                  const std::function<void()> &failed);
    void fail(const std::function<void()> &failed);

    // Context of the requests: deleted with the fetcher, so a late answer
    // finds nobody.
    std::unique_ptr<QObject> requestContext_;
    platform::net::HttpHandle getPoiRequest_;
};
