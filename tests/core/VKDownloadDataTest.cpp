/*
 * Tests VKDownloadData, which keeps the downloaded guides newest first and archives them in
 * "DownloadGuideFile" under application support. Each added guide is also logged as an
 * otherDownload event in caches/analytics.jsonl. SetUp reloads user defaults and loads the
 * catalogue from a cache that is empty in the temporary home, so no earlier test's catalogue leaks
 * in. The guide helper builds guides with only an id, a name and an update time.
 */
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TempHome.h"

#include "RecordIds.h"

#include <QFile>

#include <gtest/gtest.h>

using platform::foundation::Folders;

namespace {

const QString kArchive = QStringLiteral("DownloadGuideFile");

std::shared_ptr<VKGuide> guide(int id, const QString &name, qint64 updateTime = 0)
{
    auto g = std::make_shared<VKGuide>();
    g->guideId = id;
    g->guideName = name;
    g->guideUpdateTime = updateTime;
    return g;
}

// Returns the analytics lines that mention otherDownload, in file order. A missing file gives an
// empty list.
QStringList downloadEvents()
{
    QFile file(Folders::caches() + QStringLiteral("/analytics.jsonl"));
    QStringList events;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.contains("\"otherDownload\""))
                events.append(QString::fromUtf8(line));
        }
    }
    return events;
}

class VKDownloadDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        VKGuideData::sharedInstance().loadDataFromCatche(); // nothing archived in this home
    }

    testsupport::TempHome home;
};

} // namespace

TEST_F(VKDownloadDataTest, GuidesEnterAndLeaveByIdAndAreFoundByName)
{
    VKDownloadData data;
    // Building the data object already creates the archive file.
    EXPECT_TRUE(QFile::exists(Folders::applicationSupport() + u'/' + kArchive));
    const auto paris = guide(1, QStringLiteral("巴黎"));
    data.addDownloadGuide(paris);
    data.addDownloadGuide(guide(2, QStringLiteral("罗马")));
    data.addDownloadGuide(guide(1, QStringLiteral("another name"))); // id listed: ignored
    // Guides are put at the front, and a guide whose id is already listed is dropped, leaving the
    // first object in place. The archive is rewritten on each add, and only the two real adds are
    // logged.
    EXPECT_EQ(idsOf(data.getDownloadGuideList()), (QList<qint64>{2, 1}));
    EXPECT_EQ(data.getDownloadGuideList()[1], paris);
    EXPECT_EQ(idsOf(VKGuide::listFromArchive(kArchive)), (QList<qint64>{2, 1}));
    const QStringList events = downloadEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(events[0].contains(QStringLiteral("巴黎")));

    data.setGuideState(GuideDownloadStateDownloaded, QStringLiteral("巴黎"));
    // An unknown or empty name changes no guide.
    data.setGuideState(GuideDownloadStatePaused, QStringLiteral("nobody"));
    data.setGuideState(GuideDownloadStatePaused, QString());
    EXPECT_EQ(paris->state, GuideDownloadStateDownloaded);
    EXPECT_EQ(data.getDownloadGuideList()[0]->state, GuideDownloadStateNone);
    // A state change updates the object in memory but does not rewrite the archive.
    EXPECT_EQ(VKGuide::listFromArchive(kArchive)[1]->state, GuideDownloadStateNone); // not archived yet

    // Two of one name: the one nearer the front takes every change.
    const auto second = guide(3, QStringLiteral("巴黎"));
    data.addDownloadGuide(second);
    data.setGuideState(GuideDownloadStateWaiting, QStringLiteral("巴黎"));
    // The newer guide is at the front, so name lookup finds it before the older guide of the same
    // name.
    EXPECT_EQ(data.getGuideWithName(QStringLiteral("巴黎")), second);
    EXPECT_EQ(second->state, GuideDownloadStateWaiting);
    EXPECT_EQ(paris->state, GuideDownloadStateDownloaded);
    EXPECT_EQ(data.getGuideWithName(QStringLiteral("nobody")), nullptr);

    QFile::remove(Folders::applicationSupport() + u'/' + kArchive);
    // Removing an id that is not listed leaves the list as it was, yet writes the archive anew.
    data.removeGuideFromData(*guide(99, QStringLiteral("x")));
    EXPECT_EQ(idsOf(data.getDownloadGuideList()), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(idsOf(VKGuide::listFromArchive(kArchive)), (QList<qint64>{3, 2, 1})); // written all the same
    // Removal goes by id, so a different name still removes guide 1.
    data.removeGuideFromData(*guide(1, QStringLiteral("other name")));
    EXPECT_EQ(idsOf(VKGuide::listFromArchive(kArchive)), (QList<qint64>{3, 2}));
}

TEST_F(VKDownloadDataTest, AListedGuideCanBeUpdatedWhenTheCatalogueHasANewerOne)
{
    VKGuideData::sharedInstance().refreshDataWithArray(
        {guide(1, QStringLiteral("newer"), 1001), guide(2, QStringLiteral("same"), 1000)});
    VKDownloadData data;
    // The list is returned by reference, so assigning to it replaces the data's list directly.
    data.getDownloadGuideList() = {guide(1, QStringLiteral("newer"), 1000), guide(2, QStringLiteral("same"), 1000),
                                   guide(3, QStringLiteral("gone"), 1000)};
    const struct {
        int id;
        const char *name;
        bool canUpdate;
    } cases[] = {{1, "newer", true}, {2, "same", false}, {3, "gone", false}, {1, "unlisted", false}};
    for (const auto &c : cases)
        EXPECT_EQ(data.canUpdateWithDownloadGuide(*guide(c.id, QString::fromUtf8(c.name))), c.canUpdate) << c.name;
    EXPECT_EQ(idsOf(data.arrayOfUpdateGuide()), QList<qint64>{1});

    // canUpdateWith looks the guide up by name and compares update times. 1001 beats the listed
    // 1000 for "same", equal times do not, and an unlisted name never can, even at 5000.
    EXPECT_TRUE(data.canUpdateWith(*guide(0, QStringLiteral("same"), 1001)));
    EXPECT_FALSE(data.canUpdateWith(*guide(0, QStringLiteral("same"), 1000)));
    EXPECT_FALSE(data.canUpdateWith(*guide(0, QStringLiteral("unlisted"), 5000)));
    // Reloads the catalogue from its empty cache so later tests see no catalogue guides.
    VKGuideData::sharedInstance().loadDataFromCatche();
}

TEST_F(VKDownloadDataTest, TheListRoundTripsAndADamagedArchiveReadsAsEmpty)
{
    VKDownloadData data;
    const auto waiting = guide(7, QStringLiteral("京都"));
    waiting->state = GuideDownloadStateWaiting;
    data.getDownloadGuideList() = {waiting, guide(8, QStringLiteral("东京"))};
    data.writeDownloadInfoToFile();
    // A fresh instance reads the archive, so the order, state and name all survive the round trip.
    const VKGuideList read = VKDownloadData().getDownloadGuideList();
    ASSERT_EQ(idsOf(read), (QList<qint64>{7, 8}));
    EXPECT_EQ(read[0]->state, GuideDownloadStateWaiting);
    EXPECT_EQ(read[0]->guideName, waiting->guideName);

    QFile file(Folders::applicationSupport() + u'/' + kArchive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the archive with a truncated binary-plist header that cannot be read as a list.
    file.write("bplist00\x01\x02");
    file.close();
    EXPECT_TRUE(VKDownloadData().getDownloadGuideList().isEmpty());
    // After the damaged read the archive reads back as an empty list rather than failing.
    EXPECT_EQ(VKGuide::listFromArchive(kArchive), VKGuideList()); // written back, readable
    EXPECT_GT(QFile(file.fileName()).size(), 8);
}
