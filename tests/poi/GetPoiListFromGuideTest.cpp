/*
 * Exercises the shared GetPoiListFromGuide loader, which reads <doc
 * path>/book/<id>/pdf/poi_list.json into a PoiList and reports through either a finished or a
 * failed callback. Each test runs in a temporary home whose setup first loads guide 1 with ids 101
 * and 102, so a failed read can be shown to leave that earlier list in place. The tests cover
 * unusable paths and contents, which array members become entries and in what order, how loosely
 * numbers are read, an entry's text dictionary, lookup by id, a linked pdf folder, reads racing
 * copies on another thread, and a real sample guide.
 */
#include "poi/GetPoiListFromGuide.h"

#include "core/FilePathAttr.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using testsupport::writeFile;

namespace {

enum class Outcome { Finished, Failed };

// One read of the shared loader; fails the test unless exactly one callback came.
Outcome readList(int guideId)
{
    // The counts are checked right after the call returns, so the loader must have called back
    // before returning.
    int finished = 0, failed = 0;
    GetPoiListFromGuide::sharedGetPoiListFromGuide().getPoiListFromGuideByGuideId(
        guideId, [&](const PoiList &) { ++finished; }, [&] { ++failed; });
    EXPECT_EQ(finished + failed, 1);
    // With exactly one callback, no finish means the failure callback ran.
    return finished ? Outcome::Finished : Outcome::Failed;
}

QString guideFolder(int guideId)
{
    return FilePathAttr::getDocPath() + QStringLiteral("/book/%1").arg(guideId);
}

void writePoiList(int guideId, const QByteArray &bytes)
{
    writeFile(guideFolder(guideId) + QStringLiteral("/pdf/poi_list.json"), bytes);
}

QList<qint32> idsOf(const PoiList &list)
{
    QList<qint32> ids;
    for (const auto &entry : list)
        ids << entry->poiId;
    return ids;
}

class PoiListRead : public ::testing::Test {
protected:
    // A known list to tell an unchanged list from a replaced one.
    void SetUp() override
    {
        // Guide 1 is the baseline every later check compares against.
        writePoiList(1, R"([{"id": 101}, {"id": 102}])");
        ASSERT_EQ(readList(1), Outcome::Finished);
    }

    testsupport::TempHome home;
};

} // namespace

TEST_F(PoiListRead, AnUnusableOrMissingFileFailsAndKeepsTheEarlierList)
{
    const struct {
        const char *name;
        std::function<void()> arrange;
    } cases[] = {
        {"no guide folder", [] {}},
        {"no pdf folder", [] { QDir().mkpath(guideFolder(2)); }},
        {"no file", [] { QDir().mkpath(guideFolder(2) + "/pdf"); }},
        {"pdf is a file", [] { writeFile(guideFolder(2) + "/pdf", "[]"); }},
        {"file is a folder", [] { QDir().mkpath(guideFolder(2) + "/pdf/poi_list.json"); }},
        {"not UTF-8", [] { writePoiList(2, "[{\"cn_name\": \"\xff\xfe\"}]"); }},
        {"not JSON", [] { writePoiList(2, "[{\"id\": 1},"); }},
        {"empty file", [] { writePoiList(2, ""); }},
        {"an object", [] { writePoiList(2, R"({"id": 1})"); }},
        {"a string", [] { writePoiList(2, R"("[]")"); }},
    };
    for (const auto &test : cases) {
        // Each case starts with nothing at book/2, whatever the case before left there.
        QDir(FilePathAttr::getDocPath() + "/book/2").removeRecursively();
        QFile::remove(FilePathAttr::getDocPath() + "/book/2");
        test.arrange();
        EXPECT_EQ(readList(2), Outcome::Failed) << test.name;
        // The earlier list survives every failed read.
        EXPECT_EQ(idsOf(GetPoiListFromGuide::sharedGetPoiListFromGuide().poilistArray()), QList<qint32>({101, 102}))
            << test.name;
    }
}

TEST_F(PoiListRead, NoBookFolderFails)
{
    QDir(FilePathAttr::getDocPath() + "/book").removeRecursively();
    EXPECT_EQ(readList(1), Outcome::Failed);
    // A failed read does not create the folders it looked for.
    EXPECT_FALSE(QFile::exists(FilePathAttr::getDocPath() + "/book"));
}

TEST_F(PoiListRead, AnEmptyArrayIsAListWithoutPois)
{
    // Whitespace around an empty array still parses, giving a finished read with an empty list.
    writePoiList(2, " [ ] ");
    EXPECT_EQ(readList(2), Outcome::Finished);
    EXPECT_TRUE(GetPoiListFromGuide::sharedGetPoiListFromGuide().poilistArray().isEmpty());
}

TEST_F(PoiListRead, OnlyObjectsBecomeEntriesInFileOrder)
{
    // The four non-objects are skipped, the extra key is ignored, and the string "121.5" still
    // gives the longitude.
    writePoiList(2, R"([1, "poi", null, [], {"id": 7, "category_id": 32, "cn_name": "外滩", "en_name": "The Bund",
                        "category_name": "景点", "lat": 31.2, "lng": "121.5", "extra": true}, {"id": 3}])");
    ASSERT_EQ(readList(2), Outcome::Finished);
    const PoiList list = GetPoiListFromGuide::sharedGetPoiListFromGuide().poilistArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(*list[0], (PoiListEntry{7, 32, "外滩", "The Bund", "景点", 31.2f, 121.5f}));
    EXPECT_EQ(*list[1], (PoiListEntry{.poiId = 3}));
}

TEST_F(PoiListRead, FieldsReadNumbersLeniently)
{
    // Leading numeric text is taken and the rest ignored ("12abc" gives 12, "1.5e1x" gives 15,
    // "east" gives 0); fractions are cut toward zero (7.9 to 7, -7.9 to -7); booleans, null,
    // arrays and objects give 0; values outside qint32 clamp to 2147483647 and -2147483648; a name
    // that isn't a string gives an empty name; a JSON surrogate pair becomes one character.
    const struct {
        const char *json;
        PoiListEntry expected;
    } cases[] = {
        {R"({"id": "12abc", "category_id": " -4", "lat": "1.5e1x", "lng": "east"})", {12, -4, {}, {}, {}, 15.0f, 0}},
        {R"({"id": 7.9, "category_id": -7.9, "lat": 2, "lng": -3})", {7, -7, {}, {}, {}, 2.0f, -3.0f}},
        {R"({"id": true, "category_id": null, "lat": [1], "lng": {"v": 1}})", {}},
        {R"({"id": 4294967297, "category_id": "-99999999999"})", {2147483647, -2147483648}},
        {R"({"cn_name": 5, "en_name": null, "category_name": ""})", {0, 0, {}, {}, QString(), 0, 0}},
        {R"({"en_name": "\ud83d\ude00"})", {0, 0, {}, "😀", {}, 0, 0}},
    };
    for (const auto &test : cases) {
        // Each case is wrapped as a one-element array.
        writePoiList(2, QByteArray("[") + test.json + "]");
        ASSERT_EQ(readList(2), Outcome::Finished) << test.json;
        const PoiList list = GetPoiListFromGuide::sharedGetPoiListFromGuide().poilistArray();
        ASSERT_EQ(list.size(), 1) << test.json;
        EXPECT_EQ(*list[0], test.expected) << test.json;
    }
}

TEST(PoiInfoDictionary, HoldsTextsOfTheEntryAndLeavesOutMissingNames)
{
    const PoiListEntry bund{7, 32, "外滩", "The Bund", "景点", 31.2f, 121.5f};
    // The float 31.2f prints with six decimals as 31.200001, so the text shows the stored float
    // rather than the JSON text; the category name gets no key.
    EXPECT_EQ(bund.poiInfoDictionary(), (PoiInfo{{"poiId", "7"},
                                                 {"cateid", "32"},
                                                 {"lat", "31.200001"},
                                                 {"lng", "121.500000"},
                                                 {"_chineseTitle", "外滩"},
                                                 {"_englishTitle", "The Bund"}}));

    // The null Chinese name leaves out its key, while the empty but non-null English name is kept
    // as "".
    const PoiListEntry unnamed{-1, 0, {}, "", {}, -0.5f, 0};
    EXPECT_EQ(
        unnamed.poiInfoDictionary(),
        (PoiInfo{{"poiId", "-1"}, {"cateid", "0"}, {"lat", "-0.500000"}, {"lng", "0.000000"}, {"_englishTitle", ""}}));
}

TEST(PoiListEntry, FirstWithIdFindsTheFirstOfEqualIds)
{
    const auto first = std::make_shared<const PoiListEntry>(PoiListEntry{5, 1});
    const PoiList list{std::make_shared<const PoiListEntry>(PoiListEntry{4}), first,
                       std::make_shared<const PoiListEntry>(PoiListEntry{5, 2})};
    // Of the two id-5 entries the earlier one is returned; an absent id or an empty list gives
    // nullptr.
    EXPECT_EQ(PoiListEntry::firstWithId(list, 5), first);
    EXPECT_EQ(PoiListEntry::firstWithId(list, 6), nullptr);
    EXPECT_EQ(PoiListEntry::firstWithId({}, 0), nullptr);
}

TEST_F(PoiListRead, AnyExistingPdfPathWillDo)
{
    // The guide's "pdf" may be a link to the folder that holds the list.
    writeFile(home.path() + "/elsewhere/poi_list.json", R"([{"id": 9}])");
    QDir().mkpath(guideFolder(2));
    // The list is reached through a symbolic link named pdf that points to another folder.
    ASSERT_TRUE(QFile::link(home.path() + "/elsewhere", guideFolder(2) + "/pdf"));
    ASSERT_EQ(readList(2), Outcome::Finished);
    EXPECT_EQ(idsOf(GetPoiListFromGuide::sharedGetPoiListFromGuide().poilistArray()), QList<qint32>({9}));
}

TEST_F(PoiListRead, ACopyDuringAReadSeesAWholeList)
{
    writePoiList(2, R"([{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}])");
    std::atomic<bool> done = false;
    // Alternates guides 1 and 2 for 300 reads while the main thread keeps copying the shared list.
    std::thread reader([&] {
        for (int i = 0; i < 300; ++i)
            readList(1 + i % 2);
        done = true;
    });
    std::set<qsizetype> sizes;
    while (!done)
        sizes.insert(GetPoiListFromGuide::sharedGetPoiListFromGuide().poilistArray().size());
    reader.join();
    for (qsizetype size : sizes)
        EXPECT_TRUE(size == 2 || size == 5) << size;
}

TEST_F(PoiListRead, ReadsTheListOfAnUnpackedSampleGuide)
{
    testsupport::LocalGuideServer server;
    // Sample guide 2's zip from the server's content folder is unpacked by the app's own routine,
    // which writes the list under guideFolder(2).
    QFile::copy(server.contentDir() + "/files/guides/2.zip", FilePathAttr::getBookPath() + "/2.zip");
    ASSERT_TRUE(FilePathAttr::unCompressZipFile("2"));
    const QJsonArray expected =
        QJsonDocument::fromJson(testsupport::readFile(guideFolder(2) + "/pdf/poi_list.json")).array();
    ASSERT_FALSE(expected.isEmpty());

    ASSERT_EQ(readList(2), Outcome::Finished);
    const PoiList list = GetPoiListFromGuide::sharedGetPoiListFromGuide().poilistArray();
    // Compared field by field, in order, with Qt's own parse of the same file.
    ASSERT_EQ(list.size(), expected.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject poi = expected[i].toObject();
        EXPECT_EQ(list[i]->poiId, poi["id"].toInt());
        EXPECT_EQ(list[i]->cateId, poi["category_id"].toInt());
        EXPECT_EQ(list[i]->chineseName, poi["cn_name"].toString());
        EXPECT_EQ(list[i]->englishName, poi["en_name"].toString());
        EXPECT_EQ(list[i]->lat, float(poi["lat"].toDouble()));
        EXPECT_EQ(list[i]->lng, float(poi["lng"].toDouble()));
    }
}
