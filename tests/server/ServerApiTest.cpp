/*
 * Checks the public catalogue API of the local server over HTTP. The ServerApi fixture unwraps the
 * {"status", "data"} envelope and fails the test when status is not 1. Tests cover filtering and
 * ordering of guides, categories, promoted topics, push extensions and application lists. One test
 * follows every address the answers hand out back to the server and checks that it is served with
 * the right type. Another checks gzip negotiation, Vary and Content-Length on raw, undecoded
 * responses.
 */
#include "ServerFixture.h"

#include <QJsonArray>

#include <algorithm>
#include <set>

namespace {

// The applications route answers only when the query carries the client id and secret in
// kClientPair.
const std::string kRelations = "/api/app/relations";
const std::string kClientPair = "?client_id=xpfq_shgxh&client_secret=3f152da0f62189d2c5b9";

class ServerApi : public ServerTest {
protected:
    // The envelope's "data" of a GET that answered {"status": 1, ...}.
    QJsonValue data(const std::string &target) const
    {
        // A non-1 status is reported against the target, but "data" is still returned so that the
        // test continues.
        const QJsonObject answer = getJson(target);
        EXPECT_EQ(answer.value("status").toInt(), 1) << target;
        return answer.value("data");
    }

    QJsonArray guides(const std::string &query) const { return data("/api/guide/get_all?" + query).toArray(); }

    // The request target of one of the server's own addresses.
    std::string targetOf(const QString &url) const
    {
        // Addresses are absolute URLs on the server's base URL; stripping that base leaves the
        // request target for the same client, for example "/files/...".
        EXPECT_TRUE(url.startsWith(server.baseUrl() + "/files/")) << url.toStdString();
        return url.mid(server.baseUrl().size()).toStdString();
    }

    void expectServed(const QString &url, const std::string &contentType) const
    {
        // A served address must answer 200 with the exact Content-Type, parameters included, and a
        // non-empty body.
        const httplib::Result result = client().Get(targetOf(url));
        ASSERT_TRUE(result) << url.toStdString();
        EXPECT_EQ(result->status, 200) << url.toStdString();
        EXPECT_EQ(result->get_header_value("Content-Type"), contentType) << url.toStdString();
        EXPECT_FALSE(result->body.empty()) << url.toStdString();
    }
};

TEST_F(ServerApi, StartUpQueriesAnswerInTheEnvelope)
{
    const struct {
        const char *target;
        const char *key;
        QJsonValue expected;
    } cases[] = {
        {"/api/app/exist_advanced?client_id=xpfq_shgxh", "exist", false},
        {"/api/guide/get_mobile_download_limit", "mobile_download_limit", 5},
        {"/api/app/verify_version?client_id=xpfq_shgxh&version=1.0.0", "over", false},
    };
    for (const auto &test : cases)
        EXPECT_EQ(data(test.target).toObject().value(test.key), test.expected) << test.target;
}

TEST_F(ServerApi, GetAndFormPostGiveTheSameCatalogueNewestFirst)
{
    const QJsonArray byGet = guides("order_type=1&mobile_guide=0");
    // The same parameters sent as a form body must yield the identical array, not just the same
    // length.
    const httplib::Result posted =
        client().Post("/api/guide/get_all", httplib::Params{{"order_type", "1"}, {"mobile_guide", "0"}});
    ASSERT_TRUE(posted);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(posted->body)).object().value("data").toArray(), byGet);

    // The client's newest list stays empty below twelve guides.
    ASSERT_GE(byGet.size(), 12);
    // Strictly greater: no two listed guides share an update time.
    for (qsizetype i = 1; i < byGet.size(); ++i)
        EXPECT_GT(byGet[i - 1]["update_time"].toInteger(), byGet[i]["update_time"].toInteger());
}

TEST_F(ServerApi, GuidesFilterByCategoryMobileEditionAndModifiedTime)
{
    const QJsonArray asian = guides("order_type=2&category_id=2");
    EXPECT_FALSE(asian.isEmpty());
    for (const QJsonValue guide : asian)
        EXPECT_EQ(guide["category_id"].toInt(), 2);

    const QJsonArray newest = guides("order_type=1");
    // Index 1 exists because of the size check above.
    const qint64 secondNewest = newest[1]["update_time"].toInteger();
    // "modified" keeps only guides updated strictly after the given time, so passing the
    // second-newest time leaves the newest alone.
    const QJsonArray changed = guides("order_type=1&modified=" + std::to_string(secondNewest));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0]["id"], newest[0]["id"]);

    // Each category's counts must match what filtering the guide list gives, both for all guides
    // and for the mobile edition.
    for (const QJsonValue category : data("/api/guide_clazz/get_list?mobile_guide=0").toArray()) {
        const std::string id = std::to_string(category["id"].toInt());
        EXPECT_EQ(guides("category_id=" + id).size(), category["infocount"].toInt()) << id;
        EXPECT_EQ(guides("category_id=" + id + "&mobile_guide=1").size(), category["mobile_guide_count"].toInt()) << id;
    }
}

TEST_F(ServerApi, PromotedTopicsHonourCountAndPushExtensionsFindOne)
{
    // count limits the promoted topics, while without it the list is longer than four.
    EXPECT_EQ(data("/api/operation/get_top?count=4").toArray().size(), 4);
    const QJsonArray all = data("/api/operation/get_top").toArray();
    EXPECT_GT(all.size(), 4);
    std::set<int> openTypes;
    for (const QJsonValue topic : all)
        openTypes.insert(topic["open_type"].toInt());
    // Every open type from 1 to 4 must appear at least once, and no other type may appear.
    EXPECT_EQ(openTypes, (std::set<int>{1, 2, 3, 4}));

    const QJsonArray pushed = data("/api/app/get_push_extend?id=2").toArray();
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0]["id"].toInt(), 2);
    // The ids string keeps an id that has no guide, and an unknown push id gives an empty list
    // rather than an error.
    EXPECT_EQ(pushed[0]["ids"].toString(), "1,2,999,3,4,5") << "five catalogued guides and one unknown";
    EXPECT_TRUE(data("/api/app/get_push_extend?id=999").toArray().isEmpty());
}

TEST_F(ServerApi, AClientPathWithALeadingSlashStillFindsItsRoute)
{
    // The doubled slash after /api must be treated as a single one.
    EXPECT_FALSE(data("/api//app/out_relations").toArray().isEmpty());
}

TEST_F(ServerApi, EveryAddressTheAnswersGiveIsServed)
{
    for (const QJsonValue guide : guides("order_type=1")) {
        // The cover version is sent as a query, so URLs with it must still resolve to the image.
        const QString version = QString::number(guide["cover_updatetime"].toInteger());
        for (const char *size : {"260_390", "800_533"})
            expectServed(guide["cover"].toString() + "/" + size + ".jpg?cover_updatetime=" + version, "image/jpeg");
        for (const char *size : {"670_420", "2048_1536"})
            expectServed(guide["big_cover"].toString() + "/" + size + ".jpg?cover_updatetime=" + version, "image/jpeg");
        // The download queue appends "?modified=" with the update time and a literal "25".
        expectServed(guide["pad_guide"]["file"].toString()
                         + "?modified=" + QString::number(guide["update_time"].toInteger()) + "25",
                     "application/zip");
        expectServed(guide["author_icon"].toString(), "image/jpeg");
    }
    for (const QJsonValue topic : data("/api/operation/get_top").toArray()) {
        expectServed(topic["pic"].toString(), "image/jpeg");
        expectServed(topic["big_pic"].toString(), "image/jpeg");
        expectServed(topic["url"].toString(), "text/html; charset=utf-8");
    }
    for (const QJsonValue category : data("/api/guide_clazz/get_list?mobile_guide=0").toArray())
        expectServed(category["image"].toString(), "image/jpeg");
    for (const QJsonValue app : data("/api/app/out_relations").toArray()) {
        if (app.toObject().contains("thumb"))
            expectServed(app["thumb"].toString(), "image/png");
        expectServed(app["link"].toString(), "text/html; charset=utf-8");
    }
    for (const QJsonValue app : data(kRelations + kClientPair).toArray()) {
        expectServed(app["thumb"].toString(), "image/png");
        expectServed(app["appstore_url"].toString(), "text/html; charset=utf-8");
    }
}

// Answers held whole come gzip-compressed to a client that takes gzip, JSON
// and text alike and whatever parameters their type carries; files and
// drawn pictures come as they are. Those that may come compressed say they
// vary with Accept-Encoding, plain or not, so that no cache between hands one
// client's coding to another.
TEST_F(ServerApi, JsonAndTextAnswersComeCompressedWhenTheClientTakesGzip)
{
    // A canned answer is set up here so that a plain application/json type without a charset is
    // covered as well.
    server.setAnswer("/api/canned", 200, R"({"status":1})");
    const struct {
        const char *target;
        const char *contentType;
        bool compressible;
    } answers[] = {
        {"/api/guide/get_all?order_type=1", "application/json; charset=utf-8", true},
        {"/api/guide_clazz/get_list?mobile_guide=0", "application/json; charset=utf-8", true},
        {"/api/operation/get_top", "application/json; charset=utf-8", true},
        {"/store/review", "text/html; charset=utf-8", true},
        {"/api/canned", "application/json", true},
        {"/api/no_such_road", "text/plain", true},
        {"/files/guides/1.zip", "application/zip", false},
        {"/vt/x=0&y=0&z=0&hl=zh-CN", "image/png", false},
    };
    // Acceptance is case-insensitive and respects q-values: q=0 refuses gzip even when it is
    // listed, and offers without gzip get the plain body.
    const struct {
        const char *accepted;
        bool gzip;
    } offers[] = {
        {"gzip, deflate", true}, {"br, gzip", true}, {"GZIP;q=0.5", true},
        {"deflate", false},      {"br", false},      {"gzip;q=0, deflate", false},
    };
    httplib::Client raw = client();
    // Decompression is turned off so the test sees the bytes and headers exactly as the server
    // sent them.
    raw.set_decompress(false);
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.target);
        // Vary must be present on compressible answers even when they go out plain, and absent on
        // files and drawn tiles.
        const std::string vary = answer.compressible ? "Accept-Encoding" : "";
        const httplib::Result plain = raw.Get(answer.target);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->get_header_value("Content-Type"), answer.contentType);
        EXPECT_FALSE(plain->has_header("Content-Encoding"));
        EXPECT_EQ(plain->get_header_value("Vary"), vary);
        for (const auto &offer : offers) {
            SCOPED_TRACE(offer.accepted);
            const httplib::Headers headers{{"Accept-Encoding", offer.accepted}};
            const httplib::Result coded = raw.Get(answer.target, headers);
            ASSERT_TRUE(coded);
            const bool gzip = answer.compressible && offer.gzip;
            EXPECT_EQ(coded->get_header_value("Content-Encoding"), gzip ? "gzip" : "");
            // Exactly one Vary header, so none is added twice when the body is compressed.
            EXPECT_EQ(coded->get_header_value_count("Vary"), vary.empty() ? 0u : 1u);
            EXPECT_EQ(coded->get_header_value("Vary"), vary);
            // Content-Length must describe the bytes actually sent, the compressed size when gzip
            // is used.
            EXPECT_EQ(coded->get_header_value("Content-Length"), std::to_string(coded->body.size()));
            if (!gzip) {
                EXPECT_EQ(coded->body, plain->body);
                continue;
            }
            // A gzip stream begins with the bytes 1f 8b.
            EXPECT_TRUE(coded->body.starts_with("\x1f\x8b"));
            // The default client decompresses, so inflating the coded answer must give back the
            // plain body byte for byte.
            const httplib::Result inflated = client().Get(answer.target, headers);
            ASSERT_TRUE(inflated);
            EXPECT_EQ(inflated->body, plain->body);
        }
    }
}

TEST_F(ServerApi, TheFullListOfApplicationsHasOneWithoutAnIcon)
{
    const QJsonArray apps = data("/api/app/out_relations").toArray();
    // A missing "thumb" key marks the app without an icon; only one such app may exist in the full
    // list.
    const auto withoutIcon = std::count_if(apps.begin(), apps.end(),
                                           [](const QJsonValue &app) { return !app.toObject().contains("thumb"); });
    EXPECT_EQ(withoutIcon, 1);
}

TEST_F(ServerApi, TheStripsApplicationsAnswerOnlyTheClientPair)
{
    const QJsonArray relations = data(kRelations + kClientPair).toArray();
    // The list with the client pair holds eight apps, each with a name, icon and store link, and
    // exactly one of them is marked external.
    ASSERT_EQ(relations.size(), 8);
    int external = 0;
    for (const QJsonValue app : relations) {
        for (const char *key : {"sub_name", "thumb", "appstore_url"})
            EXPECT_FALSE(app[key].toString().isEmpty()) << key;
        EXPECT_TRUE(app["external_app"].isBool());
        external += app["external_app"].toBool();
    }
    EXPECT_EQ(external, 1);

    // Without the pair, or with a wrong secret, the answer is status 0 with no "data" key at all.
    for (const std::string &query : {std::string(), std::string("?client_id=xpfq_shgxh&client_secret=guess")}) {
        const QJsonObject refused = getJson(kRelations + query);
        EXPECT_EQ(refused.value("status").toInt(), 0) << query;
        EXPECT_FALSE(refused.contains("data")) << query;
    }
}

} // namespace
