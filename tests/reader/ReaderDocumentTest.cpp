/*
 * Exercises the saved reading state of a PDF guide: the first save, round trips, clamping of the
 * saved page, damaged or partial archives, archive file naming, and removal together with the
 * thumbnail folder. Each test runs in a fresh temporary home. The fixture writes a three-page
 * guide under ApplicationSupport/book/1234/pdf, and its state lands in
 * ApplicationSupport/1234.plist. PartialState writes partial or foreign archives. archivedKeys
 * reads the root object's keys straight from the property list, so the tests check the stored
 * layout and not only what the reader gives back.
 */
#include "reader/ReaderDocument.h"
#include "ReaderFixtures.h"
#include "core/ReaderThumbCache.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PropertyList.h"

#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>
#include <QUuid>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::foundation::IndexSet;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using platform::foundation::PlistPtr;
using platform::foundation::PropertyList;
using testsupport::writeFile;

namespace {

// Writes a "ReaderDocument" with only the values given, as an older or
// foreign archive might hold it.
class PartialState : public platform::foundation::KeyedCoding {
public:
    explicit PartialState(QVariantMap values)
        : values_(std::move(values))
    {
    }
    // Named ReaderDocument so the archive reads back through
    // ReaderDocument::unarchiveFromFileName, as the tests below rely on.
    QString className() const override { return QStringLiteral("ReaderDocument"); }
    // Each map entry becomes one keyed object, so a test chooses exactly which keys the archive
    // holds and which it lacks.
    void encode(KeyedArchiver &archiver) const override
    {
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            archiver.encodeObject(it.value(), it.key());
    }
    // Decoding does nothing because this type is only ever written; reading is left to
    // ReaderDocument.
    void decode(KeyedUnarchiver &) override {}

private:
    QVariantMap values_;
};

bool hasUuidShape(const QString &guid)
{
    // Accepts only the 36-character upper-case text form that QUuid can parse; a lower-case or
    // braced form fails.
    return guid.size() == 36 && guid == guid.toUpper() && !QUuid::fromString(guid).isNull();
}

class ReaderDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the book/1234/pdf folders before the guide is written into them.
        QDir().mkpath(QFileInfo(pdf).path());
        // The guide written here has three pages, which the tests compare pageCount against.
        readerfixtures::writeGuide(pdf);
    }

    // The keys of the archived root object, in the archive's order.
    static QStringList archivedKeys(const QString &path)
    {
        // The root object is found through the UID stored under $top/root, which indexes the
        // $objects array.
        const PlistPtr archive = PropertyList::readNode(path);
        uint64_t root = 0;
        plist_get_uid_val(plist_dict_get_item(plist_dict_get_item(archive.get(), "$top"), "root"), &root);
        plist_t object = plist_array_get_item(plist_dict_get_item(archive.get(), "$objects"), uint32_t(root));
        QStringList keys;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(object, &it);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            // The iterator yields a null key once the dictionary is exhausted, and that ends the
            // loop.
            plist_dict_next_item(object, it, &key, &value);
            if (!key)
                break;
            keys.append(QString::fromUtf8(key));
            // libplist hands each key out as an allocated copy, so it is freed here; the iterator
            // itself is freed after the loop.
            free(key);
        }
        free(it);
        return keys;
    }

    // Declared before the paths below because their initialisers read home.path(), and members
    // initialise in declaration order.
    testsupport::TempHome home;
    const QString support = home.path() + QStringLiteral("/ApplicationSupport");
    const QString pdf = support + QStringLiteral("/book/1234/pdf/1234.pdf");
    // The state file takes the PDF's base name and sits directly in ApplicationSupport, not beside
    // the PDF.
    const QString archive = support + QStringLiteral("/1234.plist");
};

TEST_F(ReaderDocumentTest, FirstOpenSavesAFreshStateAtOnce)
{
    // The first open finds no archive, so it builds a fresh state and writes it before returning.
    const auto document = ReaderDocument::withDocumentFilePath(pdf);
    ASSERT_TRUE(document);
    EXPECT_TRUE(hasUuidShape(document->guid()));
    EXPECT_EQ(document->fileName(), "1234.pdf");
    EXPECT_EQ(document->filePath(), pdf);
    EXPECT_EQ(document->pageCount(), 3);
    EXPECT_EQ(document->fileSize(), QFileInfo(pdf).size());

    ASSERT_TRUE(QFile::exists(archive));
    // Pins the exact keys and their order in the archive; no GuideName key is stored while none is
    // set.
    EXPECT_EQ(archivedKeys(archive), (QStringList{"$class", "FileGUID", "FileName", "FileDate", "PageCount",
                                                  "PageNumber", "Bookmarks", "FileSize", "LastOpen"}));
    const auto loaded = ReaderDocument::unarchiveFromFileName(pdf);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->guid(), document->guid());
    EXPECT_EQ(loaded->pageNumber(), 1);
    EXPECT_TRUE(loaded->bookmarks().empty());
    // A fresh state reads back this fixed LastOpen value rather than the time of the open.
    EXPECT_EQ(loaded->lastOpen().toSecsSinceEpoch(), 978307200);
    EXPECT_TRUE(loaded->guideName().isNull());
    // The file date is taken from the PDF's modification time.
    EXPECT_EQ(loaded->fileDate(), QFileInfo(pdf).lastModified());

    QProcess dump;
    // plistutil dumps the binary archive as XML on stdout, letting the test search the raw stored
    // strings.
    dump.start(QStringLiteral("plistutil"), {QStringLiteral("-i"), archive});
    ASSERT_TRUE(dump.waitForFinished(testsupport::kHangDeadlineMs));
    const QByteArray xml = dump.readAllStandardOutput();
    EXPECT_TRUE(xml.contains("<string>ReaderDocument</string>"));
    // The stored file name starts at the folder below the temporary home, so the archive does not
    // hold the home folder's path.
    EXPECT_TRUE(xml.contains("<string>/ApplicationSupport/book/1234/pdf/1234.pdf</string>"));
}

TEST_F(ReaderDocumentTest, StateRoundTrips)
{
    const auto document = ReaderDocument::withDocumentFilePath(pdf);
    document->setPageNumber(2);
    // bookmarks() gives a modifiable set, so this assignment replaces the bookmarks in place.
    document->bookmarks() = {2, 3, 9};
    // The 250 milliseconds check that the round trip keeps sub-second precision.
    document->setLastOpen(QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, Qt::UTC));
    // A non-ASCII guide name checks that text survives the archive unchanged.
    document->setGuideName(QStringLiteral("巴黎"));
    document->saveReaderDocument();

    // With the archive present, this open loads it instead of making a fresh state; the password
    // comes from this call, since the saved document never had one.
    const auto loaded = ReaderDocument::withDocumentFilePath(pdf, QStringLiteral("secret"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->guid(), document->guid());
    EXPECT_EQ(loaded->pageNumber(), 2);
    EXPECT_EQ(loaded->bookmarks(), (IndexSet{2, 3, 9}));
    EXPECT_EQ(loaded->lastOpen(), document->lastOpen());
    EXPECT_EQ(loaded->guideName(), QStringLiteral("巴黎"));
    EXPECT_EQ(loaded->pageCount(), 3);
    EXPECT_EQ(loaded->password(), QStringLiteral("secret"));
}

TEST_F(ReaderDocumentTest, SavedPageIsClampedToThePages)
{
    const struct {
        QVariant pageCount;
        qint64 saved;
        qint64 opened;
    } cases[] = {{3, 7, 3}, {3, 0, 1}, {3, -2, 1}, {3, 3, 3}, {QVariant(), 40, 40}};
    for (const auto &c : cases) {
        QVariantMap values{{"PageNumber", c.saved}};
        if (c.pageCount.isValid())
            values.insert("PageCount", c.pageCount);
        // Each pass overwrites the archive, so every case is read on its own.
        ASSERT_TRUE(
            KeyedArchiver::archiveRootObject(KeyedArchiver::object(std::make_shared<PartialState>(values)), archive));
        const auto loaded = ReaderDocument::unarchiveFromFileName(pdf);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->pageNumber(), c.opened) << c.saved;
    }
}

TEST_F(ReaderDocumentTest, AStateWhosePagesCannotBeCountedIsSavedOnlyOnceTheReaderOpensThePdf)
{
    // The encrypted fixture replaces the plain guide, so its pages cannot be counted without the
    // password.
    readerfixtures::writeEncryptedGuide(pdf, QStringLiteral("secret"));
    const auto document = ReaderDocument::withDocumentFilePath(pdf);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->pageCount().isValid());
    // With no page count and no sign that the file opens, the save writes nothing.
    document->saveReaderDocument();
    EXPECT_FALSE(QFile::exists(archive));

    // A locked PDF is not counted without its password, yet the reader opens it.
    document->setFileOpens(true);
    // Once the reader reports that the file opens, the save goes through and leaves out the
    // PageCount key instead of storing an invalid count.
    document->saveReaderDocument();
    ASSERT_TRUE(QFile::exists(archive));
    EXPECT_FALSE(archivedKeys(archive).contains("PageCount"));
}

TEST_F(ReaderDocumentTest, MissingBookmarksAndGuidAreMadeUp)
{
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(
        KeyedArchiver::object(std::make_shared<PartialState>(QVariantMap{{"PageNumber", 4}})), archive));
    const auto first = ReaderDocument::unarchiveFromFileName(pdf);
    const auto second = ReaderDocument::unarchiveFromFileName(pdf);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pageNumber(), 4);
    EXPECT_TRUE(first->bookmarks().empty());
    EXPECT_TRUE(hasUuidShape(first->guid()));
    // The made-up GUID is not written back on read, so two reads of the same archive give
    // different GUIDs.
    EXPECT_NE(first->guid(), second->guid());
}

TEST_F(ReaderDocumentTest, DamagedArchiveReadsAsNothingAndIsReplaced)
{
    // Four kinds of damage: bytes that are no property list, a root that is a string, a root that
    // is a list, and a valid archive cut to its first 60 bytes.
    const QList<QByteArray> damaged = {
        "not a property list",
        KeyedArchiver::archivedData(QStringLiteral("a string root")),
        KeyedArchiver::archivedData(QVariantList{1, 2}),
        KeyedArchiver::archivedData(
            KeyedArchiver::object(std::make_shared<PartialState>(QVariantMap{{"PageNumber", 4}})))
            .left(60),
    };
    for (const QByteArray &bytes : damaged) {
        writeFile(archive, bytes);
        // Every damaged archive loads as null rather than as a partial state.
        EXPECT_FALSE(ReaderDocument::unarchiveFromFileName(pdf));
        // Opening then starts over at page 1 and writes a good archive over the damaged one, which
        // the next read accepts.
        const auto fresh = ReaderDocument::withDocumentFilePath(pdf);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->pageNumber(), 1);
        EXPECT_TRUE(ReaderDocument::unarchiveFromFileName(pdf));
    }
}

TEST_F(ReaderDocumentTest, OnlyPdfFilesGetAState)
{
    const QString other = support + QStringLiteral("/book/9/pdf/9.pdf");
    // A signature cut short and a signature not at the start of the file are both refused.
    for (const QByteArray &bytes : {QByteArray("%PD"), QByteArray("<html>%PDF")}) {
        writeFile(other, bytes);
        EXPECT_FALSE(ReaderDocument::isPDF(other));
        EXPECT_FALSE(ReaderDocument::withDocumentFilePath(other));
    }
    // A missing file and a folder are not PDFs either.
    EXPECT_FALSE(ReaderDocument::isPDF(support + QStringLiteral("/missing.pdf")));
    EXPECT_FALSE(ReaderDocument::isPDF(support));
    // Refused files leave no state archive behind.
    EXPECT_FALSE(QFile::exists(support + QStringLiteral("/9.plist")));
}

TEST_F(ReaderDocumentTest, ArchivePathsTakeOnlyPlainNames)
{
    // Only the last suffix is swapped for .plist, so v1.2.pdf keeps its inner dot; a name already
    // ending in .plist keeps it.
    EXPECT_EQ(ReaderDocument::archiveFilePath(QStringLiteral("1234.pdf")), archive);
    EXPECT_EQ(ReaderDocument::archiveFilePath(QStringLiteral("bali.plist")), support + QStringLiteral("/bali.plist"));
    EXPECT_EQ(ReaderDocument::archiveFilePath(QStringLiteral("v1.2.pdf")), support + QStringLiteral("/v1.2.plist"));
    // An empty name, dot-dot, and any name with a separator all map to an empty path.
    for (const char *name : {"", "..", "../VKguide_all.pdf", "book/1234.pdf", "/etc/passwd"})
        EXPECT_TRUE(ReaderDocument::archiveFilePath(QString::fromUtf8(name)).isEmpty()) << name;
}

TEST_F(ReaderDocumentTest, RemovingDeletesTheStateAndItsThumbnailFolder)
{
    const auto document = ReaderDocument::withDocumentFilePath(pdf);
    // The thumbnail folder is named by the document's GUID under the home's Caches folder.
    const QString thumbs = ReaderThumbCache::thumbCachePathForGUID(document->guid());
    EXPECT_EQ(thumbs, home.path() + QStringLiteral("/Caches/") + document->guid());
    writeFile(thumbs + QStringLiteral("/1.png"), "png");

    ReaderDocument::removeReaderDocument(pdf);
    // The test waits for the global thread pool before checking, since removal work may run there.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_FALSE(QFileInfo::exists(thumbs));
}

TEST_F(ReaderDocumentTest, RemovingANeverOpenedGuideLeavesNoArchive)
{
    // Removing a guide that was never opened must not create its archive on the way.
    ReaderDocument::removeReaderDocument(pdf);
    EXPECT_FALSE(QFile::exists(archive));

    const QString gone = support + QStringLiteral("/book/77/pdf/77.pdf");
    // A path whose PDF does not exist leaves no archive either.
    ReaderDocument::removeReaderDocument(gone);
    EXPECT_FALSE(QFile::exists(support + QStringLiteral("/77.plist")));
}

TEST_F(ReaderDocumentTest, ArchivedGuidNeverNamesAFolderOutsideCaches)
{
    const QString victim = home.path() + QStringLiteral("/victim");
    writeFile(victim + QStringLiteral("/keep"), "keep");
    // The archived GUID points out of Caches into a sibling folder; removal must delete the
    // archive yet leave that folder's file in place.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(
        KeyedArchiver::object(std::make_shared<PartialState>(
            QVariantMap{{"FileGUID", "../victim"}, {"FileName", "/ApplicationSupport/book/1234/pdf/1234.pdf"}})),
        archive));

    ReaderDocument::removeReaderDocument(pdf);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/keep")));
    EXPECT_FALSE(QFile::exists(archive));
}

TEST_F(ReaderDocumentTest, TouchingSetsTheThumbnailFolderTime)
{
    // A fresh GUID names the folder, which is created by hand before the touch.
    const QString guid = ReaderDocument::GUID();
    const QString thumbs = ReaderThumbCache::thumbCachePathForGUID(guid);
    QDir().mkpath(thumbs);
    // A manual clock fixes the time the touch writes; the real clock is restored right after so
    // later code reads real time.
    Clock::useManual(1'600'000'000'000);
    ReaderThumbCache::touchThumbCacheWithGUID(guid);
    Clock::useReal();
    // The folder's modification time equals the manual clock's milliseconds.
    EXPECT_EQ(QFileInfo(thumbs).lastModified().toMSecsSinceEpoch(), 1'600'000'000'000);

    // Touching a GUID that has no folder creates none, so Caches still holds only the first
    // folder.
    ReaderThumbCache::touchThumbCacheWithGUID(ReaderDocument::GUID());
    EXPECT_EQ(QDir(ReaderThumbCache::appCachesPath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{guid});
}

} // namespace
