/*
 * Tests VKGuideCategoryData on top of StoreFixture's local server, fake clock and offline switch.
 * Each ask returns the current list at once: built-in 10000 first, the server's categories next,
 * then built-ins 10001 to 10003. Outside a refresh window it also asks the server, then reports
 * success with the list, followed by failure if the refresh failed. The server's categories are
 * archived in "VKguide_category", where a new instance starts.
 */
#include "core/VKGuideCategoryData.h"
#include "platform/foundation/Folders.h"

#include "StoreFixture.h"

#include <optional>

using platform::foundation::Clock;

namespace {

// The built-in ids alone, as shown offline, after an empty answer or with a damaged archive.
const QList<qint64> kBuiltInsOnly{10000, 10001, 10002, 10003};
// Server ids 5, 6 and 7 sit between the first built-in and the other three.
const QList<qint64> kWithThree{10000, 5, 6, 7, 10001, 10002, 10003};

// Every call of the callbacks, in order: "success" or "failure".
struct Calls {
    QStringList order;
    std::optional<VKGuideCategoryList> list;
    std::optional<VKAPIError> error;

    VKGuideCategoryData::Success success()
    {
        // Records the call in order and keeps the last list delivered.
        return [this](const VKGuideCategoryList &l) { order.append("success"), list = l; };
    }
    VKGuideCategoryData::Failure failure()
    {
        return [this](const VKAPIError &e) { order.append("failure"), error = e; };
    }
};

class VKGuideCategoryDataTest : public StoreFixture {
protected:
    void serveThree()
    {
        server.setAnswer(
            "/api/guide_clazz/get_list", 200,
            answer({QJsonObject{{"id", 5}, {"catename", "欧洲"}}, QJsonObject{{"id", 6}}, QJsonObject{{"id", 7}}}));
    }
};

} // namespace

TEST_F(VKGuideCategoryDataTest, FirstStartOfflineShowsTheBuiltInEntries)
{
    goOffline();
    VKGuideCategoryData data;
    Calls calls;
    // Offline, both callbacks have run before the call returns: success with the built-ins, then
    // failure with the not-available domain.
    const VKGuideCategoryList now = data.getGuideCategoryListWithSuccess(calls.success(), calls.failure());
    EXPECT_EQ(idsOf(now), kBuiltInsOnly);
    EXPECT_EQ(calls.order, QStringList({"success", "failure"}));
    EXPECT_EQ(idsOf(*calls.list), kBuiltInsOnly);
    EXPECT_EQ(calls.error->domain, QString::fromUtf8(VKAPIClient::kNetNotAvailableDomain));

    const struct {
        const char *name;
        const char *nameEn;
    } builtIns[] = {
        {"推荐途笺", "new"}, {"已下载途笺", "Download"}, {"我的书签", "Bookmark"}, {"更多内容", "More Info"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(now[i]->categoryName, QString::fromUtf8(builtIns[i].name));
        EXPECT_EQ(now[i]->categoryNameEn, QLatin1String(builtIns[i].nameEn));
    }
}

TEST_F(VKGuideCategoryDataTest, RefreshesOnlyOutsideTheWindowAfterASuccess)
{
    serveThree();
    VKGuideCategoryData data;
    Calls calls;
    data.getGuideCategoryListWithSuccess(calls.success(), calls.failure());
    ASSERT_TRUE(waitFor([&] { return calls.list.has_value(); }));
    EXPECT_EQ(idsOf(*calls.list), kWithThree);
    // Only the server's categories are archived, not the built-ins.
    EXPECT_EQ(idsOf(VKGuideCategory::getGuideCategoryListFromCatche()), (QList<qint64>{5, 6, 7}));

    const struct {
        qint64 sinceRefreshMs;
        int requests; // in all, so far
    } cases[] = {{30'000, 1}, {100'900, 1}, {101'000, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sinceRefreshMs);
        // Advances by the gap to the case's point in time, since the clock only moves forward by a
        // given amount.
        Clock::advance(kStartMs + c.sinceRefreshMs - Clock::nowMs());
        const qsizetype callsBefore = calls.order.size();
        EXPECT_EQ(idsOf(data.getGuideCategoryListWithSuccess(calls.success(), calls.failure())), kWithThree);
        if (c.requests > 1)
            ASSERT_TRUE(waitFor([&] { return calls.order.size() > callsBefore; }));
        else
            EXPECT_EQ(calls.order.size(), callsBefore);
        EXPECT_EQ(queriesTo(QStringLiteral("guide_clazz/get_list")).size(), size_t(c.requests));
    }
    // Asks inside the window called neither callback; only the first fetch and the 101 s refresh
    // reported success.
    EXPECT_EQ(calls.order, QStringList({"success", "success"})); // nothing answered the asks in the window
}

TEST_F(VKGuideCategoryDataTest, AFailureShowsTheArchiveAndAnEmptyAnswerOnlyTheBuiltIns)
{
    serveThree();
    Calls first;
    VKGuideCategoryData data;
    data.getGuideCategoryListWithSuccess(first.success(), nullptr);
    ASSERT_TRUE(waitFor([&] { return first.list.has_value(); }));

    Clock::advance(101'000);
    server.setAnswer("/api/guide_clazz/get_list", 200, R"({"status": 3})");
    Calls failed;
    data.getGuideCategoryListWithSuccess(failed.success(), failed.failure());
    ASSERT_TRUE(waitFor([&] { return failed.error.has_value(); }));
    EXPECT_EQ(failed.order, QStringList({"success", "failure"}));
    // The failed refresh still delivers the archived list first, then the error carrying the
    // answer's status 3.
    EXPECT_EQ(idsOf(*failed.list), kWithThree);
    EXPECT_EQ(failed.error->code, 3);

    // The window stayed closed, so the next ask refreshes at once.
    server.setAnswer("/api/guide_clazz/get_list", 200, answer({}));
    Calls empty;
    data.getGuideCategoryListWithSuccess(empty.success(), empty.failure());
    ASSERT_TRUE(waitFor([&] { return empty.list.has_value(); }));
    EXPECT_EQ(idsOf(*empty.list), kBuiltInsOnly);
    // An empty answer replaces the archive with an empty one, leaving only the built-ins.
    EXPECT_TRUE(VKGuideCategory::getGuideCategoryListFromCatche().isEmpty());
    // Three requests in all: the first, the failed one and the empty one, the last sent without
    // moving the clock.
    EXPECT_EQ(queriesTo(QStringLiteral("guide_clazz/get_list")).size(), 3u);
}

TEST_F(VKGuideCategoryDataTest, ANewInstanceStartsFromTheArchiveButADamagedOneReadsAsNothing)
{
    goOffline(); // the refresh fails at once, before the instance goes away
    VKGuideCategory europe;
    europe.categoryId = 5;
    europe.categoryName = QStringLiteral("欧洲");
    VKGuideCategory::saveDataToCatche({std::make_shared<VKGuideCategory>(europe)});
    const VKGuideCategoryList started = VKGuideCategoryData().getGuideCategoryListWithSuccess([](auto &) {}, nullptr);
    // The archived category sits between the first built-in and the rest, even though the refresh
    // failed.
    ASSERT_EQ(idsOf(started), (QList<qint64>{10000, 5, 10001, 10002, 10003}));
    EXPECT_EQ(started[1]->categoryName, europe.categoryName);

    QFile file(platform::foundation::Folders::applicationSupport() + QStringLiteral("/VKguide_category"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<plist>broken");
    file.close();
    // A damaged archive reads as no categories, leaving only the built-ins.
    EXPECT_EQ(idsOf(VKGuideCategoryData().getGuideCategoryListWithSuccess([](auto &) {}, nullptr)), kBuiltInsOnly);
}
