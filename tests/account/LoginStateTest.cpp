/*
 * Tests the stored login state against a temporary home. The state is a flag and a user name in
 * the user defaults, plus the token in the keychain. Each test reloads the defaults after
 * switching home so that nothing from another profile is read. Each also removes the keychain
 * token before it ends, so the next test starts without one.
 */
#include "account/LoginState.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::services::Keychain;

namespace {

// A token as signing servers issue them: header, claims and signature, each
// base64url, joined by dots; the claims fill it to about length characters.
QString signedToken(int length)
{
    // Base64url without '=' padding, the form each part of such a token takes.
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QString header = part(R"({"alg":"RS256","typ":"JWT"})");
    const QString signature = part(QByteArray(256, '\x9c'));
    // Base64 turns 3 bytes into 4 characters, so the characters left after the header, the
    // signature and the two dots are scaled by 3/4. For 1400: 36 header and 342 signature
    // characters leave 1020, that is 765 bytes, which encode back to exactly 1020, giving 1400 in
    // all. std::max keeps a tiny length from making a negative size.
    const int claimsBytes = std::max(0, (length - int(header.size() + signature.size()) - 2) * 3 / 4);
    return header + u'.' + part(QByteArray(claimsBytes, 'c')) + u'.' + signature;
}

} // namespace

TEST(LoginState, LogOutClearsTheFlagAndTheTokenButKeepsTheName)
{
    testsupport::TempHome home;
    platform::foundation::UserDefaults::standard().reload();
    EXPECT_FALSE(LoginState::isLoggedIn());

    // A successful login sets the flag, stores the name and puts the token in the keychain.
    LoginState::logIn("旅行者", "token-1");
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(Keychain::get("access_token").value_or(QString()), "token-1");

    LoginState::logOut();
    EXPECT_FALSE(LoginState::isLoggedIn());
    EXPECT_FALSE(Keychain::get("access_token").has_value());
    EXPECT_EQ(LoginState::userName(), "旅行者");

    // Reloading from disk shows that logOut wrote the cleared flag, not just the in-memory copy.
    platform::foundation::UserDefaults::standard().reload();
    EXPECT_FALSE(LoginState::isLoggedIn()) << "the flag is on disk";
}

TEST(LoginState, AtStartUpAFlagWithoutATokenReadsAsLoggedOut)
{
    testsupport::TempHome home;
    auto &defaults = platform::foundation::UserDefaults::standard();
    // A flag without a token is cleared together with the name. A plain logged-out state keeps the
    // name, and a full login is left alone.
    const struct {
        const char *what;
        bool flag;
        std::optional<QString> token;
        bool loggedIn;
        QString name;
    } cases[] = {
        {"flag and token", true, QStringLiteral("token-1"), true, QStringLiteral("旅行者")},
        {"flag without token", true, std::nullopt, false, QString()},
        {"logged out, name kept for the feedback form", false, std::nullopt, false, QStringLiteral("旅行者")},
    };
    for (const auto &c : cases) {
        // Each row starts from reloaded defaults and sets both keys and the keychain before the
        // start-up check runs.
        defaults.reload();
        defaults.setObject("vesklogin", c.flag);
        defaults.setObject("username", QStringLiteral("旅行者"));
        if (c.token)
            Keychain::set("access_token", *c.token);
        else
            Keychain::remove("access_token");

        LoginState::dropLoginWithoutToken();
        // The reload after dropLoginWithoutToken makes the checks read what it wrote to disk.
        defaults.reload();
        EXPECT_EQ(LoginState::isLoggedIn(), c.loggedIn) << c.what;
        EXPECT_EQ(LoginState::userName(), c.name) << c.what;
        EXPECT_EQ(Keychain::get("access_token"), c.token) << c.what;
    }
    Keychain::remove("access_token");
}

// Only a plain token is stored and sent on; any other is a failed login that
// leaves nothing in the keychain.
TEST(LoginState, ATokenThatIsNotPlainIsRefusedAndNothingIsStored)
{
    testsupport::TempHome home;
    auto &defaults = platform::foundation::UserDefaults::standard();
    // The rows mark the bounds: 4,096 characters pass and 4,097 fail, and empty fails. Only ASCII
    // letters, digits and ._~+/=- are allowed, so a line break, &, a space, a quote or an accented
    // letter each make a token fail.
    const struct {
        const char *what;
        QString token;
        bool plain;
    } cases[] = {
        {"hexadecimal", QStringLiteral("3f9a6c1e7b20d45e8a17"), true},
        {"every sign allowed", QStringLiteral("aZ09._~+/=-"), true},
        {"one character", QStringLiteral("t"), true},
        {"a signed token of 1,400 characters", signedToken(1400), true},
        {"4,096 characters", QString(4096, u'a'), true},
        {"4,097 characters", QString(4097, u'a'), false},
        {"empty", QString(), false},
        {"a line break", QStringLiteral("token\nuid=7"), false},
        {"a carriage return at the end", QStringLiteral("token\r"), false},
        {"fields joined by &", QStringLiteral("token&expires_in=3600"), false},
        {"a space", QStringLiteral("tok en"), false},
        {"a quote", QStringLiteral("tok\"en"), false},
        {"letters beyond ASCII", QStringLiteral("tökén"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row clears the name, the flag and the token first, so a refused token cannot look
        // accepted by finding an earlier row's login.
        defaults.remove("username");
        defaults.setObject("vesklogin", false);
        Keychain::remove("access_token");
        EXPECT_EQ(LoginState::isPlainToken(c.token), c.plain);
        EXPECT_EQ(LoginState::logIn("旅行者", c.token), c.plain);
        EXPECT_EQ(LoginState::isLoggedIn(), c.plain);
        EXPECT_EQ(Keychain::get("access_token"), c.plain ? std::optional(c.token) : std::nullopt);
        // The name is written only on success, so a refused token leaves no username key behind.
        EXPECT_EQ(defaults.contains("username"), c.plain);
    }
    Keychain::remove("access_token");
}

TEST(LoginState, ALoginWithoutANameRemovesThePreviousOne)
{
    testsupport::TempHome home;
    platform::foundation::UserDefaults::standard().reload();
    LoginState::logIn("旅行者", "token-1");
    // An empty name on a second login removes the stored username key rather than storing an empty
    // string, and the login itself still succeeds.
    LoginState::logIn(QString(), "token-2");
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(LoginState::userName(), QString());
    EXPECT_FALSE(platform::foundation::UserDefaults::standard().contains("username"));
    LoginState::logOut();
}
