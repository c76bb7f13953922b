/*
 * Serves the account side of the open API: a password token grant and registration, plus a control
 * route that names a token's owner. Both API routes check the program's client id and secret and a
 * double-MD5 signature. The signature is built from a recipe that picks characters of the name and
 * password by position. AccountStore verifies, creates and issues tokens; this code checks
 * requests and maps the outcomes to JSON answers.
 */
#include "http/AccountRoutes.h"

#include "http/Responder.h"
#include "http/Router.h"
#include "store/AccountStore.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <httplib.h>

#include <regex>

namespace guideserver {

namespace {

std::string md5(const QString &text)
{
    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toStdString();
}

// The program's reading of a recipe: an item it cannot take adds nothing.
QString signedText(const std::string &recipe, const QString &name, const QString &password)
{
    // The recipe "n0, p1,n9,x3" with name "ab" and password "xyz" gives "ay": n0 takes 'a' and p1
    // takes 'y'. n9 is past the name's end and x3 names neither field, so both add nothing.
    QString text;
    for (const QString &step : QString::fromStdString(recipe).split(u',', Qt::SkipEmptyParts)) {
        const QString item = step.trimmed();
        bool isNumber = false;
        const int index = item.mid(1).toInt(&isNumber);
        // An item not starting with 'n' picks the password here, but the check below still drops
        // any item that starts with neither 'n' nor 'p'.
        const QString &source = item.startsWith(u'n') ? name : password;
        if ((item.startsWith(u'n') || item.startsWith(u'p')) && isNumber && index >= 0 && index < source.size())
            text += source.at(index);
    }
    return text;
}

// Lengths as the program counts them: UTF-16 code units.
qsizetype utf16Length(const std::string &text)
{
    // Counts UTF-16 code units, so "张三" counts 2, as does an emoji outside the Basic Multilingual
    // Plane.
    return QString::fromStdString(text).size();
}

bool looksLikeEmail(const std::string &text)
{
    static const std::regex email(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
    return std::regex_match(text, email);
}

std::string param(const httplib::Request &request, const char *name)
{
    return request.get_param_value(name);
}

} // namespace

AccountRoutes::AccountRoutes(AccountStore &accounts, ClientAgreement client)
    : accounts_(accounts)
    , client_(std::move(client))
{
}

std::string AccountRoutes::signature(const std::string &recipe, const std::string &name, const std::string &password)
{
    // The second MD5 runs over the first digest's hexadecimal text, not over its raw bytes.
    return md5(QString::fromStdString(
        md5(signedText(recipe, QString::fromStdString(name), QString::fromStdString(password)))));
}

void AccountRoutes::ensureSampleAccount(AccountStore &accounts)
{
    // After the first start the name is taken, which create finds before it digests the password.
    accounts.create(kSampleName, "tujian@example.com", kSamplePassword);
}

void AccountRoutes::install(Router &api, Router &control) const
{
    // Both answer only requests that carry the program's client pair and a
    // signature over the name and the password sent.
    const auto trusted = [this](const httplib::Request &request) {
        // Both values must match; httplib reads an absent parameter as an empty string.
        return param(request, "client_id") == client_.clientId
               && param(request, "client_secret") == client_.clientSecret;
    };
    const auto signedRight = [this](const httplib::Request &request) {
        return param(request, "account_s")
               == signature(client_.signRecipe, param(request, "username"), param(request, "password"));
    };

    // Checks run in this order: client pair, grant type, signature, then credentials. The first
    // one that fails decides the error. The "+" in the pattern lets "/api//+access_token" with
    // extra slashes match too.
    api.add({"POST"}, "/api/+access_token", [=, this](const httplib::Request &request, const auto &, Responder &out) {
        if (!trusted(request))
            return out.json({{"error", "invalid_client"}, {"info", "客户端未授权"}}, 401);
        if (param(request, "grant_type") != "password")
            return out.json({{"error", "unsupported_grant_type"}}, 400);
        if (!signedRight(request))
            return out.json({{"error", "invalid_request"}, {"info", "签名错误"}}, 400);
        const auto account = accounts_.verify(param(request, "username"), param(request, "password"));
        if (!account)
            return out.json({{"error", "invalid_grant"}, {"info", "账号或密码错误"}}, 400);
        out.json({{"access_token", accounts_.issueToken(*account)}, {"token_type", "bearer"}});
    });

    api.add({"POST"}, "/api/+user/register", [=, this](const httplib::Request &request, const auto &, Responder &out) {
        // Registration refusals use the envelope with status 0 and the reason in "info", rather
        // than an OAuth error.
        const auto refuse = [&out](const char *info) { out.json({{"status", 0}, {"info", info}}); };
        const std::string name = param(request, "username");
        const std::string password = param(request, "password");
        const std::string email = param(request, "email");
        if (!trusted(request))
            return refuse("客户端未授权");
        if (!signedRight(request))
            return refuse("签名错误");
        if (!looksLikeEmail(email))
            return refuse("邮箱格式不正确");
        // The bounds are inclusive: 2 and 20 units pass, while 1 or 21 are refused.
        if (utf16Length(name) < 2 || utf16Length(name) > 20)
            return refuse("用户名长度应为2~20个字符");
        if (utf16Length(password) < 6 || utf16Length(password) > 16)
            return refuse("密码长度应为6~16位");
        // The store's answer names which uniqueness rule failed, and each outcome maps to its own
        // refusal text.
        switch (accounts_.create(name, email, password)) {
        case AccountStore::Created::NameTaken:
            return refuse("用户名已被注册");
        case AccountStore::Created::EmailTaken:
            return refuse("邮箱已被注册");
        case AccountStore::Created::Ok:
            break;
        }
        out.json({{"status", 1}, {"data", {{"username", name}}}});
    });

    control.add({"GET"}, "/_control/token_owner",
                [this](const httplib::Request &request, const auto &, Responder &out) {
                    // An unknown or empty token gets a 404.
                    const auto owner = accounts_.ownerOfToken(param(request, "token"));
                    if (!owner)
                        return out.notFound();
                    out.json({{"username", *owner}});
                });
}

} // namespace guideserver
