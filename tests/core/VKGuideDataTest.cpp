/*
 * Drives VKGuideData against the StoreFixture's fake server and archive folder. A refresh of the
 * newest list merges the server's guides into the catalogue, archives it under "VKguide_all" and
 * stores a stamp in UserDefaults. That stamp makes the next request incremental through its
 * "modified" parameter. The tests also cover refreshes that join one already in flight, failures
 * that reload the archive, search, related guides and the panel stack of view controllers. They
 * end with reading the archive on a thread, where the twelve newest guides arrive before the whole
 * catalogue.
 */
#include "core/VKGuideData.h"
#include "core/DataManager.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideCategory.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Value.h"
#include "platform/net/NetworkHold.h"
#include "platform/ui/ViewController.h"

#include "StoreFixture.h"
#include "support/DeferredDeletes.h"
#include "support/GuideCatalogue.h"
#include "support/JsonRecord.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>

#include <optional>

using platform::foundation::Folders;
using platform::foundation::intValue;
using platform::foundation::UserDefaults;

namespace {

// The UserDefaults key for the time of the last successful refresh. Tests read it to see whether a
// refresh advanced it, and set it to make the next request incremental.
const QString kStampKey = QStringLiteral("lastUpdateTime_Guide");

// Builds a guide through the same JSON parsing a server answer goes through. categoryId defaults
// to 1 so tests that ignore categories need not pass it.
std::shared_ptr<VKGuide> guide(int id, qint64 updateTime, int categoryId = 1)
{
    return testsupport::recordFromJson<VKGuide>(StoreFixture::guideJson(id, updateTime, categoryId));
}

// What a refresh handed its callback.
struct Reported {
    // Stays empty until the callback runs, so has_value tells a waiting test that the refresh has
    // reported.
    std::optional<VKGuideList> guides;
    bool changed = false;

    // The lambda captures this, so the object must stay in place until the callback has run. That
    // is why refreshNewest waits before returning a copy.
    VKGuideData::GuidesCallback callback()
    {
        return [this](const VKGuideList &list, bool c) { guides = list, changed = c; };
    }
};

class VKGuideDataTest : public StoreFixture {
protected:
    void TearDown() override
    {
        // The download list is a shared singleton; clearing it keeps guides one test put there out
        // of the next.
        VKDownloadData::sharedInstance().getDownloadGuideList().clear();
        StoreFixture::TearDown();
    }

    static QDateTime stamp() { return UserDefaults::standard().object(kStampKey).toDateTime(); }
    // The stamp is stored as a QDateTime, so the milliseconds are converted before saving.
    static void setStamp(qint64 ms)
    {
        UserDefaults::standard().setObject(kStampKey, QDateTime::fromMSecsSinceEpoch(ms));
    }

    // Starts a newest-list refresh and waits for its callback, recording a failure if waitFor
    // reports that it never came.
    Reported refreshNewest(VKGuideData &data)
    {
        Reported reported;
        data.getNewestGuidesListWithSuccessBlock(reported.callback());
        EXPECT_TRUE(waitFor([&] { return reported.guides.has_value(); }));
        return reported;
    }
};

} // namespace

TEST_F(VKGuideDataTest, FirstStartOfflineWritesAnEmptyCatalogueAndReportsNothing)
{
    goOffline();
    VKGuideData data;
    Reported reported;
    // Offline, the call returns an empty list at once and still calls back with changed false. The
    // empty catalogue is archived as an empty QVariantList, and the stamp reads as 0.
    EXPECT_TRUE(data.getNewestGuidesListWithSuccessBlock(reported.callback()).isEmpty());
    ASSERT_TRUE(reported.guides);
    EXPECT_TRUE(reported.guides->isEmpty());
    EXPECT_FALSE(reported.changed);
    const QVariant archived = DataManager::sharedManager().unarchiveDataFromCache(
        QStringLiteral("VKguide_all"), platform::foundation::KeyedUnarchiver::classesOf<VKGuide>());
    EXPECT_EQ(archived, QVariant(QVariantList()));
    EXPECT_EQ(stamp().toMSecsSinceEpoch(), 0);
}

TEST_F(VKGuideDataTest, NewestListIsTheTwelveNewestOrNothing)
{
    // Fewer than twelve guides give an empty newest list. Twelve or more give the twelve highest
    // update times, newest first. For example, 40 guides with times 1001 to 1040 give ids 40 down
    // to 29.
    const struct {
        int catalogue;
        QList<qint64> newest;
    } cases[] = {
        {11, {}},
        {12, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {40, {40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.catalogue);
        // Empties the archive so each case starts with no stamp-driven increment and no cached
        // guides.
        VKGuide::saveDataToCatche({});
        VKGuideData data;
        // Served oldest first, so the order comes from sorting.
        QJsonArray guides;
        for (int id = 1; id <= c.catalogue; ++id)
            guides.append(guideJson(id, 1000 + id));
        server.setAnswer("/api/guide/get_all", 200, answer(guides));
        server.clearRequests();

        const Reported reported = refreshNewest(data);
        EXPECT_EQ(idsOf(*reported.guides), c.newest);
        EXPECT_TRUE(reported.changed);
        EXPECT_EQ(VKGuide::getGuideListFromCatche().size(), c.catalogue);
        const auto queries = queriesTo(QStringLiteral("guide/get_all"));
        ASSERT_EQ(queries.size(), 1u);
        // With no stamp the request asks for everything: no modified parameter, no category
        // filter, and order_type 1.
        EXPECT_FALSE(queries[0].contains(QStringLiteral("modified")));
        EXPECT_FALSE(queries[0].contains(QStringLiteral("category_id")));
        EXPECT_EQ(queries[0].value(QStringLiteral("order_type")), QStringLiteral("1"));
    }
}

// A catalogue of real size, with the texts of real guides, comes through the
// transport's default bounds.
TEST_F(VKGuideDataTest, AFiveThousandGuideCatalogueIsRefreshedWhole)
{
    constexpr int kGuides = 5000;
    server.setAnswer("/api/guide/get_all", 200, testsupport::catalogueAnswer(kGuides, server.baseUrl()));
    VKGuideData data;
    const Reported reported = refreshNewest(data);
    EXPECT_TRUE(reported.changed);
    EXPECT_EQ(reported.guides->size(), 12);
    // The whole catalogue is kept in memory and in the archive, while the callback gets only
    // twelve.
    EXPECT_EQ(data.getGuidesListByKey({}).size(), kGuides);
    EXPECT_EQ(VKGuide::getGuideListFromCatche().size(), kGuides);
}

TEST_F(VKGuideDataTest, AnAnswerReplacesGuidesOfItsIdsAndTheStampAdvances)
{
    VKGuideList cached;
    for (int id = 1; id <= 12; ++id)
        cached.append(guide(id, 100 * id));
    VKGuide::saveDataToCatche(cached);
    // Twelve cached guides with times 100 to 1200 and a stamp one hour before the start time make
    // this refresh incremental.
    const qint64 lastRefreshMs = kStartMs - 3'600'000;
    setStamp(lastRefreshMs);
    VKGuideData data;
    // Kept to show that a guide absent from the answer stays the same shared record.
    const auto untouched = data.getGuideById(12);

    // Guide 7 returns with a newer time, and guide 99 is new with an older one.
    server.setAnswer("/api/guide/get_all", 200, answer({guideJson(7, 5000), guideJson(99, 50)}));
    Reported reported = refreshNewest(data);
    EXPECT_TRUE(reported.changed);
    // The catalogue is ordered by update time. Guide 7 at 5000 moves to the front, 12 down to 1
    // keep their places, and guide 99 at 50 goes last.
    const QList<qint64> merged{7, 12, 11, 10, 9, 8, 6, 5, 4, 3, 2, 1, 99};
    EXPECT_EQ(idsOf(data.getGuidesListByKey({})), merged);
    EXPECT_EQ(intValue(data.getGuideById(7)->guideUpdateTime), 5000);
    EXPECT_EQ(data.getGuideById(12), untouched); // the same record, not a new one
    EXPECT_EQ(idsOf(VKGuide::getGuideListFromCatche()), merged);
    // A successful refresh sets the stamp to the clock's time, which is kStartMs here.
    EXPECT_EQ(stamp().toMSecsSinceEpoch(), kStartMs);

    // An answer without a usable guide to the next, incremental requests changes nothing but the stamp.
    for (const QByteArray &empty : {answer({}), QByteArray(R"({"status": 1})")}) {
        SCOPED_TRACE(empty.constData());
        // The clock moves a minute per round, so two rounds leave the stamp at kStartMs plus
        // 120000.
        platform::foundation::Clock::advance(60'000);
        server.setAnswer("/api/guide/get_all", 200, empty);
        reported = refreshNewest(data);
        EXPECT_FALSE(reported.changed);
        EXPECT_EQ(idsOf(*reported.guides), merged.first(12));
        EXPECT_EQ(idsOf(VKGuide::getGuideListFromCatche()), merged);
    }
    EXPECT_EQ(stamp().toMSecsSinceEpoch(), kStartMs + 120'000);

    const auto queries = queriesTo(QStringLiteral("guide/get_all"));
    ASSERT_EQ(queries.size(), 3u);
    // modified carries the previous stamp in seconds. The first request sends lastRefreshMs /
    // 1000, and the second sends kStartMs / 1000 once the first refresh has advanced it.
    EXPECT_EQ(queries[0].value(QStringLiteral("modified")), QString::number(lastRefreshMs / 1000));
    EXPECT_EQ(queries[1].value(QStringLiteral("modified")), QString::number(kStartMs / 1000));
}

TEST_F(VKGuideDataTest, AGuideWithoutZipAsksForEverythingAndDropsLegacyReaderStates)
{
    // A cached guide with an empty zipFilePath makes the next request a full one, even though a
    // stamp is set.
    auto unzipped = guide(1, 100);
    unzipped->zipFilePath.clear();
    VKGuide::saveDataToCatche({unzipped, guide(2, 50)});
    setStamp(kStartMs);
    VKGuideData data;

    // Downloaded guides decide which state files are touched: one named by the pinyin "bali", and
    // one whose pinyin climbs out of the support folder.
    auto legacy = guide(2, 50);
    legacy->guideNamePy = QStringLiteral("bali");
    auto climbing = guide(3, 50);
    climbing->guideNamePy = QStringLiteral("../escape");
    VKDownloadData::sharedInstance().getDownloadGuideList() = {legacy, climbing};
    const QString legacyState = Folders::applicationSupport() + QStringLiteral("/bali.plist");
    const QString currentState = Folders::applicationSupport() + QStringLiteral("/2.plist");
    const QString outside = Folders::applicationSupport() + QStringLiteral("/../escape.plist");
    // The state files are created empty, named by pinyin, by id, and by the escaping pinyin.
    for (const QString &path : {legacyState, currentState, outside}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    server.setAnswer("/api/guide/get_all", 200, answer({guideJson(1, 100)}));
    refreshNewest(data);
    // The full refresh removes only the pinyin-named file inside the folder. The id-named file and
    // the one outside the folder stay.
    EXPECT_FALSE(QFile::exists(legacyState));
    EXPECT_TRUE(QFile::exists(currentState));
    EXPECT_TRUE(QFile::exists(outside));

    // Every guide has its zip address now: the next refresh is incremental and deletes nothing.
    QFile(legacyState).open(QIODevice::WriteOnly);
    refreshNewest(data);
    EXPECT_TRUE(QFile::exists(legacyState));
    const auto queries = queriesTo(QStringLiteral("guide/get_all"));
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_FALSE(queries[0].contains(QStringLiteral("modified")));
    EXPECT_EQ(queries[1].value(QStringLiteral("modified")), QString::number(kStartMs / 1000));
}

TEST_F(VKGuideDataTest, AFailedRefreshKeepsTheStampAndReportsNo)
{
    VKGuideList cached;
    for (int id = 1; id <= 12; ++id)
        cached.append(guide(id, 100 * id, id % 2 + 1));
    VKGuide::saveDataToCatche(cached);
    setStamp(kStartMs - 1000);
    VKGuideData data;
    // Guide 50 exists only in memory, so its absence later shows whether the archive was reloaded.
    data.refreshDataWithArray({guide(50, 9999, 2)}); // in memory only
    // status 0 marks the answer as a failure.
    server.setAnswer("/api/guide/get_all", 200, R"({"status": 0, "data": null})");

    VKGuideCategory category;
    category.categoryId = 2;
    Reported byCategory;
    const QList<qint64> categoryIds{1, 3, 5, 7, 9, 11, 50}; // in catalogue order
    // The category call returns the in-memory list at once, guide 50 included. After the failed
    // request it reports the same list with changed false.
    EXPECT_EQ(idsOf(data.getGuidesListbyCategory(category, byCategory.callback())), categoryIds);
    ASSERT_TRUE(waitFor([&] { return byCategory.guides.has_value(); }));
    EXPECT_EQ(idsOf(*byCategory.guides), categoryIds); // the catalogue is not reloaded
    EXPECT_FALSE(byCategory.changed);

    // The newest refresh, failing the same way, reloads the archive. Guide 50 is gone, and the
    // twelve cached guides come back in the order they were archived.
    const Reported newest = refreshNewest(data); // reloads the archive
    EXPECT_EQ(idsOf(*newest.guides), idsOf(cached));
    EXPECT_FALSE(newest.changed);
    // A failure leaves the stamp where it was.
    EXPECT_EQ(stamp().toMSecsSinceEpoch(), kStartMs - 1000);
    const auto queries = queriesTo(QStringLiteral("guide/get_all"));
    ASSERT_EQ(queries.size(), 2u);
    // The category refresh sends order_type 2 and no category_id, so the server is asked for the
    // whole catalogue.
    EXPECT_EQ(queries[0].value(QStringLiteral("order_type")), QStringLiteral("2"));
    EXPECT_FALSE(queries[0].contains(QStringLiteral("category_id")));
}

TEST_F(VKGuideDataTest, TheNewestRefreshSaysWhenItIsOverHoweverItEnded)
{
    QJsonArray guides;
    for (int id = 1; id <= 12; ++id)
        guides.append(guideJson(id, 1000 + id));
    // An answer without "status" is a failure, which ends the refresh too.
    const QByteArray answers[] = {answer(guides), R"({"status": 0})", R"({"data": []})"};
    for (const QByteArray &body : answers) {
        SCOPED_TRACE(body.left(40).toStdString());
        VKGuideData data;
        server.setAnswer("/api/guide/get_all", 200, body);
        int over = 0;
        Reported reported;
        // The second argument is the done callback. Each ending must call it exactly once and
        // still deliver a list.
        data.getNewestGuidesListWithSuccessBlock(reported.callback(), [&over] { ++over; });
        ASSERT_TRUE(waitFor([&] { return over > 0; }));
        EXPECT_EQ(over, 1);
        EXPECT_TRUE(reported.guides.has_value());
    }
}

// Refreshes asked while one is in flight (the newest list again, as start-up
// asks, and a category's) join it: one request, whose outcome each asker
// hears through its own list. A refresh asked once it has ended sends another.
TEST_F(VKGuideDataTest, ARefreshAskedWhileOneIsInFlightJoinsIt)
{
    const QString path = QStringLiteral("/api/guide/get_all");
    QJsonArray guides;
    for (int id = 1; id <= 13; ++id)
        guides.append(guideJson(id, 1000 + id, id % 2 + 1));
    // With 13 guides alternating categories, a success gives twelve newest and six in category 1,
    // the even ids 2 to 12. A failure leaves the emptied archive, so both lists are empty.
    const struct {
        const char *name;
        QByteArray body;
        bool changed;
        qsizetype newest, ofCategory;
    } outcomes[] = {
        {"answered", answer(guides), true, 12, 6},
        {"failed", R"({"status": 0})", false, 0, 0},
    };
    VKGuideCategory category;
    category.categoryId = 1;
    for (const auto &c : outcomes) {
        SCOPED_TRACE(c.name);
        VKGuide::saveDataToCatche({});
        VKGuideData data;
        server.reset();
        server.setAnswer(path, 200, c.body);
        // Stall holds the request open. The wait confirms it reached the server before the joining
        // calls are made.
        server.setFault(path, testsupport::Fault::Stall);
        int over = 0;
        Reported first, again, byCategory;
        data.getNewestGuidesListWithSuccessBlock(first.callback(), [&over] { ++over; });
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(path).size() == 1; }));
        data.getNewestGuidesListWithSuccessBlock(again.callback(), [&over] { ++over; });
        data.getGuidesListbyCategory(category, byCategory.callback());
        // Releasing the stall lets the single request finish for all three callers.
        server.setFault(path, testsupport::Fault::None);

        ASSERT_TRUE(waitFor([&] { return over == 2 && byCategory.guides.has_value(); }));
        for (const Reported *reported : {&first, &again})
            EXPECT_EQ(std::pair(reported->guides->size(), reported->changed), std::pair(c.newest, c.changed));
        EXPECT_EQ(std::pair(byCategory.guides->size(), byCategory.changed), std::pair(c.ofCategory, c.changed));
        EXPECT_EQ(server.requestsTo(path).size(), 1u);

        // Once the first refresh is over, a new one sends its own request.
        refreshNewest(data);
        EXPECT_EQ(server.requestsTo(path).size(), 2u);
    }
}

TEST_F(VKGuideDataTest, SearchMatchesNamesCountriesAndTypeInAnyCase)
{
    VKGuideData data;
    auto paris = guide(1, 3);
    paris->guideName = QStringLiteral("巴黎");
    paris->guideNameEn = QStringLiteral("Paris");
    paris->guideCountryNameEn = QStringLiteral("France");
    paris->guideType = QStringLiteral("City Walk");
    auto typeless = guide(2, 2);
    typeless->guideNameEn = QStringLiteral("Rome");
    typeless->guideBriefInfo = QStringLiteral("walk");
    auto pinyin = guide(3, 1);
    pinyin->guideCountryNamePy = QStringLiteral("faguo");
    // An empty catalogue finds nothing, whatever the key.
    EXPECT_TRUE(data.getGuidesListByKey(QStringLiteral("par")).isEmpty()); // empty catalogue
    data.refreshDataWithArray({paris, typeless, pinyin});

    // Matching ignores case and covers the name, English name, country names and type. Brief info
    // is not searched, so "walk" finds only the guide whose type has it. An empty key returns
    // everything ordered by update time: ids 1, 2, 3 with times 3, 2, 1.
    const struct {
        const char *key;
        QList<qint64> found;
    } cases[] = {
        {"par", {1}},   {"PARIS", {1}}, {"巴", {1}},     {"fran", {1}}, {"walk", {1}},
        {"FAGUO", {3}}, {"G2", {2}},    {"", {1, 2, 3}}, {"zzz", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(data.getGuidesListByKey(QString::fromUtf8(c.key))), c.found) << c.key;
}

TEST_F(VKGuideDataTest, RelatedGuidesPreferTheDownloadedRecords)
{
    VKGuideData data;
    auto main = guide(1, 3);
    // The related ids name guide 2, an unknown 404 that is skipped, and guide 3.
    main->otherGuideArray = {QStringLiteral("2"), QStringLiteral("404"), QStringLiteral("3")};
    data.refreshDataWithArray({main, guide(2, 2), guide(3, 1)});
    auto downloaded = guide(3, 1);
    downloaded->state = GuideDownloadStateDownloaded;
    // Guide 3 is also in the download list as a downloaded record, which replaces the catalogue's
    // one in the result. Guide 9 is not related and is ignored.
    VKDownloadData::sharedInstance().getDownloadGuideList() = {guide(9, 1), downloaded};

    const VKGuideList related = data.getRelationGuidesWithId(1);
    ASSERT_EQ(related.size(), 2);
    EXPECT_EQ(related[0], data.getGuideById(2));
    EXPECT_EQ(related[1], downloaded);
    // An id not in the catalogue has no related guides.
    EXPECT_TRUE(data.getRelationGuidesWithId(404).isEmpty());
}

TEST_F(VKGuideDataTest, ThePanelStackOwnsViewControllersOnly)
{
    VKGuideData data;
    QPointer<QObject> first = new platform::ui::ViewController;
    QPointer<QObject> second = new platform::ui::ViewController;
    QObject plain;
    // Only ViewController objects are kept. A plain QObject and nullptr are ignored, leaving two
    // entries.
    data.addControllersToArray(first);
    data.addControllersToArray(&plain);
    data.addControllersToArray(nullptr);
    data.addControllersToArray(second);
    ASSERT_EQ(data.getControllersArray().size(), 2);
    EXPECT_EQ(data.getControllersArray().last().get(), second.data());

    data.getControllersArray().removeLast();
    // Removal schedules deletion, so deferred deletes must run before the pointer turns null.
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(first.isNull());
    data.removeAllControllersArray();
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(data.getControllersArray().isEmpty());
}

TEST_F(VKGuideDataTest, TheCatalogueArchiveRoundTripsAndADamagedOneReadsAsNothing)
{
    VKGuideData data;
    auto downloading = guide(1, 10);
    downloading->state = GuideDownloadStateTileDownloading;
    data.refreshDataWithArray({guide(2, 20), downloading});
    data.saveDataToCache();
    data.loadDataFromCatche();
    const VKGuideList read = data.getGuidesListByKey({});
    // Order follows update time, 20 then 10. The download state and zip path survive the round
    // trip.
    ASSERT_EQ(idsOf(read), (QList<qint64>{2, 1}));
    EXPECT_EQ(read[1]->state, GuideDownloadStateTileDownloading);
    EXPECT_EQ(read[1]->zipFilePath, downloading->zipFilePath);

    const QString path = Folders::applicationSupport() + QStringLiteral("/VKguide_all");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the archive with bytes that cannot be read as one.
    file.write("bplist00 torn");
    file.close();
    setStamp(kStartMs);
    VKGuideData fresh;
    // A damaged archive reads as an empty catalogue. The stamp is reset to 0 and an empty list is
    // written back.
    EXPECT_TRUE(fresh.getGuidesListByKey({}).isEmpty());
    EXPECT_EQ(stamp().toMSecsSinceEpoch(), 0);
    EXPECT_TRUE(DataManager::sharedManager()
                    .unarchiveDataFromCache(QStringLiteral("VKguide_all"),
                                            platform::foundation::KeyedUnarchiver::classesOf<VKGuide>())
                    .isValid()); // written back as an empty list
}

// Read on a thread of its own, the catalogue has its newest guides before the
// rest is read; whatever needs more of it waits for the whole, which holds
// the same guides.
// The whole catalogue is read only once asked for; a reading dropped unasked
// still ends its thread.
TEST_F(VKGuideDataTest, TheWholeCatalogueIsReadWhenAskedAndADroppedReadingEnds)
{
    VKGuideList archived;
    // Forty guides are archived newest first, with times 1041 down to 1001.
    for (int id = 40; id >= 1; --id)
        archived.append(guide(id, 1000 + id));
    VKGuide::saveDataToCatche(archived);
    {
        VKGuideData::ArchiveReading dropped = VKGuideData::readArchive();
        EXPECT_EQ(dropped.newest.get().size(), 12);
        // The 50 ms wait timing out shows the whole read has not started unasked.
        EXPECT_EQ(dropped.whole.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    }
    VKGuideData data(VKGuideData::readArchive());
    // A second call leaves the result unchanged: the catalogue holds all 40 guides.
    data.readWholeArchive();
    data.readWholeArchive();
    EXPECT_EQ(data.getGuidesListByKey({}).size(), 40);
}

TEST_F(VKGuideDataTest, ACatalogueReadAheadHasTheNewestFirstThenTheWhole)
{
    VKGuideList archived;
    for (int id = 40; id >= 1; --id)
        archived.append(guide(id, 1000 + id));
    VKGuide::saveDataToCatche(archived);
    server.setAnswer("/api/guide/get_all", 200, answer({}));

    // While the hold lives, requests wait. Resetting the optional releases it.
    std::optional<platform::net::NetworkHold> hold(std::in_place);
    VKGuideData data(VKGuideData::readArchive());
    Reported reported;
    // The newest list comes from the read-ahead at once. Asking for the whole catalogue then waits
    // for the full read.
    const VKGuideList newest = data.getNewestGuidesListWithSuccessBlock(reported.callback());
    EXPECT_EQ(idsOf(newest), (QList<qint64>{40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29}));
    EXPECT_EQ(data.getGuidesListByKey({}).size(), 40);
    // The whole read holds the same shared records as the newest list.
    EXPECT_EQ(data.getGuideById(GuideId::fromValue(40)), newest.first());
    ASSERT_TRUE(data.getGuideById(GuideId::fromValue(1)));

    // The refresh waited for the network like its request.
    EXPECT_FALSE(reported.guides);
    hold.reset();
    ASSERT_TRUE(waitFor([&] { return reported.guides.has_value(); }));
    EXPECT_EQ(idsOf(*reported.guides), idsOf(newest));
}
