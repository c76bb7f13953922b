/*
 * Checks how a POI detail is read from JSON and how the shared loader fetches one from the local
 * guide server and reports it. Parsing tests build records either from a whole answer through
 * parseFromeData or from the record itself through the JsonValue constructor. Loader tests call
 * getPoiInfo, wait on the event loop until the delegate callbacks fill finished or failed, then
 * inspect the server's request log.
 */
#include "poi/VKPoiData.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/TextBound.h"
#include "platform/net/Reachability.h"
#include "poi/VKPoiComment.h"
#include "poi/VKPoiDetail.h"
#include "support/EventLoopWait.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>

#include <gtest/gtest.h>

using platform::foundation::JsonValue;

namespace {

// Path of the detail request on the local server, used to read its request log and to set faults
// or canned answers.
const QString kDetailPath = QStringLiteral("/api/poi/get_info_with_comment");

std::shared_ptr<VKPoiDetail> parsed(const char *json)
{
    return VKPoiDetail::parseFromeData(QByteArray(json));
}

TEST(VKPoiDetail, ReadsTheRecordWrappedOrDirectlyUnderData)
{
    // The fields arrive as strings, floats and ints, so the checks also cover conversion: "32"
    // reads as 32, and grade 7.9 as 7.
    const char *inner =
        R"({"id":101,"chinesename":"埃菲尔铁塔","englishname":"Eiffel Tower","cateid":"32",)"
        R"("grade":7.9,"commentcounts":"12","img_count":205,"address":"Champ de Mars",)"
        R"("site":"example.org","img":"http://x/c.jpg","lat":48.8,"comment_list":[{"id":1,"user":{}}]})";
    const auto wrapped = parsed(QByteArray(R"({"status":1,"data":{"poiDetail":)") + inner + "}}");
    const auto direct = parsed(QByteArray(R"({"status":1,"data":)") + inner + "}");
    for (const auto &record : {wrapped, direct}) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->poiId, 101);
        EXPECT_EQ(record->chinesename, QStringLiteral("埃菲尔铁塔"));
        EXPECT_EQ(record->englishname, QStringLiteral("Eiffel Tower"));
        EXPECT_EQ(record->catid, QVariant(32));
        EXPECT_EQ(record->grade, QVariant(7));
        EXPECT_EQ(record->commentcounts, QVariant(12));
        EXPECT_EQ(record->img_count, QVariant(205));
        EXPECT_EQ(record->site, QStringLiteral("example.org"));
        EXPECT_EQ(record->comment_list.size(), 1);
    }
}

TEST(VKPoiDetail, ReadsEachFieldByItsKind)
{
    struct Case {
        const char *json;
        QVariant grade;
        QVariant commentcounts;
        qint32 poiId;
        int comments;
    };
    // An empty QVariant means the field stays unset. "8.5" gives 8, -3.7 gives -3, "12abc" gives
    // 12 and "7x" gives id 7, while null, true or an array leave the field empty.
    const Case cases[] = {
        {R"({"grade":"8.5","commentcounts":[1],"id":"7x"})", 8, {}, 7, 0},
        {R"({"grade":null,"commentcounts":"12abc"})", {}, 12, 0, 0},
        {R"({"grade":true,"comment_list":null})", {}, {}, 0, 0},
        {R"({"grade":-3.7,"comment_list":{"a":{"id":1}}})", -3, {}, 0, 0},
        // Objects with a "user" object or a text are comments.
        {R"({"comment_list":[{"id":1,"user":{}},5,"x",{"id":2},)"
         R"({"id":3,"user":"乙"},{"id":4,"user":{"username":"丙"}},{"id":5,"comment":"无名"}]})",
         {},
         {},
         0,
         3},
    };
    // In the last case only entries 1, 4 and 5 qualify, giving 3; a comment_list that is null or
    // an object gives none.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const VKPoiDetail record(JsonValue::parse(c.json));
        EXPECT_EQ(record.grade, c.grade);
        EXPECT_EQ(record.commentcounts, c.commentcounts);
        EXPECT_EQ(record.poiId, c.poiId);
        EXPECT_EQ(record.comment_list.size(), c.comments);
    }
    // Data that is not an object, an empty object or poiDetail, a bare status, and text that is
    // not JSON all give null.
    for (const char *none :
         {R"({"status":1,"data":[1,2]})", R"({"status":1,"data":"none"})", R"({"status":1,"data":null})",
          R"({"status":1,"data":{}})", R"({"status":1,"data":{"poiDetail":{}}})", R"({"status":1})", "not json"})
        EXPECT_EQ(parsed(none), nullptr) << none;
    const auto noData = parsed(R"({"status":1,"id":5,"chinesename":"无数据"})");
    ASSERT_NE(noData, nullptr) << "an answer without data is read as the record itself";
    EXPECT_EQ(noData->poiId, 5);
}

TEST(VKPoiDetail, BaseInfoRowsSkipEmptyFieldsAndKeepTheirOrder)
{
    // The empty address gives no row; the price and site rows keep that order as icon, label and
    // value, and the absent grade and count read as zero.
    const VKPoiDetail record(JsonValue::parse(R"({"id":9,"address":"","price":"成人17欧元","site":"example.org"})"));
    const QList<QStringList> expected{{"poi_baseinfo_ticket.png", "门票:", "成人17欧元"},
                                      {"poi_baseinfo_poiurl.png", "网址:", "example.org"}};
    EXPECT_EQ(record.getBaseInfoList(), expected);
    EXPECT_EQ(record.getPoiCommentGrade(), 0.0f);
    EXPECT_EQ(record.getPoiCommentCount(), 0);
}

// A delegate that is a QObject, so the loader can tell when it is gone.
class Recorder : public QObject, public VKPoiDataDelegate {
public:
    // Fails the test if called, since this delegate is deleted before its answer arrives.
    void loadPoiDataDidFinish(qint32, const std::shared_ptr<const VKPoiDetail> &) override
    {
        ADD_FAILURE() << "a deleted delegate was told";
    }
};

// The shared loader against the local server, asked by a delegate that
// records what it is told.
class VKPoiDataTest : public ::testing::Test, public VKPoiDataDelegate {
protected:
    // Forces reachability to Wi-Fi during each test; TearDown clears the override so it does not
    // carry into other tests.
    void SetUp() override { platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi); }
    void TearDown() override { platform::net::Reachability::setOverride(std::nullopt); }

    static VKPoiData &data() { return VKPoiData::sharedInstance(); }
    void loadPoiDataDidFinish(qint32 poiId, const std::shared_ptr<const VKPoiDetail> &detail) override
    {
        finished.append(poiId);
        records.append(detail);
    }
    void loadPoiDataDidFail(qint32 poiId) override { failed.append(poiId); }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // Declared after server, so server is built before its base URL is read into the SERVER
    // setting the loader uses.
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    QList<qint32> finished;
    QList<std::shared_ptr<const VKPoiDetail>> records;
    QList<qint32> failed;
};

TEST_F(VKPoiDataTest, AsksWithCountZeroAndHandsTheRecordToTheAsker)
{
    // The server holds a stored detail for 101; exactly one request must go out, with poi_id 101
    // and count 0.
    data().getPoiInfo(101, this);
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished, QList<qint32>{101});
    const auto requests = server.requestsTo(kDetailPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().query.value("poi_id"), QStringLiteral("101"));
    EXPECT_EQ(requests.front().query.value("count"), QStringLiteral("0"));
    ASSERT_NE(records.first(), nullptr);
    const VKPoiDetail &record = *records.first();
    EXPECT_EQ(record.getPoiName(), QStringLiteral("埃菲尔铁塔"));
    EXPECT_EQ(record.getPoiCommentCount(), 45);
    EXPECT_EQ(record.getPoiImageCount(), 205);
    EXPECT_EQ(record.getPoiCommentList().size(), 3) << "the server's first comments";
    EXPECT_EQ(record.getBaseInfoList().size(), 5);
}

TEST_F(VKPoiDataTest, AFailureOrAnAnswerWithoutADetailIsReportedAsAFailure)
{
    // An HTTP 500, an HTML body and a dropped connection must each reach loadPoiDataDidFail with
    // id 10; clearing failed makes each round wait for its own report.
    for (auto fault : {testsupport::Fault::Error500, testsupport::Fault::Html, testsupport::Fault::Drop}) {
        server.setFault(kDetailPath, fault);
        failed.clear();
        data().getPoiInfo(10, this);
        ASSERT_TRUE(testsupport::waitFor([&] { return !failed.isEmpty(); }));
        EXPECT_EQ(failed, QList<qint32>{10});
    }
    server.setFault(kDetailPath, testsupport::Fault::None);
    // A well-formed answer with status 0 or with data that is no record also fails, and no case
    // reaches the success callback.
    for (const char *answer : {R"({"status":0})", R"({"status":1,"data":"none"})"}) {
        SCOPED_TRACE(answer);
        server.setAnswer(kDetailPath, 200, answer);
        failed.clear();
        data().getPoiInfo(11, this);
        ASSERT_TRUE(testsupport::waitFor([&] { return !failed.isEmpty(); }));
    }
    EXPECT_TRUE(finished.isEmpty());
}

// Outside texts are kept only as far as a screen shows them (the text
// bound), the detail's fields and its comments alike.
TEST_F(VKPoiDataTest, LongTextsAreKeptOnlyAsFarAsAScreenShowsThem)
{
    // 3000 repeats make the text longer than the bound, as the ASSERT_LT below confirms, so the
    // equality checks show a real cut.
    const QString text = QStringLiteral("塞纳河畔的清晨。The river at dawn. ").repeated(3000);
    // JSON-encodes the text as a one-element array and drops the brackets, leaving a quoted,
    // escaped string to splice into the answer.
    const QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    server.setAnswer(kDetailPath, 200,
                     R"({"status":1,"data":{"poiDetail":{"id":7,"chinesename":"站点","introduction":)" + quoted
                         + R"(,"tips":)" + quoted + R"(,"comment_list":[{"id":1,"comment":)" + quoted
                         + R"(,"user":{"username":"旅行者"}}]}}})");
    data().getPoiInfo(7, this);
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }));
    ASSERT_NE(records.first(), nullptr);
    const VKPoiDetail &record = *records.first();
    const QString shown = platform::foundation::TextBound::shown(text);
    ASSERT_LT(shown.size(), text.size());
    EXPECT_EQ(record.introduction, shown);
    EXPECT_EQ(record.tips, shown);
    ASSERT_EQ(record.getPoiCommentList().size(), 1);
    EXPECT_EQ(record.getPoiCommentList().first()->poiCommentString, shown);
}

TEST_F(VKPoiDataTest, OnlyTheAskerIsToldAndNotWhenItIsGone)
{
    // The other asker is deleted before its answer returns; once the network is idle, neither it
    // nor this fixture may have been told.
    auto *other = new Recorder;
    data().getPoiInfo(101, other);
    delete other;
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_TRUE(finished.isEmpty()) << "another asker's answer";
}

} // namespace
