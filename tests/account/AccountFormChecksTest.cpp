/*
 * Table-driven tests for the account form checks and the request signature. Each row gives the
 * inputs and the single message expected, so the rows also fix which check wins when several fail.
 * The signature rows run through both the login and the registration path. The recipe setting is
 * then replaced for a scope to show that the signature follows it.
 */
#include "account/AccountFormChecks.h"
#include "account/LoginViewController.h"
#include "account/RegisterView.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

TEST(AccountFormChecks, LoginChecksInTheirOrder)
{
    const QString incomplete = QStringLiteral("请完整填写");
    const QString length = QStringLiteral("密码长度:6~16位");
    const QString offline = QStringLiteral("请检查网络连接");
    // Lengths count UTF-16 units as typed. Sixteen x's pass and seventeen fail, and nine emoji
    // fail because they are 18 units, though only nine characters.
    const struct {
        QString name;
        QString password;
        // Only 0 counts as offline; -1 and 2 both pass.
        int netStatus;
        QString expected;
    } cases[] = {
        {"ab", "123456", 1, ""},
        {"a", "123456", 1, incomplete},
        {"", "123456", 1, incomplete},
        {"ab", "", 1, incomplete},
        {"ab", "12345", 1, length},
        {"ab", QString(16, u'x'), 1, ""},
        {"ab", QString(17, u'x'), 1, length},
        {"ab", "123", 0, length}, // a bad length comes before the network
        {"ab", "123456", 0, offline},
        {"ab", "123456", -1, ""}, // unclear counts as connected
        {"ab", "123456", 2, ""},
        {" a", " 2345", 1, length},                     // as typed, not trimmed
        {"ab", QStringLiteral("😀😀😀"), 1, ""},           // three characters, six UTF-16 units
        {"ab", QStringLiteral("😀😀😀😀😀😀😀😀😀"), 1, length}, // 18 units
    };
    // A failing row is reported by name, the password's length rather than its text, and the
    // status.
    for (const auto &test : cases)
        EXPECT_EQ(AccountFormChecks::loginFailure(test.name, test.password, test.netStatus), test.expected)
            << test.name.toStdString() << " / " << test.password.size() << " / " << test.netStatus;
}

TEST(AccountFormChecks, RegistrationChecksInTheirOrder)
{
    const QString missing = QStringLiteral("缺少必填信息");
    // The rows fix this order: a missing field first (email, name, password, then an empty
    // repeat), then a short password ("1" fails, "12" passes), then a short name, then a mismatch.
    // The email's form is never checked.
    const struct {
        QString email, name, password, repeat, expected;
    } cases[] = {
        {"", "", "", "", missing},
        {"a@b.cn", "", "", "", missing},
        {"a@b.cn", "ab", "", "", missing},
        {"a@b.cn", "ab", "1", "1", QStringLiteral("密码长度过短")},
        {"a@b.cn", "a", "1", "1", QStringLiteral("密码长度过短")}, // the password comes first
        {"a@b.cn", "a", "12", "12", QStringLiteral("用户名长度过短")},
        {"a@b.cn", "ab", "12", "", missing},
        {"a@b.cn", "ab", "12", "13", QStringLiteral("两次输入的密码不一致")},
        {"a@b.cn", "ab", "12", "12", ""},
        {"not an address", "ab", "12", "12", ""}, // the server judges the rest
    };
    for (const auto &test : cases)
        EXPECT_EQ(AccountFormChecks::registerFailure(test.email, test.name, test.password, test.repeat), test.expected)
            << test.email.toStdString() << " / " << test.name.toStdString() << " / " << test.password.toStdString();
}

TEST(AccountSignature, LoginAndRegistrationSignByTheRecipe)
{
    // MD5 twice, in lower-case hexadecimal, over the characters the built-in
    // recipe n0,p1,n1,p0 takes by UTF-16 index; worked out apart from the program.
    const struct {
        QString name;
        QString password;
        QString signature;
    } cases[] = {
        {"tujian", "abcdef", "65dc0bfaf29b073d0f41b41e3f97bb3d"},       // "tbua"
        {"tujian", "tujian123", "05c48fbe5f042279d1ee1b488e936bd6"},    // "tuut"
        {"旅行者", "密码密码密码", "42dc4d62798b5db0e5be16bd01a67b9c"}, // "旅码行密"
        // Half an emoji, which has no UTF-8 and goes as "?", then the whole one and "p".
        {"😀x", "p😀ss", "c297a5b012ca4ecf9a5d65714b8b47c8"},
        {"ab", "12", "6842461b96553ebea9fac84c80d1f41e"}, // "a2b1"
    };
    // Both entry points must give the same signature for every row.
    for (const auto &test : cases) {
        EXPECT_EQ(LoginViewController::encodeAccountWithName(test.name, test.password), test.signature)
            << test.name.toStdString();
        EXPECT_EQ(RegisterView::accountSignature(test.name, test.password), test.signature) << test.name.toStdString();
    }
    // The md5 helper is also checked on its own, against the standard MD5 of empty input.
    EXPECT_EQ(LoginViewController::md5(""), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

    // The setting replaces the recipe until the end of the test. x9 names no source and p99 is
    // past the six characters of "abcdef", so only p0 ('a') and n1 ('u' of "tujian") are taken.
    testsupport::ScopedSetting recipe{"ACCOUNT_SIGN_RECIPE", "p0,n1,x9,p99"};
    EXPECT_EQ(LoginViewController::encodeAccountWithName("tujian", "abcdef"),
              QStringLiteral("208973892e759a1163753650eaf04262"))
        << "a step the recipe cannot take adds nothing: \"au\"";
    EXPECT_EQ(RegisterView::accountSignature("tujian", "abcdef"), QStringLiteral("208973892e759a1163753650eaf04262"));
}
