/*
 * Drives the server's account endpoints over HTTP: token grants, registration, the sign-recipe
 * option and the partner login page. Each request signs its form with the same double-MD5 recipe
 * the server checks, built by signature(). The ServerAccounts fixture composes valid login forms
 * and turns answers into a status and a JSON object, so that each test varies one field and reads
 * the error code or info text back. Tokens are checked through the fixture's server handle, and
 * the stored database file is scanned for plain secrets.
 */
#include "ServerFixture.h"

#include <QCryptographicHash>

namespace {

// The program's signature under the built-in recipe n0,p1,n1,p0.
std::string signature(const QString &name, const QString &password)
{
    // Lowercase hex of the MD5 of the UTF-8 bytes, so hashing twice hashes the hex text of the
    // first digest.
    const auto md5 = [](const QString &text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    };
    // Example: "tujian" with "tujian123" takes name[0] 't', password[1] 'u', name[1] 'u',
    // password[0] 't', giving "tuut". Both strings need at least two characters.
    const QString text = QString(name[0]) + password[1] + name[1] + password[0];
    return md5(md5(text)).toStdString();
}

class ServerAccounts : public ServerTest {
protected:
    // A form the server accepts for a correct name and password: the client pair, the password
    // grant and a matching signature.
    httplib::Params loginForm(const std::string &name, const std::string &password) const
    {
        return {{"client_id", "xpfq_shgxh"},
                {"client_secret", "3f152da0f62189d2c5b9"},
                {"username", name},
                {"password", password},
                {"grant_type", "password"},
                {"account_s", signature(QString::fromStdString(name), QString::fromStdString(password))}};
    }
    // A failed transport is recorded as a test failure and yields status 0 with an empty object,
    // so callers can keep comparing without crashing.
    std::pair<int, QJsonObject> post(const std::string &path, const httplib::Params &form) const
    {
        const httplib::Result result = client().Post(path, form);
        EXPECT_TRUE(result) << path;
        if (!result)
            return {};
        return {result->status, QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object()};
    }
};

} // namespace

TEST_F(ServerAccounts, TokensOnlyForTheClientPairASignatureAndTheRightPassword)
{
    // httplib::Params is a multimap, so the old value is erased first; emplace alone would leave
    // two values under the same key.
    const auto changed = [this](const char *key, const std::string &value) {
        httplib::Params form = loginForm("tujian", "tujian123");
        form.erase(key);
        form.emplace(key, value);
        return form;
    };
    // The client check fails with 401 before anything else, while grant, signature and credential
    // failures give 400, each with its own error code and never a token.
    const struct {
        const char *what;
        httplib::Params form;
        int status;
        const char *error;
    } cases[] = {
        {"wrong password", loginForm("tujian", "tujian124"), 400, "invalid_grant"},
        {"unknown name", loginForm("nobody", "tujian123"), 400, "invalid_grant"},
        {"wrong secret", changed("client_secret", "guess"), 401, "invalid_client"},
        {"other grant", changed("grant_type", "client_credentials"), 400, "unsupported_grant_type"},
        {"bad signature", changed("account_s", signature("tujian", "other1")), 400, "invalid_request"},
    };
    for (const auto &test : cases) {
        const auto [status, answer] = post("/api/access_token", test.form);
        EXPECT_EQ(status, test.status) << test.what;
        EXPECT_EQ(answer.value("error").toString().toStdString(), test.error) << test.what;
        EXPECT_FALSE(answer.contains("access_token")) << test.what;
    }
    // A wrong password also carries a human-readable info message next to the error code.
    EXPECT_EQ(post("/api/access_token", loginForm("tujian", "tujian124")).second.value("info"),
              QStringLiteral("账号或密码错误"));

    // The name field may hold the account's e-mail address, and the token still belongs to the
    // account name.
    const auto [status, answer] = post("/api/access_token", loginForm("tujian@example.com", "tujian123"));
    EXPECT_EQ(status, 200) << "the e-mail address names the account too";
    const QString token = answer.value("access_token").toString();
    EXPECT_EQ(token.size(), 64);
    EXPECT_EQ(server.tokenOwner(token), QStringLiteral("tujian"));
    // Replacing only the last character with a different digit must give no owner, so lookup
    // matches the whole 64-character token and never a prefix.
    const QString otherLast = token.endsWith(u'0') ? QStringLiteral("1") : QStringLiteral("0");
    EXPECT_EQ(server.tokenOwner(token.left(63) + otherLast), QString()) << "one character off";

    // Nothing secret is kept in the clear.
    QFile database(server.contentDir() + "/server.sqlite");
    // The raw bytes of the SQLite file hold neither the password nor the issued token as plain
    // text.
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    const QByteArray stored = database.readAll();
    EXPECT_FALSE(stored.contains("tujian123"));
    EXPECT_FALSE(stored.contains(token.toLatin1()));
}

TEST_F(ServerAccounts, RegistrationRefusesWithItsReason)
{
    // Registration takes the login form plus an e-mail address; a refused form answers status 0
    // with the reason in "info".
    const auto form = [](const std::string &email, const std::string &name, const std::string &password) {
        return httplib::Params{
            {"client_id", "xpfq_shgxh"},
            {"client_secret", "3f152da0f62189d2c5b9"},
            {"grant_type", "password"},
            {"username", name},
            {"password", password},
            {"email", email},
            {"account_s", signature(QString::fromStdString(name), QString::fromStdString(password))}};
    };
    const struct {
        httplib::Params form;
        QString info;
    } cases[] = {
        {form("a@b.cn", "tujian", "secret1"), "用户名已被注册"},
        {form("tujian@example.com", "other", "secret1"), "邮箱已被注册"},
        {form("no-address", "other", "secret1"), "邮箱格式不正确"},
        {form("a@b.cn", "other", "12345"), "密码长度应为6~16位"},
        {form("a@b.cn", "other", "12345678901234567"), "密码长度应为6~16位"},
        {form("a@b.cn", QString(21, u'名').toStdString(), "secret1"), "用户名长度应为2~20个字符"},
    };
    for (const auto &test : cases) {
        const QJsonObject answer = post("/api/user/register", test.form).second;
        EXPECT_EQ(answer.value("status").toInt(), 0) << test.info.toStdString();
        EXPECT_EQ(answer.value("info").toString(), test.info);
    }
    // The limits are inclusive and counted in characters: a 20-character name of 3-byte UTF-8
    // characters (60 bytes) and a 16-character password register with status 1.
    EXPECT_EQ(post("/api/user/register", form("a@b.cn", QString(20, u'名').toStdString(), "1234567890123456"))
                  .second.value("status")
                  .toInt(),
              1);
}

TEST(ServerSignRecipe, TheServerFollowsItsRecipeOption)
{
    // A server of its own, started with a recipe of only password[0] and name[1].
    testsupport::LocalGuideServer server({"--sign-recipe", "p0,n1"});
    httplib::Client client = serverClient(server.port());
    const auto md5 = [](const QString &text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    };
    const httplib::Result result =
        client.Post("/api/access_token", httplib::Params{{"client_id", "xpfq_shgxh"},
                                                         {"client_secret", "3f152da0f62189d2c5b9"},
                                                         {"username", "tujian"},
                                                         {"password", "tujian123"},
                                                         {"grant_type", "password"},
                                                         {"account_s", md5(md5("tu")).toStdString()}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

TEST_F(ServerAccounts, TheLoginSiteSignsPartnerUsersInToAccountsOfTheirOwn)
{
    // Posts name and password to the login page with the query as given and returns the raw body,
    // empty if the request failed.
    const auto signIn = [this](const std::string &query, const std::string &name, const std::string &password) {
        const httplib::Result result =
            client().Post("/login/login.php?" + query, httplib::Params{{"username", name}, {"password", password}});
        EXPECT_TRUE(result) << query;
        return result ? result->body : std::string();
    };
    const std::string weibo = "action=weibo&ismobile=1&client=xpfq_shgxh&client_secret=3f152da0f62189d2c5b9";
    const httplib::Result form = client().Get("/login/login.php?" + weibo);
    ASSERT_TRUE(form);
    // The login page served for the partner query shows the sign-in form and links to the
    // password-recovery page, which must itself answer 200.
    EXPECT_NE(form->body.find("id=\"signin\""), std::string::npos);
    EXPECT_NE(form->body.find("href=\"getpass.php\""), std::string::npos);
    EXPECT_EQ(client().Get("/login/getpass.php")->status, 200);

    // A missing status or a body that is not JSON reads as -1, so the checks for 0 only pass on a
    // real refusal.
    const auto statusOf = [](const std::string &body) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object().value("status").toInt(-1);
    };
    // A wrong client secret, or the mail action used for a partner user, is refused even with the
    // right password.
    EXPECT_EQ(statusOf(signIn("action=weibo&client=xpfq_shgxh&client_secret=guess", "weibo_user", "123456")), 0);
    EXPECT_EQ(
        statusOf(signIn("action=mail&client=xpfq_shgxh&client_secret=3f152da0f62189d2c5b9", "weibo_user", "123456")),
        0);
    // A wrong password and a user the partner query does not know both answer with the credential
    // error message.
    EXPECT_NE(signIn(weibo, "weibo_user", "654321").find("账号或密码错误"), std::string::npos);
    EXPECT_NE(signIn(weibo, "qq_user", "123456").find("账号或密码错误"), std::string::npos);

    // Signing in twice must both times succeed, and each token must resolve to the partner user's
    // name through the control endpoint.
    for (int round = 0; round < 2; ++round) {
        const QJsonObject result =
            QJsonDocument::fromJson(QByteArray::fromStdString(signIn(weibo, "weibo_user", "123456"))).object();
        EXPECT_EQ(result.value("status").toInt(), 1);
        EXPECT_EQ(result.value("data")["userinfo"]["username"].toString(), QStringLiteral("weibo_user"));
        const QJsonObject owner =
            getJson("/_control/token_owner?token=" + result.value("data")["access_token"].toString().toStdString());
        EXPECT_EQ(owner.value("username").toString(), QStringLiteral("weibo_user")) << "round " << round;
    }
}
