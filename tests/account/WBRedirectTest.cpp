/*
 * Checks how WBRedirect::read sorts a URL the sign-in page loads, compared with the expected
 * redirect address and state, into Code (with the decoded code), Refused or Elsewhere. One
 * table-driven test covers the cases, and a second checks that a default port and an empty path
 * match their spelled-out forms.
 */
#include "account/weibo/WBRedirect.h"

#include <gtest/gtest.h>

namespace {

// One row: a label printed on failure, the URL loaded, the kind expected, and the code expected,
// which is "" whenever the kind is not Code.
struct RedirectCase {
    const char *name;
    const char *url;
    WBRedirect::Kind kind;
    const char *code;
};

// Every row is read against this address, so a row that differs only in scheme, port or path is
// expected to come out Elsewhere.
const QUrl kRedirect("https://127.0.0.1:8643/oauth2/callback");

} // namespace

TEST(WBRedirect, OnlyTheRedirectAddressWithItsStateAndOneCodeGivesACode)
{
    using Kind = WBRedirect::Kind;
    // On the redirect address itself, anything other than exactly one non-empty code with exactly
    // one state equal to "s1", and no error parameter, is Refused. A parameter named like code,
    // such as qrcode, does not count, and "a%2Fb" is expected back decoded as "a/b".
    const RedirectCase cases[] = {
        {"plain code", "https://127.0.0.1:8643/oauth2/callback?code=abc&state=s1", Kind::Code, "abc"},
        {"extra parameters stay out of the code", "https://127.0.0.1:8643/oauth2/callback?state=s1&code=a%2Fb&x=1",
         Kind::Code, "a/b"},
        {"the code twice", "https://127.0.0.1:8643/oauth2/callback?code=a&code=b&state=s1", Kind::Refused, ""},
        {"an empty code", "https://127.0.0.1:8643/oauth2/callback?code=&state=s1", Kind::Refused, ""},
        {"qrcode is not a code", "https://127.0.0.1:8643/oauth2/callback?qrcode=abc&state=s1", Kind::Refused, ""},
        {"qrcode elsewhere loads", "https://127.0.0.1:8643/oauth2/authorize?qrcode=abc", Kind::Elsewhere, ""},
        {"another path loads", "https://127.0.0.1:8643/oauth2/other?code=abc&state=s1", Kind::Elsewhere, ""},
        {"another port loads", "https://127.0.0.1:8644/oauth2/callback?code=abc&state=s1", Kind::Elsewhere, ""},
        {"another scheme loads", "http://127.0.0.1:8643/oauth2/callback?code=abc&state=s1", Kind::Elsewhere, ""},
        {"wrong state", "https://127.0.0.1:8643/oauth2/callback?code=abc&state=s2", Kind::Refused, ""},
        {"missing state", "https://127.0.0.1:8643/oauth2/callback?code=abc", Kind::Refused, ""},
        {"state twice", "https://127.0.0.1:8643/oauth2/callback?code=abc&state=s1&state=s1", Kind::Refused, ""},
        {"refusal", "https://127.0.0.1:8643/oauth2/callback?error=access_denied&error_code=21330&state=s1",
         Kind::Refused, ""},
        {"refusal with a code", "https://127.0.0.1:8643/oauth2/callback?code=abc&error_code=21330&state=s1",
         Kind::Refused, ""},
    };
    for (const RedirectCase &row : cases) {
        const WBRedirect redirect = WBRedirect::read(QUrl(QString::fromUtf8(row.url)), kRedirect, "s1");
        EXPECT_EQ(redirect.kind, row.kind) << row.name;
        EXPECT_EQ(redirect.code, QString::fromUtf8(row.code)) << row.name;
    }
}

TEST(WBRedirect, DefaultPortsAndAnEmptyPathCompareAsTheSame)
{
    // 443 is the https default and an absent path compares as "/", so this URL is expected to
    // match the redirect address and give Code.
    const WBRedirect redirect =
        WBRedirect::read(QUrl("https://weibo.example:443?code=abc&state=s1"), QUrl("https://weibo.example/"), "s1");
    EXPECT_EQ(redirect.kind, WBRedirect::Kind::Code);
}
