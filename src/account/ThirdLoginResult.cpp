/*
 * Decides whether a finished page's text is the login site's verdict. The page must match the
 * site's scheme, host, port and path prefix, and its text must parse as a JSON object. Only then
 * is it read as Succeeded or Failed; otherwise the result stays None.
 */
#include "account/ThirdLoginResult.h"

#include "platform/foundation/JsonValue.h"

using platform::foundation::JsonValue;

namespace {

int portOf(const QUrl &url)
{
    // An absent port counts as the scheme's default, so under https a URL with no port and one
    // naming 443 match; every other scheme defaults to 80.
    return url.port(url.scheme() == QStringLiteral("https") ? 443 : 80);
}

// The path as it was sent, not decoded: behind the prefix no dot segment and
// no encoded dot, "/" or "\", which a server might resolve out of the prefix.
bool withinPath(const QUrl &page, const QUrl &site)
{
    const QString path = page.path(QUrl::FullyEncoded);
    const QString prefix = site.path(QUrl::FullyEncoded);
    // Normalizing removes . and .. segments, so a path that changes under it held one and is
    // refused.
    if (!path.startsWith(prefix) || page.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded) != path)
        return false;
    const QString rest = path.mid(prefix.size());
    // Example: with prefix /login, a page at /login/%2e%2e/admin passes the checks above, since an
    // encoded dot is no segment, but is refused here.
    for (const char *escape : {"%2E", "%2F", "%5C"})
        if (rest.contains(QLatin1StringView(escape), Qt::CaseInsensitive))
            return false;
    return true;
}

bool onSite(const QUrl &page, const QUrl &site)
{
    return page.scheme() == site.scheme() && page.host() == site.host() && portOf(page) == portOf(site)
           && withinPath(page, site);
}

} // namespace

ThirdLoginResult ThirdLoginResult::read(const QUrl &page, const QString &text, const QUrl &loginSite)
{
    const JsonValue answer = JsonValue::parse(text.toUtf8());
    // Either a failed parse or a foreign page gives the default None.
    if (!answer.isObject() || !onSite(page, loginSite))
        return {};
    const JsonValue data = answer.member(QLatin1StringView("data"));
    ThirdLoginResult result;
    result.accessToken = data.member(QLatin1StringView("access_token")).toString();
    result.userName = data.member(QLatin1StringView("userinfo")).member(QLatin1StringView("username")).toString();
    const bool loggedIn = answer.member(QLatin1StringView("status")).toScalar().toInt() == 1;
    // A status other than 1, or an empty token, gives Failed even from the right page.
    result.kind = loggedIn && !result.accessToken.isEmpty() ? Kind::Succeeded : Kind::Failed;
    return result;
}
