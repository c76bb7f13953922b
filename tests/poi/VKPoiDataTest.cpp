#include "poi/VKPoiData.h"
#include "platform/foundation/JsonValue.h"
#include "platform/net/Reachability.h"
#include "poi/VKPoiComment.h"
#include "poi/VKPoiDetail.h"
#include "support/EventLoopWait.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QObject>

#include <gtest/gtest.h>

using platform::foundation::JsonValue;

namespace {

const QString kDetailPath = QStringLiteral("/api/poi/get_info_with_comment");

std::shared_ptr<VKPoiDetail> parsed(const char *json)
{
    return VKPoiDetail::parseFromeData(QByteArray(json));
}

TEST(VKPoiDetail, ReadsTheRecordWrappedOrDirectlyUnderData)
{
    const char *inner = R"({"id":101,"chinesename":"埃菲尔铁塔","englishname":"Eiffel Tower","cateid":"32",)"
                        R"("grade":7.9,"commentcounts":"12","img_count":205,"address":"Champ de Mars",)"
                        R"("site":"example.org","img":"http://x/c.jpg","lat":48.8,"comment_list":[{"id":1}]})";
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
    const Case cases[] = {
        {R"({"grade":"8.5","commentcounts":[1],"id":"7x"})", 8, {}, 7, 0},
        {R"({"grade":null,"commentcounts":"12abc"})", {}, 12, 0, 0},
        {R"({"grade":true,"comment_list":null})", {}, {}, 0, 0},
        {R"({"grade":-3.7,"comment_list":{"a":{"id":1}}})", -3, {}, 0, 0},
        {R"({"comment_list":[{"id":1},5,"x",{"id":2}]})", {}, {}, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const VKPoiDetail record(JsonValue::parse(c.json));
        EXPECT_EQ(record.grade, c.grade);
        EXPECT_EQ(record.commentcounts, c.commentcounts);
        EXPECT_EQ(record.poiId, c.poiId);
        EXPECT_EQ(record.comment_list.size(), c.comments);
    }
    EXPECT_EQ(parsed(R"({"status":1,"data":[1,2]})"), nullptr) << "data that is not an object";
    EXPECT_EQ(parsed("not json"), nullptr);
    const auto noData = parsed(R"({"status":1})");
    ASSERT_NE(noData, nullptr) << "an answer without data is read as the record itself";
    EXPECT_EQ(noData->poiId, 0);
}

// A delegate that is a QObject, so the loader can tell when it is gone.
class Recorder : public QObject, public VKPoiDataDelegate {
public:
    void loadPoiDataDidFinish(qint32) override { ADD_FAILURE() << "a deleted delegate was told"; }
};

// The shared loader against the local server, with a delegate that records
// what it is told.
class VKPoiDataTest : public ::testing::Test, public VKPoiDataDelegate {
protected:
    void SetUp() override
    {
        platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
        data().setPoiDetail(nullptr);
        data().setDelegate(this);
    }
    void TearDown() override
    {
        data().setDelegate(nullptr);
        platform::net::Reachability::setOverride(std::nullopt);
    }

    static VKPoiData &data() { return VKPoiData::sharedInstance(); }
    void loadPoiDataDidFinish(qint32 poiId) override { finished.append(poiId); }
    void loadPoiDataDidFail(qint32 poiId) override { failed.append(poiId); }
    void serve(const QByteArray &detail)
    {
        server.setAnswer(kDetailPath, 200, R"({"status":1,"data":{"poiDetail":)" + detail + "}}");
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    QList<qint32> finished;
    QList<qint32> failed;
};

TEST_F(VKPoiDataTest, AsksWithCountZeroAndReportsTheIdItAskedFor)
{
    data().getPoiInfo(101);
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished, QList<qint32>{101});
    const auto requests = server.requestsTo(kDetailPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().query.value("poi_id"), QStringLiteral("101"));
    EXPECT_EQ(requests.front().query.value("count"), QStringLiteral("0"));
    EXPECT_EQ(data().getPoiName(), QStringLiteral("埃菲尔铁塔"));
    EXPECT_EQ(data().getPoiCommentCount(), 45);
    EXPECT_EQ(data().getPoiImageCount(), 205);
    EXPECT_EQ(data().getPoiCommentList().size(), 3) << "the server's first comments";
    EXPECT_EQ(data().getBaseInfoList().size(), 5);
}

TEST_F(VKPoiDataTest, BaseInfoRowsSkipEmptyFieldsAndKeepTheirOrder)
{
    serve(R"({"id":9,"address":"","price":"成人17欧元","site":"example.org","grade":null})");
    data().getPoiInfo(9);
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }));
    const QList<QStringList> expected{{"poi_baseinfo_ticket.png", "门票:", "成人17欧元"},
                                      {"poi_baseinfo_poiurl.png", "网址:", "example.org"}};
    EXPECT_EQ(data().getBaseInfoList(), expected);
    EXPECT_EQ(data().getPoiCommentGrade(), 0.0f);
    EXPECT_EQ(data().getPoiCommentCount(), 0);
}

TEST_F(VKPoiDataTest, AFailedRequestKeepsTheRecordAndSaysSo)
{
    serve(R"({"id":9,"chinesename":"旧的"})");
    data().getPoiInfo(9);
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }));
    for (auto fault : {testsupport::Fault::Error500, testsupport::Fault::Html, testsupport::Fault::Drop}) {
        server.setFault(kDetailPath, fault);
        failed.clear();
        data().getPoiInfo(10);
        ASSERT_TRUE(testsupport::waitFor([&] { return !failed.isEmpty(); }));
        EXPECT_EQ(failed, QList<qint32>{10});
        EXPECT_EQ(data().getPoiName(), QStringLiteral("旧的"));
    }
    server.setFault(kDetailPath, testsupport::Fault::None);
    server.setAnswer(kDetailPath, 200, R"({"status":0})");
    failed.clear();
    data().getPoiInfo(11);
    ASSERT_TRUE(testsupport::waitFor([&] { return !failed.isEmpty(); })) << "an unknown POI";
    EXPECT_EQ(finished, QList<qint32>{9});
}

TEST_F(VKPoiDataTest, DataThatIsNotAnObjectLeavesNoRecordButIsReported)
{
    server.setAnswer(kDetailPath, 200, R"({"status":1,"data":"none"})");
    data().getPoiInfo(12);
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(data().poiDetail(), nullptr);
    EXPECT_TRUE(data().getBaseInfoList().isEmpty());
    EXPECT_TRUE(data().getPoiName().isNull());
}

TEST_F(VKPoiDataTest, ADelegateThatIsGoneIsNotTold)
{
    auto *other = new Recorder;
    data().setDelegate(other);
    data().getPoiInfo(101);
    delete other;
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(data().delegate(), nullptr);
    EXPECT_EQ(data().getPoiName(), QStringLiteral("埃菲尔铁塔")) << "the record is kept all the same";
}

} // namespace
