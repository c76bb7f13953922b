/*
 * Checks the move of an older edition's download list into the current download archive. A
 * temporary home gives the run empty defaults and files. The shared download data and guide
 * catalogue are singletons, so the steps run in order in one test. With no legacy list, the
 * current list is archived as it is, even when empty. With a legacy list written as an XML
 * property list, each entry becomes a guide copied from the catalogue when its id is known, or
 * built from the entry otherwise.
 */
#include "core/DataAdapter.h"
#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "support/TempHome.h"

#include "RecordIds.h"

#include <gtest/gtest.h>

using platform::foundation::intValue;
using platform::foundation::PropertyList;

namespace {

// Name of the archive that receives the current download list; it is read back here to see what
// was saved.
const QString kArchive = QStringLiteral("DownloadGuideFile");

// The older edition's list: entry dictionaries under keys that mean nothing.
void writeLegacyList()
{
    // QVariantMap orders its keys, so entries a, b and c give ids 12, 31 and 44 in that order; d
    // is not a dictionary and yields no guide.
    const QVariantMap legacy{
        {"a", QVariantMap{{"GUIDEID", 12}, {"name", "old name"}, {"STATUS", "END"}, {"cover_updatetime", 9}}},
        {"b", QVariantMap{{"name", "默认"},
                          {"PAGES", "40"},
                          {"size", "3.5"},
                          {"update_time", 1234},
                          {"STATUS", "DONE"},
                          {"TMPCOVERURL", "http://h.example/covers/31/260_390.jpg?v=a/b"}}},
        {"c", QVariantMap{{"GUIDEID", "44"},
                          {"pinyin", "xini"},
                          {"STATUS", "LOADING"},
                          {"TMPCOVERURL", "http://h.example/covers/44/260_390.jpg?v=a/b"},
                          {"TMPBIGCOVERURL", "http://h.example/big/44/2048_1536.jpg"}}},
        {"d", QStringLiteral("not an entry")},
    };
    ASSERT_TRUE(PropertyList::write(FilePathAttr::getDownLoadList(), legacy, PropertyList::Format::Xml));
}

} // namespace

// One test, in order: the legacy list is read once it exists and then kept.
TEST(DataAdapter, KeepsCurrentDownloadsWithoutALegacyListAndMigratesOne)
{
    testsupport::TempHome home;
    // Reloads the defaults so the adapter sees the empty defaults of the temporary home.
    platform::foundation::UserDefaults::standard().reload();
    VKDownloadData &downloads = VKDownloadData::sharedInstance();
    auto kept = std::make_shared<VKGuide>();
    kept->guideId = 5;
    // getDownloadGuideList hands out the live list, so assigning to it sets the shared state
    // directly.
    downloads.getDownloadGuideList() = {kept};
    downloads.writeDownloadInfoToFile();

    DataAdapter::adapterDownloadData(); // lost defaults, no legacy list: nothing to move
    EXPECT_EQ(downloads.getDownloadGuideList(), VKGuideList{kept});
    // The archive then holds the current list as it stood, guide 5.
    EXPECT_EQ(idsOf(VKGuide::listFromArchive(kArchive)), QList<qint64>{5});

    // With the list cleared and the adapter run again, the archive becomes empty: the current list
    // is written whatever its size.
    downloads.getDownloadGuideList().clear();
    DataAdapter::adapterDownloadData();
    EXPECT_TRUE(VKGuide::listFromArchive(kArchive).isEmpty());

    auto catalogued = std::make_shared<VKGuide>();
    catalogued->guideId = 12;
    catalogued->guideName = QStringLiteral("巴黎");
    catalogued->guideUpdateTime = 500;
    // Loads the catalogue under the temporary home, then replaces it with the one guide whose id
    // matches entry a.
    VKGuideData::sharedInstance().loadDataFromCatche();
    VKGuideData::sharedInstance().refreshDataWithArray({catalogued});
    writeLegacyList();
    DataAdapter::adapterDownloadData();

    const VKGuideList migrated = downloads.getDownloadGuideList();
    ASSERT_EQ(idsOf(migrated), (QList<qint64>{12, 31, 44}));
    EXPECT_EQ(idsOf(VKGuide::listFromArchive(kArchive)), (QList<qint64>{12, 31, 44}));

    const VKGuide &copy = *migrated[0]; // from the catalogue, plus the entry's state and cover version
    // A separate object from the catalogue's, so the download state set on it stays off the
    // catalogue's guide.
    EXPECT_NE(migrated[0], catalogued);
    EXPECT_EQ(copy.guideName, QStringLiteral("巴黎"));
    EXPECT_EQ(intValue(copy.guideUpdateTime), 500);
    // STATUS "END" gives downloaded here; below, "DONE" gives none and "LOADING" gives waiting.
    EXPECT_EQ(copy.state, GuideDownloadStateDownloaded);
    EXPECT_EQ(intValue(copy.guideCoverUpdateTime), 9);

    const VKGuide &unnamed = *migrated[1]; // no id: guide 31, whose cover keeps its query
    EXPECT_EQ(unnamed.guideName, QStringLiteral("默认"));
    EXPECT_EQ(intValue(unnamed.guidePageCount), 40);
    EXPECT_EQ(unnamed.guideSize.toDouble(), 3.5);
    EXPECT_EQ(intValue(unnamed.guideUpdateTime), 1234);
    EXPECT_EQ(unnamed.state, GuideDownloadStateNone);
    // The cover is cut at its last slash, which here drops only "/b" from the query and keeps
    // "?v=a".
    EXPECT_EQ(unnamed.guideCoverImage, QStringLiteral("http://h.example/covers/31/260_390.jpg?v=a"));
    EXPECT_TRUE(unnamed.guideBigCoverImage.isNull());

    const VKGuide &fresh = *migrated[2];
    EXPECT_EQ(fresh.guideNamePy, QStringLiteral("xini"));
    EXPECT_EQ(fresh.state, GuideDownloadStateWaiting);
    // Entry c has no cover time, so it is 0, and both of its covers are cut back to the folder
    // named by the id.
    EXPECT_EQ(intValue(fresh.guideCoverUpdateTime), 0);
    EXPECT_EQ(fresh.guideCoverImage, QStringLiteral("http://h.example/covers/44"));
    EXPECT_EQ(fresh.guideBigCoverImage, QStringLiteral("http://h.example/big/44"));

    VKGuideData::sharedInstance().loadDataFromCatche();
}
