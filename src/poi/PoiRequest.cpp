/*
 * Builds the HTTP requests for POI photos and comments on the open API. Each public builder
 * collects its form fields in the order they are sent. The GETs pass them to authorisedGet, which
 * puts them in the query, and the comment post sends them as a form body. All use same-origin
 * redirects and a page-sized body limit, and the base address is read from the API_BASE setting on
 * every call.
 */
#include "poi/PoiRequest.h"

#include "core/KeychainKeys.h"
#include "platform/services/Keychain.h"
#include "platform/services/Settings.h"

using platform::net::HttpRequest;
using platform::services::Settings;

QUrl PoiRequest::address(const QString &path)
{
    // Trailing slashes go but no slash is added, so the path must bring its own: base "B//" with
    // path "/poi/x" gives "B/poi/x".
    QString base = Settings::value(QStringLiteral("API_BASE"));
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + path);
}

HttpRequest PoiRequest::photoList(const QString &clientId, const QString &clientSecret, qint32 poiId, qint32 maxId)
{
    // The photo list names the POI "poi_id", while the comment calls below use "poiid"; the page
    // size is the fixed kPhotoPageCount.
    return authorisedGet(QStringLiteral("/poi/get_pic_list"),
                         {{QStringLiteral("client_id"), clientId},
                          {QStringLiteral("client_secret"), clientSecret},
                          {QStringLiteral("poi_id"), QString::number(poiId)},
                          {QStringLiteral("max_id"), QString::number(maxId)},
                          {QStringLiteral("count"), QString::number(kPhotoPageCount)}});
}

HttpRequest PoiRequest::commentPage(const QString &clientId, const QString &clientSecret, qint32 poiId, qint32 maxId,
                                    const QString &oauthToken)
{
    QList<HttpRequest::FormField> fields{{QStringLiteral("client_id"), clientId},
                                         {QStringLiteral("client_secret"), clientSecret},
                                         {QStringLiteral("poiid"), QString::number(poiId)},
                                         {QStringLiteral("max_id"), QString::number(maxId)}};
    // With an empty token no oauth_token field is sent at all, rather than an empty one.
    if (!oauthToken.isEmpty())
        fields.append({QStringLiteral("oauth_token"), oauthToken});
    // Count comes last, after the optional token, and the query keeps this order.
    fields.append({QStringLiteral("count"), QString::number(kCommentPageCount)});
    return authorisedGet(QStringLiteral("/poi_comment/get_list"), fields);
}

HttpRequest PoiRequest::ownComment(const QString &clientId, qint32 poiId)
{
    QList<HttpRequest::FormField> fields{{QStringLiteral("client_id"), clientId}};
    // With no token stored, the request carries only the client id and poiid.
    appendStoredToken(fields);
    fields.append({QStringLiteral("poiid"), QString::number(poiId)});
    return authorisedGet(QStringLiteral("/poi/comment/get_one_by_user"), fields);
}

HttpRequest PoiRequest::authorisedGet(const QString &path, const QList<HttpRequest::FormField> &fields)
{
    // The query is joined to the string form of the address and parsed again in QUrl's strict
    // mode.
    const QString url = HttpRequest::withQuery(address(path).toString(), fields);
    HttpRequest request = HttpRequest::get(QUrl(url, QUrl::StrictMode), HttpRequest::Redirects::SameOrigin, kTimeoutMs);
    // Caps the answer body at the page limit for every GET built here.
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    return request;
}

void PoiRequest::appendStoredToken(QList<HttpRequest::FormField> &fields)
{
    // A missing entry and an empty stored string both leave the fields unchanged.
    const auto token = platform::services::Keychain::get(kAccessTokenKeychainKey);
    if (token && !token->isEmpty())
        fields.append({QStringLiteral("oauth_token"), *token});
}

HttpRequest PoiRequest::commentPost(qint32 poiId, const QString &comment, int star)
{
    // The client id comes from the CLIENT_ID setting, not a parameter, and no secret is sent with
    // a post.
    QList<HttpRequest::FormField> fields{{QStringLiteral("client_id"), Settings::value(QStringLiteral("CLIENT_ID"))}};
    appendStoredToken(fields);
    fields += {{QStringLiteral("poi_id"), QString::number(poiId)},
               {QStringLiteral("comment"), comment},
               {QStringLiteral("star"), QString::number(star)}};
    // The comment post has the shorter kCommentPostTimeoutMs (20 s), against 30 s for the GETs.
    HttpRequest request = HttpRequest::formPost(address(QStringLiteral("/poi_comment/post")), fields,
                                                HttpRequest::Redirects::SameOrigin, kCommentPostTimeoutMs);
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    return request;
}
