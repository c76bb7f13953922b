/*
 * Tests how POI comment JSON becomes records and how the two comment fetchers talk to a fixture
 * server. PoiCommentFields, VKPoiComment and GetPoiComment::fromJson are checked directly on
 * parsed entries. The helpers build answers shaped like the server's: a status, then data holding
 * a list, a total and an optional own comment under "one". GetPoiCommentTest::load starts a
 * request and waits for hasDone to drop. GetMinePoiCommentTest gives up its own reference to the
 * fetcher at once, so only the request in flight can keep it alive until a callback runs.
 */
#include "PoiServerFixture.h"

#include "platform/foundation/JsonValue.h"
#include "platform/foundation/Value.h"
#include "poi/GetMinePoiComment.h"
#include "poi/GetPoiComment.h"
#include "poi/PoiCommentFields.h"
#include "poi/VKPoiComment.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

using platform::foundation::JsonValue;
using testsupport::Fault;

namespace {

// The fixture server keys canned answers, faults and recorded requests by these paths.
const QString kPagePath = QStringLiteral("/api/poi_comment/get_list");
const QString kOwnPath = QStringLiteral("/api/poi/comment/get_one_by_user");

JsonValue json(const char *text)
{
    return JsonValue::parse(QByteArray(text));
}

// Every built comment has star 8 and the same datetime. The avatar URL is built from the name, so
// each writer gets a distinct avatar.
QJsonObject comment(int id, const QString &name, const QString &text = QStringLiteral("好"))
{
    return {{"id", id},
            {"star", 8},
            {"comment", text},
            {"datetime", 1367366400},
            {"user", QJsonObject{{"username", name}, {"avatar", "http://a/" + name}}}};
}

// The "one" key is added only when an own comment is passed, so a page without one omits the key
// rather than sending null.
QByteArray page(const QJsonArray &list, const QJsonValue &one = QJsonValue::Undefined, int total = 45)
{
    QJsonObject data{{"list", list}, {"total_number", total}};
    if (!one.isUndefined())
        data.insert("one", one);
    return QJsonDocument(QJsonObject{{"status", 1}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Writer names are listed in page order, so a comparison also checks ordering and duplicates.
QStringList names(const PoiCommentList &comments)
{
    QStringList list;
    for (const auto &record : comments)
        list << record->userName;
    return list;
}

} // namespace

// What a list shows as a comment: a writer or a text is enough; a text
// without a usable writer reads with an empty name.
TEST(PoiCommentFieldsTest, AnEntryWithAWriterOrATextIsAComment)
{
    const struct {
        const char *entry;
        bool comment;
        const char *name;
    } cases[] = {
        {R"({"id":1,"comment":"无名"})", true, ""},
        {R"({"id":2,"comment":"无名","user":"乙"})", true, ""},
        {R"({"id":3,"comment":"无名","user":null})", true, ""},
        {R"({"id":4,"user":{"username":"丙"}})", true, "丙"},
        {R"({"id":5,"user":{}})", true, ""},
        {R"({"id":6})", false, ""},
        {R"({"id":7,"comment":""})", false, ""},
        {R"({"id":8,"comment":7,"user":"乙"})", false, ""},
        {R"(5)", false, ""},
        {R"("无名")", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const JsonValue entry = json(c.entry);
        // Entry 2 has a text and a string for "user", so it counts as a comment but has an empty
        // name. Entry 8's numeric comment is not a usable text, so the same string user does not
        // make it a comment.
        EXPECT_EQ(PoiCommentFields::isComment(entry), c.comment);
        if (!c.comment)
            continue;
        PoiCommentFields fields;
        fields.readComment(entry);
        EXPECT_EQ(fields.userName, QString::fromUtf8(c.name));
        // VKPoiComment must agree with PoiCommentFields on the name for every entry that counts as
        // a comment.
        EXPECT_EQ(VKPoiComment(entry).poiCommentUsername, QString::fromUtf8(c.name));
    }
}

TEST(VKPoiCommentTest, ReadsEachFieldByItsType)
{
    // The id arrives as text and the star as 7.9. The expectations below show the text id read as
    // a number, the star cut to 7 and the unknown "extra" key ignored.
    const VKPoiComment full(json(R"({"id":"1234","star":7.9,"comment":"好","datetime":1367366400,
                                     "user":{"username":"游客","avatar":"http://a/1.png"},"extra":5})"));
    EXPECT_EQ(full.poiCommentId, 1234);
    EXPECT_EQ(full.poiCommentStar, 7);
    EXPECT_EQ(full.poiCommentString, QStringLiteral("好"));
    EXPECT_EQ(full.poiCommentDate, 1367366400.0);
    EXPECT_EQ(full.poiCommentUsername, QStringLiteral("游客"));
    EXPECT_EQ(full.poiCommentUserImage, QStringLiteral("http://a/1.png"));

    // The date is the same from a decimal text.
    EXPECT_EQ(VKPoiComment(json(R"({"datetime":"1367366400"})")).poiCommentDate, 1367366400.0);

    // What is missing or of another kind stays empty; the rest is still read.
    const VKPoiComment odd(json(R"({"id":[1],"comment":12,"datetime":"soon","user":"游客"})"));
    // Each wrong-typed field reads as empty or zero without stopping the others from being read.
    EXPECT_FALSE(odd.poiCommentId);
    EXPECT_FALSE(odd.poiCommentStar) << "no star: no filled star on the panel";
    EXPECT_TRUE(odd.poiCommentString.isEmpty());
    EXPECT_FALSE(odd.poiCommentDate);
    EXPECT_TRUE(odd.poiCommentUsername.isEmpty());
    // A null user or comment still leaves the id readable.
    const VKPoiComment nullUser(json(R"({"id":5,"user":null,"comment":null})"));
    EXPECT_EQ(nullUser.poiCommentId, 5);
    EXPECT_TRUE(nullUser.poiCommentUserImage.isEmpty());
}

TEST(GetPoiCommentRecordTest, ShortensRunsOfLineFeedsAndReadsMissingPartsAsEmpty)
{
    const struct {
        const char *json;
        QString comment;
    } cases[] = {
        {R"({"comment":"a\n\n\n\n\nb"})", "a\n\nb"},
        {R"({"comment":"a\n\nb\n\n\nc"})", "a\n\nb\n\nc"},
        {R"({"comment":"a\nb"})", "a\nb"},
        {R"({"comment":null})", ""},
        {R"({})", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(GetPoiComment::fromJson(json(c.json))->userComment, c.comment);
    }
    // The id and star stay as given in the record and convert to numbers only through intValue.
    const auto nullUser = GetPoiComment::fromJson(json(R"({"user":null,"id":"77","star":"6"})"));
    EXPECT_EQ(nullUser->userName, QString());
    EXPECT_EQ(nullUser->userImageUrl, QString());
    EXPECT_EQ(platform::foundation::intValue(nullUser->commentIdString), 77);
    EXPECT_EQ(platform::foundation::intValue(nullUser->userCommentRate), 6);
}

class GetPoiCommentTest : public PoiServerTest {
protected:
    // Asks for a page and waits until it answered.
    void load(const QString &token = {}, int maxId = 0)
    {
        // The counters are reset on each load, so every check sees only the callbacks of this
        // request.
        finished = failed = 0;
        fetcher.getPoiCommentByClientid(
            platform::services::Settings::value("CLIENT_ID"), platform::services::Settings::value("CLIENT_SECRET"), 101,
            maxId, token, [this] { ++finished; }, [this] { ++failed; });
        // hasDone is true right after the call while the request is in flight. Waiting for it to
        // drop means an answer arrived, and ASSERT stops the test if the deadline passes instead.
        EXPECT_TRUE(fetcher.hasDone);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fetcher.hasDone; }, testsupport::kHangDeadlineMs));
    }

    GetPoiComment fetcher;
    int finished = 0;
    int failed = 0;
};

TEST_F(GetPoiCommentTest, TakesTheOwnCommentOutOfThePageOnlyWithAToken)
{
    const QJsonArray list{comment(30, "甲"), comment(29, "我"), comment(28, "乙"), comment(27, "我")};
    // The own comment in data.one repeats entry 29 with four line feeds, so the shortening can be
    // checked on the record taken from it.
    server.setAnswer(kPagePath, 200, page(list, comment(29, "我", "a\n\n\n\nb"), 45));

    load();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fetcher.userCommentDataArray.isEmpty()) << "no token: data.one is not taken";
    EXPECT_EQ(names(fetcher.commentDataArray), QStringList({"甲", "我", "乙", "我"}));
    EXPECT_FALSE(fetcher.isDeleteUserCommentFlag);
    EXPECT_EQ(fetcher.allCommentNumber, 45);

    // With a token the own comment is read out of data.one, and max_id 31 is passed through to the
    // query.
    load(QStringLiteral("t0ken"), 31);
    ASSERT_EQ(fetcher.userCommentDataArray.size(), 1);
    EXPECT_EQ(fetcher.userCommentDataArray[0]->userComment, QStringLiteral("a\n\nb"));
    // Entry 27 matches data.one only by its writer's name, yet it is removed along with 29.
    EXPECT_EQ(names(fetcher.commentDataArray), QStringList({"甲", "乙"})) << "every entry by the author goes";
    EXPECT_TRUE(fetcher.isDeleteUserCommentFlag);

    // An answer without a usable list ends the pages and leaves the own comment as it was.
    for (const char *answer : {R"({"status":1,"data":{"list":[],"one":{"user":{"username":"丙"}}}})",
                               R"({"status":1,"data":{"list":null,"one":{"user":{"username":"丙"}}}})",
                               R"({"status":1,"data":{"one":{"user":{"username":"丙"}}}})"}) {
        SCOPED_TRACE(answer);
        server.setAnswer(kPagePath, 200, answer);
        load(QStringLiteral("t0ken"), 26);
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(fetcher.commentDataArray.isEmpty());
        ASSERT_EQ(fetcher.userCommentDataArray.size(), 1);
        // The record from the earlier page is kept. The "丙" entry under data.one in these answers
        // is not taken.
        EXPECT_EQ(fetcher.userCommentDataArray[0]->userName, QStringLiteral("我"));
    }

    // The request: the joined path, the query through the one encoding, the token only when there is one.
    const auto sent = server.requestsTo(kPagePath);
    // Two loads before the loop plus one for each of the three answers make five requests.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_FALSE(sent[0].query.contains("oauth_token"));
    EXPECT_EQ(sent[0].query.value("client_secret"), platform::services::Settings::value("CLIENT_SECRET"));
    EXPECT_EQ(sent[0].query.value("poiid"), QStringLiteral("101"));
    EXPECT_EQ(sent[0].query.value("max_id"), QStringLiteral("0"));
    EXPECT_EQ(sent[0].query.value("count"), QStringLiteral("20"));
    EXPECT_EQ(sent[1].query.value("oauth_token"), QStringLiteral("t0ken"));
    EXPECT_EQ(sent[1].query.value("max_id"), QStringLiteral("31"));
}

TEST_F(GetPoiCommentTest, AFailedPageEmptiesItAndCallsFailed)
{
    const struct {
        const char *what;
        QByteArray answer;
        Fault fault;
    } cases[] = {
        {"status 0", R"({"status":0,"data":{"list":[{"id":1}]}})", Fault::None},
        {"not JSON", {}, Fault::Html},
        {"server error", {}, Fault::Error500},
        {"dropped connection", {}, Fault::Drop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A good page is loaded first so the fetcher holds one comment, which proves the failure
        // empties it rather than leaving it unfilled.
        server.reset();
        server.setAnswer(kPagePath, 200, page({comment(3, "甲")}));
        load();
        ASSERT_EQ(fetcher.commentDataArray.size(), 1);
        // Only the status-0 case swaps the answer. The fault cases keep the good answer and let
        // the fault decide the outcome.
        if (!c.answer.isEmpty())
            server.setAnswer(kPagePath, 200, c.answer);
        server.setFault(kPagePath, c.fault);
        load();
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(fetcher.commentDataArray.isEmpty());
    }
}

TEST_F(GetPoiCommentTest, CancleStopsARequestInFlightAndDoesNothingWhenIdle)
{
    // A cancel with nothing in flight leaves hasDone false and calls no callback.
    fetcher.cancle();
    EXPECT_FALSE(fetcher.hasDone);

    // The stall keeps the request open, so the cancel below hits a request still in flight.
    server.setFault(kPagePath, Fault::Stall);
    fetcher.getPoiCommentByClientid(
        "xpfq_shgxh", "s", 101, 0, {}, [this] { ++finished; }, [this] { ++failed; });
    // Waiting until the server has recorded the request makes sure the cancel comes after it was
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kPagePath).empty(); }, testsupport::kHangDeadlineMs));
    fetcher.cancle();
    EXPECT_FALSE(fetcher.hasDone);
    server.setFault(kPagePath, Fault::None);
    // A later page of the same fetcher is answered; the cancelled one never is.
    load();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
}

class GetMinePoiCommentTest : public PoiServerTest {
protected:
    // Asks with a fetcher the caller lets go of at once; waits for a callback.
    std::shared_ptr<GetMinePoiComment> ask(int poiId)
    {
        finished = failed = 0;
        auto fetcher = std::make_shared<GetMinePoiComment>();
        // A weak_ptr in the capture keeps the callback from owning the fetcher. lock() then shows
        // whether the request held it alive until the answer.
        std::weak_ptr<GetMinePoiComment> held = fetcher;
        fetcher->getMineCommentByClientid(
            "xpfq_shgxh", poiId,
            [this, held] {
                ++finished;
                answered = held.lock();
            },
            [this] { ++failed; });
        // After this reset only the request in flight can keep the fetcher alive.
        fetcher.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished + failed > 0; }, testsupport::kHangDeadlineMs));
        // The result is null when the failure callback ran or the fetcher was already gone.
        return answered;
    }
    int finished = 0;
    int failed = 0;
    std::shared_ptr<GetMinePoiComment> answered;
};

TEST_F(GetMinePoiCommentTest, FillsFromTheOwnCommentAndFailsOnAnyOtherStatus)
{
    // Without a login the server answers status 20003, which calls the failure callback.
    ask(103);
    EXPECT_EQ(failed, 1) << "no token: status 20003";

    logIn();
    // A logged-in user with no own comment gets empty data. That still finishes, with an empty
    // text and an invalid rate.
    const auto none = ask(103);
    EXPECT_EQ(finished, 1) << "data {} still finishes";
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->userComment.isEmpty());
    EXPECT_FALSE(none->userCommentRate.isValid());

    postOwnComment(103, QStringLiteral("第一行\n\n\n\n第二行"), 6);
    const auto mine = ask(103);
    ASSERT_TRUE(mine) << "the request held the fetcher until it answered";
    EXPECT_EQ(mine->userName, QStringLiteral("tujian"));
    // Unlike GetPoiComment::fromJson, this fetcher keeps the four line feeds.
    EXPECT_EQ(mine->userComment, QStringLiteral("第一行\n\n\n\n第二行")) << "not shortened";
    EXPECT_EQ(platform::foundation::intValue(mine->userCommentRate), 6);
    EXPECT_GT(platform::foundation::doubleValue(mine->userCommentTime), 0);
    const auto sent = server.requestsTo(kOwnPath);
    EXPECT_EQ(sent.back().query.value("poiid"), QStringLiteral("103"));
    EXPECT_FALSE(sent.back().query.contains("client_secret"));

    // Debug output is switched on so that each failed request leaves log lines. The log must name
    // the path but show no credentials.
    QLoggingCategory::setFilterRules("tujian.*.debug=true");
    testsupport::LogCapture log;
    for (Fault fault : {Fault::Html, Fault::Error500, Fault::Drop}) {
        server.setFault(kOwnPath, fault);
        ask(103);
        EXPECT_EQ(failed, 1);
    }
    // The filter rules are cleared so the debug output does not leak into later tests.
    QLoggingCategory::setFilterRules({});
    EXPECT_GT(log.countContaining("/poi/comment/get_one_by_user"), 0);
    expectNoCredentialsIn(log.lines());
}
