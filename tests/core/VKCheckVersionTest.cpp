/*
 * Tests the version check against a local server. The fixture sets the secret and bundle version
 * to texts holding '+', '&', '=', '#' and spaces, so the query's encoding is tested. check runs
 * one check and waits until its callback reports whether the version is over, and each test reads
 * the result and what the servers recorded.
 */
#include "core/VKCheckVersion.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using testsupport::LocalGuideServer;
using testsupport::ScopedSetting;

namespace {

class VKCheckVersionTest : public ::testing::Test {
protected:
    // Runs one check; whether the answer said the version is over.
    std::optional<bool> check()
    {
        std::optional<bool> over;
        (new VKCheckVersion)->checkVersion([&over](bool isOver, const QString &, const QString &, const QString &) {
            over = isOver;
        });
        EXPECT_TRUE(QTest::qWaitFor([&over] { return over.has_value(); }, testsupport::kHangDeadlineMs));
        return over;
    }

    testsupport::TempHome home;
    LocalGuideServer server;
    ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    ScopedSetting secret{"CLIENT_SECRET", "s3+cr&t=#%"};
    ScopedSetting version{"BUNDLE_VERSION", "2.0 beta+1"};
};

const QString kPath = QStringLiteral("/api/app/verify_version");
// An answer whose data has over 1, which the check reports as true.
const QByteArray kOver = R"({"status": 1, "data": {"over": 1}})";

} // namespace

TEST_F(VKCheckVersionTest, TheQueryCarriesTheTextsExactly)
{
    server.setAnswer(kPath, 200, kOver);
    EXPECT_EQ(check(), true);
    const auto sent = server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query,
              (QMap<QString, QString>{
                  {"client_id", "xpfq_shgxh"}, {"client_secret", "s3+cr&t=#%"}, {"version", "2.0 beta+1"}}));
}

TEST_F(VKCheckVersionTest, ARedirectToAnotherServerIsNotFollowed)
{
    LocalGuideServer other;
    other.setAnswer(kPath, 200, kOver);
    server.setRedirect(kPath, 302, other.baseUrl() + kPath);
    // The check still answers, with false, instead of hanging when the redirect is refused.
    EXPECT_EQ(check(), false);
    EXPECT_TRUE(other.requests().empty());
}
