/*
 * Composes the account HTTP requests and URLs from the Settings values: form posts for login and
 * registration, and the web login and password-recovery page addresses. Both forms start from the
 * client pair, add a signature of the name and password, and are capped by bounded(). Redirects
 * are limited to the same origin so the password goes nowhere else.
 */
#include "account/AccountRequest.h"

#include "account/LoginViewController.h"
#include "core/RequestURL.h"
#include "platform/services/Settings.h"

using platform::net::HttpRequest;
using platform::services::Settings;

namespace {

// A log-in's or a registration's answer: a token or an error, a few hundred bytes.
HttpRequest bounded(HttpRequest request)
{
    // The cap limits how many bytes of answer the client accepts for these small replies.
    request.maxBodyBytes = HttpRequest::kPageAnswerBytes;
    return request;
}

} // namespace

HttpRequest AccountRequest::login(const QString &name, const QString &password)
{
    // The client pair comes first, then the form's own fields. account_s is the signature computed
    // from the same name and password.
    const QList<HttpRequest::FormField> fields =
        RequestURL::clientPair()
        + QList<HttpRequest::FormField>{
            {QStringLiteral("username"), name},
            {QStringLiteral("password"), password},
            {QStringLiteral("grant_type"), QStringLiteral("password")},
            {QStringLiteral("account_s"), LoginViewController::encodeAccountWithName(name, password)},
        };
    // The path is joined by plain concatenation, so API_BASE must end with "/".
    const QUrl url(Settings::value(QStringLiteral("API_BASE")) + QStringLiteral("access_token"));
    return bounded(
        HttpRequest::formPost(url, fields, HttpRequest::Redirects::SameOrigin, LoginViewController::kLoginTimeoutMs));
}

HttpRequest AccountRequest::registration(const QString &email, const QString &name, const QString &password)
{
    const QList<HttpRequest::FormField> fields =
        RequestURL::clientPair()
        + QList<HttpRequest::FormField>{
            {QStringLiteral("grant_type"), QStringLiteral("password")},
            {QStringLiteral("username"), name},
            {QStringLiteral("password"), password},
            {QStringLiteral("email"), email},
            {QStringLiteral("account_s"), LoginViewController::encodeAccountWithName(name, password)},
        };
    // Unlike login, this request passes no timeout, so formPost's default applies.
    return bounded(HttpRequest::formPost(QUrl(RequestURL::registerUrl()), fields, HttpRequest::Redirects::SameOrigin));
}

QUrl AccountRequest::webLogin(const QString &partner)
{
    // Through the one encoding: a "+" in the secret must not reach the site as a space. The site
    // names the client "client".
    return QUrl(
        HttpRequest::withQuery(Settings::value(QStringLiteral("LOGIN_SITE")) + QStringLiteral("login.php"),
                               {{QStringLiteral("action"), partner},
                                {QStringLiteral("ismobile"), QStringLiteral("1")},
                                {QStringLiteral("client"), Settings::value(QStringLiteral("CLIENT_ID"))},
                                {QStringLiteral("client_secret"), Settings::value(QStringLiteral("CLIENT_SECRET"))}}),
        QUrl::StrictMode);
}

QUrl AccountRequest::passwordPage()
{
    // LOGIN_SITE is joined by concatenation, as in webLogin, so it must end with "/".
    return QUrl(Settings::value(QStringLiteral("LOGIN_SITE")) + QStringLiteral("getpass.php"));
}
