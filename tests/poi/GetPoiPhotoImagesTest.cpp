/*
 * Tests GetPoiPhotoImages against the local server from PoiServerFixture: one request asks for a
 * page of a POI's photos, and the loader then fills allDataArray and calls finished, calls failed,
 * or calls neither. photoAnswer builds the canned answers, and load runs one exchange for poi 42,
 * blocking until the loader stops loading. The tests check which photos are kept and how their
 * small and big URLs are built, what each kind of answer does to the page loaded before, the query
 * that was sent, and that credentials stay out of the log.
 */
#include "PoiServerFixture.h"

#include "poi/GetPoiPhotoImages.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

using testsupport::Fault;

namespace {

const QString kPath = QStringLiteral("/api/poi/get_pic_list");

// count photos whose urls are their indexes, but for the unusable ones given;
// the first with every field. Small, as canned answers go through a form.
QByteArray photoAnswer(int count, const QMap<int, QJsonValue> &badUrls = {})
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"url", badUrls.value(i, QString::number(i))}});
    if (count > 0 && !badUrls.contains(0))
        list[0] =
            QJsonObject{{"url", "http://pics/7_"}, {"author_name", "用户"}, {"id", 1007}, {"created", "1367366400"}};
    return QJsonDocument(QJsonObject{{"status", 1}, {"data", QJsonObject{{"photo_list", list}}}})
        .toJson(QJsonDocument::Compact);
}

class GetPoiPhotoImagesTest : public PoiServerTest {
protected:
    // Asks for a page and waits until the exchange ended.
    void load(qint32 maxId = 0)
    {
        // The counters are reset on every call so each load is judged on its own.
        finished = failed = 0;
        loader.getAllPoiPhotoImagesByClientid(
            platform::services::Settings::value("CLIENT_ID"), platform::services::Settings::value("CLIENT_SECRET"), 42,
            maxId, [this] { ++finished; }, [this] { ++failed; });
        // Ends when isLoading turns false, whichever callback ran, or if none did.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loader.isLoading(); }, testsupport::kHangDeadlineMs));
    }

    GetPoiPhotoImages loader;
    int finished = 0;
    int failed = 0;
};

TEST_F(GetPoiPhotoImagesTest, KeepsThePhotosWithAUsableUrlInAnswerOrder)
{
    // The urls at indexes 3, 50 and 199 are null, empty and the text "null"; all three elements
    // are dropped, leaving 197.
    server.setAnswer(kPath, 200, photoAnswer(200, {{3, QJsonValue::Null}, {50, ""}, {199, "null"}}));
    load(77);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    const auto &photos = loader.allDataArray();
    ASSERT_EQ(photos.size(), 197);
    // Index 3 is gone, so position 3 holds index 4, whose big URL is "4" plus "670"; position 49
    // skips indexes 3 and 50 to reach 51, and the last kept is index 198 with the small suffix
    // "80".
    EXPECT_EQ(photos[3].picUrl_big, QStringLiteral("4670")) << "the null url's element is left out";
    EXPECT_EQ(photos[49].picUrl_big, QStringLiteral("51670"));
    EXPECT_EQ(photos.last().picUrl_small, QStringLiteral("19880"));
    // The sizes follow the url text straight, whatever it ends with.
    EXPECT_EQ(photos[0].picUrl_small, QStringLiteral("http://pics/7_80"));
    EXPECT_EQ(photos[0].picUrl_big, QStringLiteral("http://pics/7_670"));
    EXPECT_EQ(photos[0].userName, QStringLiteral("用户"));
    EXPECT_EQ(photos[0].imageIdStr, QStringLiteral("1007"));
    EXPECT_EQ(photos[0].imageDate, QStringLiteral("1367366400"));

    // One GET to the path joined without "//", through the query encoding.
    const auto sent = server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, QStringLiteral("GET"));
    EXPECT_EQ(sent[0].query.value("client_id"), QStringLiteral("xpfq_shgxh"));
    EXPECT_EQ(sent[0].query.value("client_secret"), platform::services::Settings::value("CLIENT_SECRET"));
    EXPECT_EQ(sent[0].query.value("poi_id"), QStringLiteral("42"));
    // max_id carries the value passed to load; count is 200 in this request.
    EXPECT_EQ(sent[0].query.value("max_id"), QStringLiteral("77"));
    EXPECT_EQ(sent[0].query.value("count"), QStringLiteral("200"));
    // This test never calls logIn, so no token is sent.
    EXPECT_FALSE(sent[0].query.contains("oauth_token"));
}

TEST_F(GetPoiPhotoImagesTest, AnswersEndInFinishedFailedOrSilence)
{
    const struct {
        const char *what;
        QByteArray answer; // empty: none canned
        Fault fault;
        int finished, failed;
        qsizetype kept; // photos afterwards; the earlier page held 2
    } cases[] = {
        {"empty list", photoAnswer(0), Fault::None, 1, 0, 0},
        {"data {}", R"({"status":1,"data":{}})", Fault::None, 0, 0, 2},
        {"no photo list", R"({"status":1,"data":{"total":3}})", Fault::None, 0, 0, 2},
        {"list not an array", R"({"status":1,"data":{"photo_list":{}}})", Fault::None, 0, 0, 2},
        {"data not an object", R"({"status":1,"data":[]})", Fault::None, 0, 1, 0},
        {"status 0", R"({"status":0,"data":{"photo_list":[]}})", Fault::None, 0, 1, 0},
        {"status as text", R"({"status":"1","data":{"photo_list":[]}})", Fault::None, 1, 0, 0},
        {"not JSON", {}, Fault::Html, 0, 1, 0},
        {"server error", {}, Fault::Error500, 0, 1, 0},
        {"dropped connection", {}, Fault::Drop, 0, 1, 0},
    };
    // Each case first loads a good two-photo page, then a second answer: failures clear the kept
    // photos, answers without a usable photo list call nothing and keep the two, and an empty list
    // finishes with none.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        server.setAnswer(kPath, 200, photoAnswer(2));
        load();
        ASSERT_EQ(loader.allDataArray().size(), 2);
        if (!c.answer.isEmpty())
            server.setAnswer(kPath, 200, c.answer);
        server.setFault(kPath, c.fault);
        load(999);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(loader.allDataArray().size(), c.kept);
    }
}

TEST_F(GetPoiPhotoImagesTest, NeitherTheSecretNorTheTokenIsLogged)
{
    // Turns on debug output for the tujian categories so any request logging is captured.
    QLoggingCategory::setFilterRules("tujian.*.debug=true");
    // Logging in adds a token, which must also stay out of the log.
    logIn();
    testsupport::LogCapture log;
    for (Fault fault : {Fault::None, Fault::Drop, Fault::Html}) {
        server.setFault(kPath, fault);
        load();
    }
    // The rules are reset before the checks so later tests do not log at debug level.
    QLoggingCategory::setFilterRules({});
    EXPECT_GT(log.countContaining("/poi/get_pic_list"), 0) << "the failures are logged by their path";
    expectNoCredentialsIn(log.lines());
}

} // namespace
