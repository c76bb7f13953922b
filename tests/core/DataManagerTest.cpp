/*
 * Exercises the shared store that writes value graphs as keyed archives into the
 * application-support folder of a temporary home. It reads them back only as the record classes it
 * is given. A write can happen at once, or be queued to a write thread with a closure that builds
 * the graph there. The later tests check that reads, immediate writes and the caller's wait all
 * line up behind queued writes, so the newest graph wins. One test also dumps an archive with the
 * external plistutil tool to check its on-disk form.
 */
#include "core/DataManager.h"

#include "core/VKGuide.h"
#include "core/VKGuideCategory.h"
#include "core/VKOperation.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Queues.h"
#include "support/GuideCatalogue.h"
#include "support/HangDeadline.h"
#include "support/JsonRecord.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>

#include <gtest/gtest.h>

using platform::foundation::Folders;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

TEST(DataManager, WritesAndReadsNamedArchives)
{
    testsupport::TempHome home;
    auto &store = DataManager::sharedManager();
    // The classes allowed when reading; an archive holding any other class is refused as a whole,
    // as the last check of the plistutil test shows.
    const auto classes = KeyedUnarchiver::classesOf<VKGuide>();
    // A name never written reads back as an invalid QVariant, not as an empty value.
    EXPECT_FALSE(store.unarchiveDataFromCache(QStringLiteral("never"), classes).isValid());

    const QVariantMap graph{{QStringLiteral("books"), QVariantList{1, QStringLiteral("two")}}};
    store.archiveData(graph, QStringLiteral("plain"));
    EXPECT_TRUE(QFile::exists(Folders::applicationSupport() + QStringLiteral("/plain")));
    // Integers come back as qint64, so the expected graph spells 1 that way for the QVariant
    // comparison to hold.
    EXPECT_EQ(store.unarchiveDataFromCache(QStringLiteral("plain"), classes),
              QVariant(QVariantMap{{QStringLiteral("books"), QVariantList{qint64(1), QStringLiteral("two")}}}));
}

TEST(DataManager, RefusesNamesThatAreNotOnePlainComponent)
{
    testsupport::TempHome home;
    auto &store = DataManager::sharedManager();
    // Each of these names is not a single plain path component: parent, nested, the two dot
    // entries, empty and absolute.
    for (const QString name : {u"../escaped"_qs, u"sub/name"_qs, u".."_qs, u"."_qs, u""_qs, u"/tmp/abs"_qs}) {
        store.archiveData(QStringLiteral("x"), name);
        // For each such name the write lands nowhere and the read finds nothing.
        EXPECT_FALSE(store.unarchiveDataFromCache(name, {}).isValid()) << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/escaped")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/abs")));
    // Nothing at all was written into the store's own folder either.
    EXPECT_EQ(QDir(Folders::applicationSupport()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST(DataManager, ArchivesOfEveryRecordAreReadableByPlistutil)
{
    testsupport::TempHome home;
    // One record of each archivable class, built from minimal JSON.
    const QVariantList graph{
        KeyedArchiver::object(testsupport::recordFromJson<VKGuide>(R"({"id": 1})")),
        KeyedArchiver::object(testsupport::recordFromJson<VKGuideCategory>(R"({"id": 2})")),
        KeyedArchiver::object(testsupport::recordFromJson<VKOperation>(R"({"ids": "3"})")),
    };
    DataManager::sharedManager().archiveData(graph, QStringLiteral("mixed"));

    QProcess dump;
    // plistutil must be on the PATH; -i names the archive, and the XML dump is read from standard
    // output.
    dump.start(QStringLiteral("plistutil"), {QStringLiteral("-i"), Folders::applicationSupport() + u"/mixed"_qs});
    ASSERT_TRUE(dump.waitForFinished(testsupport::kHangDeadlineMs));
    ASSERT_EQ(dump.exitCode(), 0);
    const QByteArray xml = dump.readAllStandardOutput();
    // Each class name, and one key from each class, must appear in the dumped XML.
    for (const char *expected :
         {"<string>VKGuide</string>", "<string>VKGuideCategory</string>", "<string>VKOperation</string>",
          "<key>guideState</key>", "<key>categoryId</key>", "<key>operationIds</key>"})
        EXPECT_TRUE(xml.contains(expected)) << expected;

    // Read back only with the classes this archive may hold.
    const auto all = KeyedUnarchiver::classesOf<VKGuide, VKGuideCategory, VKOperation>();
    EXPECT_EQ(DataManager::sharedManager().unarchiveDataFromCache(u"mixed"_qs, all).toList().size(), 3);
    // Allowing only VKGuide makes the whole read fail rather than just dropping the other two
    // records.
    EXPECT_FALSE(DataManager::sharedManager()
                     .unarchiveDataFromCache(u"mixed"_qs, KeyedUnarchiver::classesOf<VKGuide>())
                     .isValid());
}

namespace {

// A catalogue long enough that writing it takes a while.
VKGuideList longCatalogue()
{
    VKGuideList guides;
    // 3000 records, so a queued write is still running when the test makes its next call.
    for (int id = 1; id <= 3000; ++id)
        guides.append(testsupport::recordFromJson<VKGuide>(testsupport::guideJson(id)));
    return guides;
}

void archiveLater(const VKGuideList &guides, const QString &name)
{
    // The closure copies the list, because it runs later on the write thread, after this helper
    // has returned.
    DataManager::sharedManager().archiveLater([guides] { return QVariant(KeyedArchiver::objects(guides)); }, name);
}

QByteArray bytesOf(const QString &name)
{
    QFile file(Folders::applicationSupport() + u'/' + name);
    // A missing or unreadable file gives an empty array, which then compares unequal to real
    // bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A later write makes its graph on the write thread, not the caller's.
TEST(DataManager, ALaterWriteMakesItsGraphOnTheWriteThread)
{
    testsupport::TempHome home;
    auto &store = DataManager::sharedManager();
    const VKGuideList guides = longCatalogue();
    store.archiveRecords(guides, QStringLiteral("atOnce"));

    // Starts true, so only a run off the main thread turns it false; atomic because the write
    // thread sets it while the main thread reads it after the wait.
    std::atomic<bool> madeOnMain = true;
    store.archiveLater(
        [&madeOnMain, guides] {
            madeOnMain = platform::foundation::isMainThread();
            return QVariant(KeyedArchiver::objects(guides));
        },
        QStringLiteral("later"));
    store.waitForWrites();
    EXPECT_FALSE(madeOnMain);
    // The queued write produces, byte for byte, the same file as the immediate write of the same
    // list.
    EXPECT_EQ(bytesOf(QStringLiteral("later")), bytesOf(QStringLiteral("atOnce")));
}

// Whatever reads or writes an archive after a later write waits for it: it
// reads the newest, and what it writes is not overwritten by the older.
TEST(DataManager, ReadingsAndWritesWaitForTheLaterWrites)
{
    testsupport::TempHome home;
    auto &store = DataManager::sharedManager();
    const VKGuideList older = longCatalogue();
    const VKGuideList newer = older.first(2);

    archiveLater(older, QStringLiteral("read"));
    // Read straight after queueing and all 3000 come back, so the read waited for the queued
    // write.
    EXPECT_EQ(store.unarchiveRecords<VKGuide>(QStringLiteral("read")).size(), older.size());

    archiveLater(older, QStringLiteral("written"));
    // The immediate write lines up behind the queued older one; after the wait the file holds the
    // two newer records, so the older write did not land over it.
    store.archiveRecords(newer, QStringLiteral("written"));
    store.waitForWrites();
    EXPECT_EQ(store.unarchiveRecords<VKGuide>(QStringLiteral("written")).size(), newer.size());

    archiveLater(older, QStringLiteral("inTurn"));
    archiveLater(newer, QStringLiteral("inTurn"));
    // Two queued writes land in order, and the read that waits for them sees the second one's two
    // records.
    EXPECT_EQ(store.unarchiveRecords<VKGuide>(QStringLiteral("inTurn")).size(), newer.size());
}
