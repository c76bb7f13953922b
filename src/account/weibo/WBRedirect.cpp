/*
 * Decides whether an address the authorise page navigates to is the return to the redirect URI. If
 * it is, the query's code and state are checked against the expected state.
 */
#include "account/weibo/WBRedirect.h"

#include <QUrlQuery>

namespace {

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1);
}

QString pathOf(const QUrl &url)
{
    // An empty path is treated as "/", so a redirect URI without a path still matches.
    return url.path().isEmpty() ? QStringLiteral("/") : url.path();
}

bool sameEndpoint(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && portOf(a) == portOf(b) && pathOf(a) == pathOf(b);
}

} // namespace

WBRedirect WBRedirect::read(const QUrl &url, const QUrl &redirectURI, const QString &state)
{
    if (!sameEndpoint(url, redirectURI))
        return {};
    const QUrlQuery query(url);
    const QStringList codes = query.allQueryItemValues(QStringLiteral("code"), QUrl::FullyDecoded);
    const QStringList states = query.allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded);
    const bool refused =
        query.hasQueryItem(QStringLiteral("error")) || query.hasQueryItem(QStringLiteral("error_code"));
    // The state must appear exactly once and equal the expected, non-empty value. For example,
    // "state=s&state=s" yields two entries, which is not {s}, so the result is Refused.
    if (refused || states != QStringList{state} || state.isEmpty() || codes.size() != 1 || codes.first().isEmpty())
        return {Kind::Refused, {}};
    return {Kind::Code, codes.first()};
}
