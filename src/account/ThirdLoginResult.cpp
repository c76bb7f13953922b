#include "account/ThirdLoginResult.h"

#include "platform/foundation/JsonValue.h"

using platform::foundation::JsonValue;

namespace {

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QStringLiteral("https") ? 443 : 80);
}

bool onSite(const QUrl &page, const QUrl &site)
{
    return page.scheme() == site.scheme() && page.host() == site.host() && portOf(page) == portOf(site)
           && page.path().startsWith(site.path());
}

} // namespace

ThirdLoginResult ThirdLoginResult::read(const QUrl &page, const QString &text, const QUrl &loginSite)
{
    const JsonValue answer = JsonValue::parse(text.toUtf8());
    if (!answer.isObject() || !onSite(page, loginSite))
        return {};
    const JsonValue data = answer.member(QLatin1StringView("data"));
    ThirdLoginResult result;
    result.accessToken = data.member(QLatin1StringView("access_token")).toString();
    result.userName = data.member(QLatin1StringView("userinfo")).member(QLatin1StringView("username")).toString();
    const bool loggedIn = answer.member(QLatin1StringView("status")).toScalar().toInt() == 1;
    result.kind = loggedIn && !result.accessToken.isEmpty() ? Kind::Succeeded : Kind::Failed;
    return result;
}
