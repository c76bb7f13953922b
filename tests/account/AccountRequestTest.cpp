#include "account/AccountRequest.h"
#include "support/PageBound.h"
#include "support/SignedOutScreenTest.h"

using AccountRequestTest = testsupport::SignedOutScreenTest;

// A log-in's or a registration's answer is a token or an error of a few
// hundred bytes: one past the bound of a page is refused.
TEST_F(AccountRequestTest, EachRequestRefusesAnAnswerPastAPage)
{
    EXPECT_TRUE(testsupport::refusesAnAnswerPastAPage(
        server, AccountRequest::login(QStringLiteral("tujian"), QStringLiteral("tujian123"))));
    EXPECT_TRUE(testsupport::refusesAnAnswerPastAPage(
        server,
        AccountRequest::registration(QStringLiteral("a@b.cn"), QStringLiteral("新用户"), QStringLiteral("secret12"))));
}
