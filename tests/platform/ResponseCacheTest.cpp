/*
 * Tests the response cache as seen through HttpClient against a local server. A request that opts
 * in keeps its answer, and that answer is served when the server returns an error or is gone, but
 * only until the kept lifetime runs out. Credentials must stay out of both the cache key and the
 * files on disk. The fixture's load sends one GET and spins the event loop until the success or
 * failure callback reports, turning either outcome into a byte string to compare.
 */
#include "platform/net/ResponseCache.h"
#include "platform/foundation/Clock.h"
#include "platform/net/DiskCache.h"
#include "platform/net/HttpClient.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace platform::net;
using platform::foundation::Clock;
using testsupport::Fault;
using testsupport::LocalGuideServer;

namespace {

class ResponseCacheTest : public ::testing::Test {
protected:
    // The body the request was answered with, or "failed".
    QByteArray load(const QString &pathAndQuery, std::optional<HttpRequest::CacheUse> cache)
    {
        HttpRequest request = HttpRequest::get(QUrl(server.baseUrl() + pathAndQuery));
        request.cache = cache;
        std::optional<QByteArray> outcome;
        HttpClient::send(request, &context,
                         {[&outcome](const HttpResponse &response) { outcome = response.body; },
                          [&outcome](const TransportError &) { outcome = "failed"; }});
        // If neither callback comes within the deadline, "no answer" is returned. It matches no
        // expected body, so a hang shows up as a failed comparison instead of blocking the run.
        return QTest::qWaitFor([&outcome] { return outcome.has_value(); }, testsupport::kHangDeadlineMs) ? *outcome
                                                                                                         : "no answer";
    }

    testsupport::TempHome home;
    LocalGuideServer server;
    QObject context;
};

// A value-initialised CacheUse, passed by requests that opt into the cache without giving a
// lifetime. At the lifetime test it is still served from an entry stored with a lifetime of
// 259200.
const HttpRequest::CacheUse kForGood{};

} // namespace

TEST_F(ResponseCacheTest, KeptAnswerIsServedWhenTheLoadFails)
{
    server.setAnswer("/api/app/get_ad", 200, "first");
    ASSERT_EQ(load("/api/app/get_ad", kForGood), "first");
    server.setAnswer("/api/app/get_ad", 200, "second");
    // A fresh 200 from the server replaces the kept body.
    EXPECT_EQ(load("/api/app/get_ad", kForGood), "second") << "the server is asked first";

    server.setFault("/api/app/get_ad", Fault::Error500);
    EXPECT_EQ(load("/api/app/get_ad", kForGood), "second");
    // Without opting in, the 500 reaches the success callback with its own body, not the kept one.
    EXPECT_EQ(load("/api/app/get_ad", std::nullopt), "Internal Server Error") << "only for requests that opt in";
    server.setFault("/api/app/get_ad", Fault::None);

    server.stop();
    // With the server stopped, the load fails in transport and the kept body is served instead.
    EXPECT_EQ(load("/api/app/get_ad", kForGood), "second");
    EXPECT_EQ(load("/api/other", kForGood), "failed") << "nothing kept for that address";
}

TEST_F(ResponseCacheTest, KeptAnswerLastsItsLifetime)
{
    // A manual clock makes the lifetime count in Clock time. 259199 s later the entry is still
    // served, and at exactly 259200 s it has expired, so an age equal to the lifetime no longer
    // counts.
    Clock::useManual(1'700'000'000'000);
    server.setAnswer("/files/ad.jpg", 200, "picture");
    ASSERT_EQ(load("/files/ad.jpg", HttpRequest::CacheUse{259200}), "picture");
    server.stop();
    Clock::advance(259199 * 1000LL);
    EXPECT_EQ(load("/files/ad.jpg", kForGood), "picture");
    Clock::advance(1000);
    EXPECT_EQ(load("/files/ad.jpg", kForGood), "failed");
}

TEST_F(ResponseCacheTest, CredentialsStayOutOfTheKeyAndTheStoredFiles)
{
    const QString query = "/api/app/get_ad?client_id=xpfq_shgxh&client_secret=S3CRET-VALUE&tag=vktjhd_gg";
    // keyFor drops client_secret and oauth_token, names and values alike, while client_id and tag
    // stay in the key.
    const QString key = ResponseCache::keyFor(QUrl(server.baseUrl() + query + "&oauth_token=T0KEN-VALUE"));
    EXPECT_FALSE(key.contains("S3CRET-VALUE") || key.contains("T0KEN-VALUE") || key.contains("client_secret"));
    EXPECT_TRUE(key.contains("client_id=xpfq_shgxh") && key.contains("tag=vktjhd_gg"));

    server.setAnswer("/api/app/get_ad", 200, "ads");
    ASSERT_EQ(load(query, kForGood), "ads");
    // The scan must not start until pending writes have reached the disk.
    DiskCache::waitForWrites(); // every file on the disk, to be looked into
    for (QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        EXPECT_FALSE(path.contains("S3CRET") || content.contains("S3CRET")) << path.toStdString();
    }

    server.stop();
    QString otherSecret = query;
    otherSecret.replace("S3CRET-VALUE", "another");
    // Offline, a query that differs only in the secret maps to the same key, so the kept answer
    // serves it.
    EXPECT_EQ(load(otherSecret, kForGood), "ads") << "the same address without its secret";
}
