#pragma once

#include "platform/net/HttpRequest.h"

#include <QString>
#include <QUrl>

// The POI requests the POI screens send to the open API themselves, beside
// the open-API client. Each carries the client id, and the secret or the
// access token, so its redirects stay on the server's origin, it is not kept
// in the response cache and only its path may be logged.
class PoiRequest {
public:
    // The open API's base address and path (which starts with "/") joined by one "/".
    static QUrl address(const QString &path);

    // A page of up to 200 photos, the newest first, ids up to maxId when it is above 0.
    static platform::net::HttpRequest photoList(const QString &clientId, const QString &clientSecret, qint32 poiId,
                                                qint32 maxId);
    // A page of up to 20 comments below maxId (0: the newest); with a token,
    // the token's own comment too. An empty token is left out.
    static platform::net::HttpRequest commentPage(const QString &clientId, const QString &clientSecret, qint32 poiId,
                                                  qint32 maxId, const QString &oauthToken);
    // The stored access token's own comment on a POI.
    static platform::net::HttpRequest ownComment(const QString &clientId, qint32 poiId);
    // The user's comment on a POI with the score in half stars (0 to 10),
    // under the stored access token (none without one).
    static platform::net::HttpRequest commentPost(qint32 poiId, const QString &comment, int star);

private:
    // A GET of the path with this query, kTimeoutMs.
    static platform::net::HttpRequest authorisedGet(const QString &path,
                                                    const QList<platform::net::HttpRequest::FormField> &fields);
    // oauth_token while a non-empty one is stored.
    static void appendStoredToken(QList<platform::net::HttpRequest::FormField> &fields);

public:
    static constexpr int kPhotoPageCount = 200;
    static constexpr int kCommentPostTimeoutMs = 20000;
    static constexpr int kCommentPageCount = 20;
    static constexpr int kTimeoutMs = 30000;
};
