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
    // The user's comment on a POI with the score in half stars (0 to 10),
    // under the stored access token (none without one).
    static platform::net::HttpRequest commentPost(qint32 poiId, const QString &comment, int star);

    static constexpr int kPhotoPageCount = 200;
    static constexpr int kPhotoListTimeoutMs = 30000;
    static constexpr int kCommentPostTimeoutMs = 20000;
};
