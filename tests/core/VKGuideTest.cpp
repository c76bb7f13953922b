/*
 * Checks the VKGuide record. It covers reading each JSON field by the rules for its kind, turning
 * replies of different shapes into lists of guides with positive ids, and archiving. An archive
 * must read back with state but without deleteMode, keep shared records shared, and rewrite an
 * earlier archive byte for byte. A later write on the write thread must capture the guides as they
 * were when the write was asked for. Copying and the cover URLs built from a base, a size and the
 * cover version are covered too.
 */
#include "core/VKGuide.h"

#include "core/DataManager.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchiver.h"
#include "support/GuideCatalogue.h"
#include "support/JsonRecord.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using platform::foundation::KeyedArchiver;

namespace {

std::shared_ptr<VKGuide> fullGuide()
{
    // Every field is set. pad_guide nests the zip address and a text update time, and briefinfo is
    // deliberately the empty string.
    return testsupport::recordFromJson<VKGuide>((R"({
        "id": 1234, "name": "东京", "enname": "Tokyo", "pinyin": "dongjing",
        "category_id": 3, "category_title": "亚洲", "country_id": 81,
        "country_name_cn": "日本", "country_name_en": "Japan", "country_name_py": "riben",
        "cover": "http://h/c/1234", "big_cover": "http://h/b/1234", "briefinfo": "",
        "file": "http://h/f/1234.pdf", "pages": 96, "size": 12.5, "catalog": "1,2",
        "create_time": 1360000000, "update_time": 1370000000, "download": 4321,
        "type": "city", "cover_updatetime": 77, "author_id": 9, "author_name": "A",
        "author_icon": "http://h/a.png", "author_intro": "intro", "other_guide_ids": "12,15",
        "update_log": "fixes", "pad_guide": {"file": "http://h/z/1234.zip", "update_time": "1370000001"}
    })"));
}

} // namespace

TEST(VKGuide, ReadsJsonFieldsByTheirKindRules)
{
    using Field = std::function<QVariant(const VKGuide &)>;
    // Each field is turned into a QVariant so one table holds every kind. Null strings and empty
    // lists become an invalid QVariant.
    const Field id = [](const VKGuide &g) { return g.guideId.toVariant(); };
    const Field pages = [](const VKGuide &g) { return g.guidePageCount; };
    const Field size = [](const VKGuide &g) { return g.guideSize; };
    const Field category = [](const VKGuide &g) { return g.guideCategoryId; };
    const Field name = [](const VKGuide &g) { return g.guideName.isNull() ? QVariant() : QVariant(g.guideName); };
    const Field others = [](const VKGuide &g) {
        return g.otherGuideArray.isEmpty() ? QVariant() : QVariant(g.otherGuideArray);
    };
    const Field zip = [](const VKGuide &g) { return g.zipFilePath.isNull() ? QVariant() : QVariant(g.zipFilePath); };
    const Field padTime = [](const VKGuide &g) { return g.padUpdateTime; };
    // Ids take their leading digits, so "17abc" gives 17, and anything else gives 0; a nested
    // guide object wins over a top-level id. Pages stay invalid on null, parse text, truncate 12.9
    // to 12, and give 0 for non-numbers. Size reads text or numbers as doubles. A non-text name is
    // turned into text. other_guide_ids splits on commas, and "" gives one empty item. Only a
    // pad_guide object supplies the zip address and pad time, the pad time keeping non-numeric
    // text as text.
    const struct {
        const char *json;
        Field field;
        QVariant expected;
    } cases[] = {
        {R"({"name": "x"})", id, qint64(0)},
        {R"({"id": "17abc"})", id, qint64(17)},
        {R"({"id": [1]})", id, qint64(0)},
        {R"({"guide": {"id": 5}, "id": 6})", id, qint64(5)},
        {R"({"pages": null})", pages, QVariant()},
        {R"({"pages": "12"})", pages, qint64(12)},
        {R"({"pages": 12.9})", pages, qint64(12)},
        {R"({"pages": "many"})", pages, qint64(0)},
        {R"({"category_id": {}})", category, QVariant()},
        {R"({"size": "3.5"})", size, 3.5},
        {R"({"size": 7})", size, 7.0},
        {R"({"size": [3.5]})", size, QVariant()},
        {R"({"name": 42})", name, QStringLiteral("42")},
        {R"({"name": null})", name, QVariant()},
        {R"({"other_guide_ids": "12,15"})", others, QStringList{QStringLiteral("12"), QStringLiteral("15")}},
        {R"({"other_guide_ids": ""})", others, QStringList{QString(u""_qs)}},
        {R"({"other_guide_ids": 12})", others, QVariant()},
        {R"({})", others, QVariant()},
        {R"({"pad_guide": "http://h/z.zip"})", zip, QVariant()},
        {R"({"pad_guide": ["http://h/z.zip"]})", zip, QVariant()},
        {R"({"pad_guide": {"file": "http://h/z.zip", "update_time": 99}})", zip, QStringLiteral("http://h/z.zip")},
        {R"({"pad_guide": {"update_time": "99x"}})", padTime, QStringLiteral("99x")},
        {R"({"pad_guide": {"update_time": 99}})", padTime, qint64(99)},
        {R"({"pad_guide": "x", "update_time": 5})", padTime, QVariant()},
    };
    for (const auto &c : cases) {
        const VKGuide guide = *testsupport::recordFromJson<VKGuide>(c.json);
        EXPECT_EQ(c.field(guide), c.expected) << c.json;
        // Parsing never sets the download state or deleteMode.
        EXPECT_EQ(guide.state, GuideDownloadStateNone);
        EXPECT_FALSE(guide.deleteMode);
    }
}

TEST(VKGuide, ParsesAnswersByTheirShape)
{
    // Non-object entries are skipped and "guide" wrappers are unwrapped. A single object under
    // data.guide gives nothing, while a list there works. Text ids such as "12" count, 2.5 gives
    // 2, and order is kept.
    const struct {
        const char *reply;
        QList<qint64> ids;
    } cases[] = {
        {R"({"status": 1, "data": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}]})", {1, 2, 3, 4, 5}},
        {R"({"data": [{"guide": {"id": 8}}, 7, {"id": 9}]})", {8, 9}},
        {R"({"data": {"guide": {"id": 1}}})", {}},
        {R"({"data": {"guide": [{"id": 1}, {"id": 2}]}})", {1, 2}},
        {R"({"data": {"id": 3}})", {3}},
        {R"({"data": "none"})", {}},
        {R"([{"id": 4}])", {4}},
        {R"(<html>error</html>)", {}},
        {"", {}},
        // Only a positive id makes a guide: no empty guide 0 from an answer without data.
        {R"({"status": 1})", {}},
        {R"({"status": 1, "data": {}})", {}},
        {R"({"data": [{"id": 0}, {"id": -3}, {"id": "x"}, {"name": "no id"}, {"guide": {"id": "12"}}, {"id": 2.5}]})",
         {12, 2}},
    };
    for (const auto &c : cases) {
        QList<qint64> ids;
        for (const auto &guide : VKGuide::parseFromeData(c.reply))
            ids.append(guide->guideId.value());
        EXPECT_EQ(ids, c.ids) << c.reply;
    }
    // The same object handed to the record directly is one guide.
    EXPECT_EQ(testsupport::recordFromJson<VKGuide>(R"({"guide": {"id": 1}})")->guideId.toVariant(),
              QVariant(qint64(1)));
}

TEST(VKGuide, ArchiveKeepsFieldsAndStateButNotDeleteMode)
{
    testsupport::TempHome home;
    const auto guide = fullGuide();
    guide->state = GuideDownloadStateTileDownloading;
    guide->deleteMode = true;
    const auto sparse = testsupport::recordFromJson<VKGuide>((R"({"id": 2, "pages": null})"));
    VKGuide::saveDataToCatche({guide, sparse, guide});

    const VKGuideList read = VKGuide::getGuideListFromCatche();
    ASSERT_EQ(read.size(), 3);
    // The same pointer saved twice reads back as one shared record.
    EXPECT_EQ(read[0], read[2]);
    EXPECT_EQ(read[0]->state, GuideDownloadStateTileDownloading);
    EXPECT_FALSE(read[0]->deleteMode);
    EXPECT_EQ(read[0]->guideBriefInfo, QString(u""_qs));
    // An empty brief info stays empty rather than null.
    EXPECT_FALSE(read[0]->guideBriefInfo.isNull());
    EXPECT_EQ(read[0]->padUpdateTime, QVariant(QStringLiteral("1370000001")));
    // Every other field equal: the records archive to the same bytes.
    read[0]->deleteMode = true;
    EXPECT_EQ(KeyedArchiver::archivedData(KeyedArchiver::object(read[0])),
              KeyedArchiver::archivedData(KeyedArchiver::object(guide)));
    // Absent or null fields stay unset after the round trip.
    EXPECT_FALSE(read[1]->guidePageCount.isValid());
    EXPECT_TRUE(read[1]->guideName.isNull());
    EXPECT_TRUE(read[1]->otherGuideArray.isEmpty());
}

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A list archived by an earlier build: a full guide with id 7 (its category id
// 7 shares the number's entry), a guide without an id, one whose id was read
// from the text "5000000000x", and the first guide again.
TEST(VKGuide, EarlierArchiveReadsItsIdsAndWritesTheSameBytes)
{
    testsupport::TempHome home;
    // The archive comes from the fixtures folder named by TUJIAN_CORE_FIXTURES.
    const QByteArray stored = fileBytes(QStringLiteral(TUJIAN_CORE_FIXTURES "/guide-list.archive"));
    ASSERT_FALSE(stored.isEmpty());
    const QString name = QStringLiteral("DownloadGuideFile");
    const QString path = platform::foundation::Folders::applicationSupport() + u'/' + name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stored);
    file.close();

    const VKGuideList read = VKGuide::listFromArchive(name);
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0]->guideId, GuideId(7));
    EXPECT_EQ(read[0], read[3]);
    // A guide without an id is invalid, describes itself as "(null)", and prints as "0".
    EXPECT_FALSE(read[1]->guideId.isValid());
    EXPECT_EQ(read[1]->guideId.description(), QStringLiteral("(null)"));
    EXPECT_EQ(read[1]->guideId.text(), QStringLiteral("0"));
    // The id read from "5000000000x" keeps only its digits.
    EXPECT_EQ(read[2]->guideId.text(), QStringLiteral("5000000000"));
    QFile::remove(path);
    // Rewriting the list from scratch must give the stored bytes back.
    VKGuide::archiveList(read, name);
    EXPECT_EQ(fileBytes(path), stored);
    // Written later on the write thread, as the catalogue is, the same bytes.
    VKGuide::saveDataToCatcheLater(read);
    // waitForWrites blocks until the later write is on disk.
    DataManager::sharedManager().waitForWrites();
    EXPECT_EQ(fileBytes(platform::foundation::Folders::applicationSupport() + u"/VKguide_all"_qs), stored);
}

// The catalogue written later keeps each guide as it was when asked for, byte
// for byte as a write at once (a record listed twice kept once), while the
// main thread goes on setting states and giving a guide without a zip address
// one, as the download list does.
TEST(VKGuide, TheCatalogueWrittenLaterKeepsTheGuidesAsTheyWereAskedFor)
{
    testsupport::TempHome home;
    VKGuideList guides;
    // 3000 guides make the later write take long enough for the main thread to change them
    // meanwhile.
    for (int id = 1; id <= 3000; ++id)
        guides.append(testsupport::recordFromJson<VKGuide>(testsupport::guideJson(id)));
    const auto unzipped = guides[1];
    unzipped->zipFilePath.clear();
    guides.first()->state = GuideDownloadStateDownloaded;
    // The first and the unzipped guide are listed again, giving 3002 entries with two duplicates.
    guides << guides.first() << unzipped;
    const QString atOnce = QStringLiteral("atOnce");
    // The reference archive is written at once, before anything changes.
    VKGuide::archiveList(guides, atOnce);

    VKGuide::saveDataToCatcheLater(guides);
    // These changes come after the later write was asked for, so the file must not show them.
    for (const auto &guide : guides)
        guide->state = GuideDownloadStateWaiting;
    unzipped->zipFilePath = QStringLiteral("http://h/z/2.zip");
    unzipped->padUpdateTime = 1;
    DataManager::sharedManager().waitForWrites();
    const QString folder = platform::foundation::Folders::applicationSupport();
    EXPECT_TRUE(fileBytes(folder + u"/VKguide_all"_qs) == fileBytes(folder + u'/' + atOnce));
    const VKGuideList read = VKGuide::getGuideListFromCatche();
    ASSERT_EQ(read.size(), guides.size());
    EXPECT_EQ(read.first()->state, GuideDownloadStateDownloaded);
    EXPECT_TRUE(read[1]->zipFilePath.isEmpty());
    // The duplicates come back as the same shared records.
    EXPECT_EQ(read.first(), read[read.size() - 2]);
    EXPECT_EQ(read[1], read.last());
}

TEST(VKGuide, MissingCatalogueReadsAsEmpty)
{
    testsupport::TempHome home;
    EXPECT_TRUE(VKGuide::getGuideListFromCatche().isEmpty());
}

TEST(VKGuide, CopyIsANewRecordWithoutDeleteMode)
{
    const auto guide = fullGuide();
    guide->state = GuideDownloadStateTileDownloading;
    guide->deleteMode = true;
    const auto copy = guide->copy();
    // The copy is a distinct object. It keeps the state, drops deleteMode, and archives to the
    // original's bytes.
    EXPECT_NE(copy, guide);
    EXPECT_EQ(copy->state, GuideDownloadStateTileDownloading);
    EXPECT_FALSE(copy->deleteMode);
    EXPECT_TRUE(guide->deleteMode);
    EXPECT_EQ(KeyedArchiver::archivedData(KeyedArchiver::object(copy)),
              KeyedArchiver::archivedData(KeyedArchiver::object(guide)));
}

TEST(VKGuide, CoverAddressesJoinBaseSizeAndVersion)
{
    const auto guide = fullGuide();
    EXPECT_EQ(guide->tileCoverUrl(), u"http://h/c/1234/260_390.jpg?cover_updatetime=77"_qs);
    EXPECT_EQ(guide->detailCoverUrl(), u"http://h/c/1234/800_533.jpg?cover_updatetime=77"_qs);
    EXPECT_EQ(guide->readerCoverUrl(), u"http://h/b/1234/670_420.jpg?cover_updatetime=77"_qs);
    EXPECT_EQ(guide->readerFullCoverUrl(), u"http://h/b/1234/2048_1536.jpg?cover_updatetime=77"_qs);
    EXPECT_EQ(guide->downloadFullCoverUrl(), u"http://h/c/1234/2048_1536.jpg?cover_updatetime=77"_qs);
    // Absent parts print as the platform prints nothing, so the cache key stays stable.
    EXPECT_EQ(VKGuide().tileCoverUrl(), u"(null)/260_390.jpg?cover_updatetime=(null)"_qs);
}
