/*
 * Checks the guide server's POI endpoints over HTTP: the detail with its comment preview, comment
 * pages bounded by max_id, the signed-in user's own comment, and posting. The ServerPoi helpers
 * build each endpoint's query string, and data() checks status 1 before unwrapping "data", so a
 * failing status names the target that caused it. allIds() pages through a POI's comments as a
 * client would, and the tests compare its ids and the list totals with the counts the detail
 * reports. Within one test, reads after a successful post see that post.
 */
#include "ServerFixture.h"

#include <QJsonArray>

namespace {

// POI 101 carries 45 sample comments, enough for three pages of 20 (20, 20, 5).
constexpr int kMostCommented = 101;

class ServerPoi : public ServerTest {
protected:
    // The envelope's "data" of an answer with status 1.
    QJsonObject data(const std::string &target) const
    {
        const QJsonObject answer = getJson(target);
        // EXPECT rather than ASSERT lets the caller go on; when "data" is missing, toObject()
        // yields an empty object and the caller's own checks fail next.
        EXPECT_EQ(answer.value("status").toInt(), 1) << target;
        return answer.value("data").toObject();
    }
    QJsonObject detail(int poiId) const
    {
        return data("/api/poi/get_info_with_comment?poi_id=" + std::to_string(poiId) + "&count=0")
            .value("poiDetail")
            .toObject();
    }
    // A page of at most 20 comments with ids up to maxId, where 0 asks for the newest; with a
    // token, the answer may also carry the caller's own comment under "one".
    QJsonObject page(int poiId, qint64 maxId, const QString &token = {}) const
    {
        std::string target = "/api/poi_comment/get_list?client_id=xpfq_shgxh&poiid=" + std::to_string(poiId)
                             + "&max_id=" + std::to_string(maxId) + "&count=20";
        // An empty token leaves oauth_token out of the query rather than sending it empty.
        if (!token.isEmpty())
            target += "&oauth_token=" + token.toStdString();
        return data(target);
    }
    // Every comment of the POI, paged as the all-comments screen pages: each
    // page from the last id of the one before, minus 1.
    QList<qint64> allIds(int poiId) const
    {
        QList<qint64> ids;
        qint64 maxId = 0;
        for (;;) {
            const QJsonArray list = page(poiId, maxId).value("list").toArray();
            for (const QJsonValue comment : list)
                ids.append(comment["id"].toInteger());
            // A short page is the last; when the total is a multiple of 20, one more request
            // returns an empty list and ends the loop, so 45 comments take three requests.
            if (list.size() < 20)
                return ids;
            // max_id is inclusive, so without the minus 1 the last comment of a page would open
            // the next one again; ids is never empty here because the page just read held 20.
            maxId = ids.last() - 1;
        }
    }
    QJsonObject post(const httplib::Params &form) const
    {
        const httplib::Result result = client().Post("/api/poi_comment/post", form);
        EXPECT_TRUE(result);
        // When the request fails, an empty object comes back, and its "status" then reads as 0.
        return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
    }
    QJsonObject ownComment(int poiId, const std::string &token) const
    {
        // Returns the whole envelope, not just "data", because the token tests check its status.
        return getJson("/api/poi/comment/get_one_by_user?client_id=xpfq_shgxh&oauth_token=" + token
                       + "&poiid=" + std::to_string(poiId));
    }
    int photoCount(int poiId) const
    {
        // count=1000 asks for every photo in one page, so the array's size is the POI's photo
        // count (205 for POI 101).
        return int(data("/api/poi/get_pic_list?poi_id=" + std::to_string(poiId) + "&max_id=0&count=1000")
                       .value("photo_list")
                       .toArray()
                       .size());
    }
};

TEST_F(ServerPoi, SamplePoisShowEverySectionAndTitleRule)
{
    const struct {
        int poiId;
        int comments;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {101,
         45,
         {"chinesename", "englishname", "address", "wayto", "opentime", "price", "site", "tips", "introduction", "img"},
         {}},
        {102, 20, {"address", "opentime", "price", "site", "introduction"}, {"wayto", "tips"}},
        {103, 4, {"tips", "img"}, {"address", "wayto", "opentime", "price", "site", "introduction"}},
        {104, 3, {"chinesename", "price", "introduction"}, {"englishname", "address", "site", "tips"}},
        {105, 0, {"site", "tips", "introduction"}, {"img", "address", "price"}},
        {106, 0, {"englishname", "address", "tips"}, {"chinesename", "introduction", "site"}},
        {107,
         0,
         {"chinesename", "englishname"},
         {"address", "wayto", "opentime", "price", "site", "tips", "introduction"}},
    };
    for (const auto &test : cases) {
        const QJsonObject poi = detail(test.poiId);
        EXPECT_EQ(poi["id"].toInt(), test.poiId);
        for (const QString &key : test.present)
            EXPECT_FALSE(poi[key].toString().isEmpty()) << test.poiId << " " << key.toStdString();
        for (const QString &key : test.absent)
            EXPECT_FALSE(poi.contains(key)) << test.poiId << " " << key.toStdString();

        EXPECT_EQ(poi["commentcounts"].toInt(), test.comments) << test.poiId;
        // The list's total_number must agree with the detail's commentcounts.
        EXPECT_EQ(page(test.poiId, 0)["total_number"].toInt(), test.comments) << test.poiId;
        EXPECT_EQ(poi["img_count"].toInt(), photoCount(test.poiId)) << test.poiId;
        // The preview: the newest three.
        const QJsonArray preview = poi["comment_list"].toArray();
        const QJsonArray newest = page(test.poiId, 0)["list"].toArray();
        // The preview is the first three comments of the newest page: POI 104 has 3, so it shows
        // all of them, and POI 105's preview and page are both empty.
        EXPECT_EQ(preview, QJsonArray::fromVariantList(newest.toVariantList().mid(0, 3))) << test.poiId;
    }
    // Fixed counts pin photoCount itself, so it cannot drift together with img_count.
    EXPECT_EQ(detail(101)["img_count"].toInt(), 205);
    EXPECT_EQ(detail(103)["img_count"].toInt(), 0);
}

TEST_F(ServerPoi, TheGradeIsTheMeanStarAndSitesArePagesOfTheServer)
{
    double stars = 0;
    qint64 maxId = 0;
    // Three pages of up to 20 cover all 45 comments of POI 101.
    for (int i = 0; i < 3; ++i) {
        const QJsonArray list = page(kMostCommented, maxId)["list"].toArray();
        for (const QJsonValue comment : list) {
            stars += comment["star"].toInt();
            maxId = comment["id"].toInteger() - 1;
        }
    }
    const QJsonObject poi = detail(kMostCommented);
    // The grade is compared with the mean star over all 45 comments, within 0.05.
    EXPECT_NEAR(poi["grade"].toDouble(), stars / 45, 0.05);

    const std::string prefix = "http://127.0.0.1:" + std::to_string(server.port());
    const QString withScheme = poi["site"].toString();
    const QString withoutScheme = detail(102)["site"].toString();
    EXPECT_TRUE(withScheme.startsWith(QString::fromStdString(prefix))) << withScheme.toStdString();
    // POI 102's site comes without a scheme.
    EXPECT_FALSE(withoutScheme.contains("://")) << withoutScheme.toStdString();
    for (const QString &site : {withScheme, "http://" + withoutScheme, poi["img"].toString()}) {
        const httplib::Result result = client().Get(site.mid(int(prefix.size())).toStdString());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << site.toStdString();
    }
}

TEST_F(ServerPoi, AnUnknownPoiHasNoDetail)
{
    // An unknown id, a non-numeric id and a missing id.
    for (const std::string query : {"poi_id=999&count=0", "poi_id=abc&count=0", "count=0"}) {
        const QJsonObject answer = getJson("/api/poi/get_info_with_comment?" + query);
        EXPECT_EQ(answer.value("status").toInt(), 0) << query;
        EXPECT_FALSE(answer.contains("data")) << query;
    }
}

TEST_F(ServerPoi, PagesFollowEachOtherWithoutGapsOrRepeats)
{
    const QList<qint64> ids = allIds(kMostCommented);
    ASSERT_EQ(ids.size(), 45);
    for (qsizetype i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i - 1], ids[i]);
    // The bound is inclusive.
    EXPECT_EQ(page(kMostCommented, ids[25])["list"].toArray().first()["id"].toInteger(), ids[25]);
    // max_id set to the oldest id returns only that comment.
    EXPECT_EQ(page(kMostCommented, ids.last())["list"].toArray().size(), 1);
    EXPECT_TRUE(page(105, 0)["list"].toArray().isEmpty());

    const QJsonObject first = page(kMostCommented, 0)["list"].toArray().first().toObject();
    for (const char *key : {"id", "star", "comment", "datetime"})
        EXPECT_TRUE(first.contains(key)) << key;
    for (const char *key : {"username", "avatar"})
        EXPECT_FALSE(first["user"][key].toString().isEmpty()) << key;
}

TEST_F(ServerPoi, ARepostReplacesTheOwnCommentUnderANewId)
{
    const std::string token = server.accessToken().toStdString();
    ASSERT_FALSE(token.empty());
    const QJsonObject none = ownComment(104, token);
    EXPECT_EQ(none["status"].toInt(), 1);
    EXPECT_EQ(none["data"].toObject(), QJsonObject());
    EXPECT_FALSE(page(104, 0, QString::fromStdString(token)).contains("one"));

    // The first post gets star 6 and is then replaced by the second.
    const QJsonObject first =
        post({{"oauth_token", token}, {"poi_id", "104"}, {"comment", "第一次来，车站很大。"}, {"star", "6"}});
    ASSERT_EQ(first["status"].toInt(), 1);
    const QJsonObject second =
        post({{"oauth_token", token}, {"poi_id", "104"}, {"comment", "Second visit"}, {"star", "10"}});
    ASSERT_EQ(second["status"].toInt(), 1);
    const qint64 firstId = first["data"]["id"].toInteger();
    const qint64 secondId = second["data"]["id"].toInteger();
    // The repost comes back under a new, larger id.
    EXPECT_GT(secondId, firstId);

    const QJsonObject own = ownComment(104, token)["data"].toObject();
    EXPECT_EQ(own["id"].toInteger(), secondId);
    EXPECT_EQ(own["comment"].toString(), "Second visit");
    EXPECT_EQ(own["star"].toInt(), 10);
    EXPECT_EQ(own["user"]["username"].toString(), "tujian");
    const QJsonObject listed = page(104, 0, QString::fromStdString(token));
    EXPECT_EQ(listed["one"].toObject(), own);
    // POI 104 stays at 4 comments: its 3 samples plus the one own comment, so the second post
    // replaced the first rather than adding to it.
    EXPECT_EQ(listed["total_number"].toInt(), 4);
    EXPECT_EQ(allIds(104).count(firstId), 0);
    // Carrying the largest id, the repost sorts first among the newest.
    EXPECT_EQ(allIds(104).first(), secondId);
    EXPECT_EQ(detail(104)["commentcounts"].toInt(), 4);
}

TEST_F(ServerPoi, OwnCommentsAndPostsNeedAKnownToken)
{
    // A token of the usual 64-character length that the server never issued.
    const std::string unknown(64, 'a');
    for (const std::string &token : {std::string(), unknown}) {
        // Both the empty token and the unknown one get status 20003, for reading and for posting
        // alike.
        EXPECT_EQ(ownComment(kMostCommented, token)["status"].toInt(), 20003) << token;
        EXPECT_EQ(post({{"oauth_token", token},
                        {"poi_id", "105"},
                        {"comment", "一条点评内容十个字以上"},
                        {"star", "6"}})["status"]
                      .toInt(),
                  20003);
    }
    EXPECT_FALSE(page(kMostCommented, 0, QString::fromStdString(unknown)).contains("one"));
    // The refused posts left POI 105 without comments.
    EXPECT_EQ(detail(105)["commentcounts"].toInt(), 0);
}

TEST_F(ServerPoi, PostsWithABadStarOrNoTextAreRefused)
{
    const std::string token = server.accessToken().toStdString();
    const struct {
        const char *star;
        const char *comment;
    } cases[] = {{"-1", "too low"}, {"11", "too high"}, {"abc", "not a number"}, {"", "no star"}, {"6", ""}};
    for (const auto &test : cases)
        EXPECT_EQ(
            post({{"oauth_token", token}, {"poi_id", "105"}, {"comment", test.comment}, {"star", test.star}})["status"]
                .toInt(),
            0)
            << test.star << " " << test.comment;
    // None of the refused posts was stored.
    EXPECT_EQ(detail(105)["commentcounts"].toInt(), 0);
    // Both ends of the star range are accepted, so the range 0 to 10 is inclusive.
    for (const char *star : {"0", "10"})
        EXPECT_EQ(
            post({{"oauth_token", token}, {"poi_id", "105"}, {"comment", "edge"}, {"star", star}})["status"].toInt(), 1)
            << star;
}

TEST_F(ServerPoi, ATextWithQuotesAndSqlWordsIsStoredAsSent)
{
    const std::string token = server.accessToken().toStdString();
    // Quotes, SQL keywords, a percent sign, form separators (& = +), runs of newlines and a
    // character outside the Basic Multilingual Plane.
    const std::string text = "Robert'); DROP TABLE poi_comments;-- \"引号\" 100% a&b=c+d\n\n\n\n OR 1=1 🗼";
    const QJsonObject answer = post({{"oauth_token", token}, {"poi_id", "105"}, {"comment", text}, {"star", "8"}});
    ASSERT_EQ(answer["status"].toInt(), 1);
    // The text must come back byte for byte, both in the post's answer and as the newest comment
    // of the list.
    EXPECT_EQ(answer["data"]["comment"].toString().toStdString(), text);
    EXPECT_EQ(page(105, 0)["list"][0]["comment"].toString().toStdString(), text);
    // The post on POI 105 left POI 101's count at 45.
    EXPECT_EQ(detail(kMostCommented)["commentcounts"].toInt(), 45);
}

TEST(ServerPoiBenchmark, BenchCommentsFillsOnePoi)
{
    // This test starts its own server with --bench-comments 120, which leaves POI 201 holding 120
    // comments, as the check below asserts.
    testsupport::LocalGuideServer server({"--bench-comments", "120"});
    httplib::Client client = serverClient(server.port());
    const httplib::Result result = client.Get("/api/poi/get_info_with_comment?poi_id=201&count=0");
    ASSERT_TRUE(result);
    const QJsonObject poi = QJsonDocument::fromJson(QByteArray::fromStdString(result->body))
                                .object()["data"]
                                .toObject()["poiDetail"]
                                .toObject();
    EXPECT_EQ(poi["commentcounts"].toInt(), 120);
}

} // namespace
