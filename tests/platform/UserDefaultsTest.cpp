/*
 * Exercises UserDefaults::standard() inside a temporary home. It checks that values survive
 * reload(), that null and remove() delete keys, and that a cut preferences file reads as empty and
 * is then rewritten whole. It also checks that each home keeps its own store and that a burst of
 * writes leaves the newest value in the file. Each test calls reload() after creating TempHome, so
 * the shared object reads that home and keeps nothing from the previous test.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/PropertyList.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform::foundation;

namespace {

QString preferencesFile()
{
    // This is the file the tests read and cut directly; it lies under Folders::preferences() of
    // the current home.
    return Folders::preferences() + QStringLiteral("/preferences.plist");
}

} // namespace

TEST(UserDefaults, ValuesSurviveARestart)
{
    testsupport::TempHome home;
    auto &defaults = UserDefaults::standard();
    defaults.reload();
    // A fixed instant in UTC, so the round trip compares equal whatever the local time zone is.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1370000000000, Qt::UTC);
    defaults.setObject(QStringLiteral("AdaptFlag"), QStringLiteral("YES"));
    defaults.setObject(QStringLiteral("existAdvanced"), false);
    defaults.setObject(QStringLiteral("mobileDownloadLimit"), 5);
    defaults.setObject(QStringLiteral("ratio"), 0.5);
    defaults.setObject(QStringLiteral("when"), when);
    defaults.setObject(QStringLiteral("books"), QVariantMap{{QStringLiteral("12"), QVariantList{1, 2}}});
    defaults.setObject(QStringLiteral("gone"), 1);
    defaults.remove(QStringLiteral("gone"));

    // From here on, every check reads what reload() brought back, not the values set above.
    defaults.reload();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("AdaptFlag")), QStringLiteral("YES"));
    // The string YES also reads as true through boolForKey.
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("AdaptFlag")));
    EXPECT_TRUE(defaults.contains(QStringLiteral("existAdvanced")));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("existAdvanced")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("mobileDownloadLimit")), 5);
    // An integer reads back as its decimal text; a map, as in the books check below, reads as an
    // empty string.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("mobileDownloadLimit")), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("ratio")), 0.5);
    EXPECT_EQ(defaults.object(QStringLiteral("when")).toDateTime(), when);
    EXPECT_EQ(defaults.object(QStringLiteral("books")).toMap().value(QStringLiteral("12")).toList().size(), 2);
    EXPECT_FALSE(defaults.contains(QStringLiteral("gone")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("books")), QString());
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("missing")), 0);
}

TEST(UserDefaults, SettingNullRemovesTheKey)
{
    testsupport::TempHome home;
    auto &defaults = UserDefaults::standard();
    defaults.reload();
    defaults.setObject(QStringLiteral("books"), QVariantMap{{QStringLiteral("a"), 1}});
    defaults.setObject(QStringLiteral("books"), QVariant());
    defaults.reload();
    EXPECT_FALSE(defaults.contains(QStringLiteral("books")));
}

TEST(UserDefaults, ATornFileReadsAsEmptyAndIsReplacedWhole)
{
    testsupport::TempHome home;
    auto &defaults = UserDefaults::standard();
    defaults.reload();
    defaults.setObject(QStringLiteral("downloadGuideCount"), 3);
    defaults.setObject(QStringLiteral("AdaptFlag"), QStringLiteral("YES"));
    // Flushes first, so the file holds both keys before it is cut.
    defaults.synchronize();

    QFile file(preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    // Cutting off the last 10 bytes leaves a file that no longer reads as a whole.
    ASSERT_TRUE(file.resize(whole.size() - 10));
    file.close();

    defaults.reload();
    // Nothing is recovered from a torn file: AdaptFlag was written but is gone.
    EXPECT_FALSE(defaults.contains(QStringLiteral("AdaptFlag")));
    // The next write replaces the torn file with a complete one, which the reload below reads
    // back.
    defaults.setObject(QStringLiteral("downloadGuideCount"), 4);
    defaults.reload();
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("downloadGuideCount")), 4);
}

TEST(UserDefaults, EachHomeHasItsOwnDefaults)
{
    auto &defaults = UserDefaults::standard();
    {
        testsupport::TempHome first;
        defaults.reload();
        defaults.setObject(QStringLiteral("updateAllGuide"), true);
    }
    testsupport::TempHome second;
    defaults.reload();
    EXPECT_FALSE(defaults.contains(QStringLiteral("updateAllGuide")));
}

// Changes made in a burst are written behind the caller, the newest last.
TEST(UserDefaults, ABurstOfChangesEndsInTheFileWithTheNewest)
{
    testsupport::TempHome home;
    auto &defaults = UserDefaults::standard();
    defaults.reload();
    // Fifty writes in a row; the file must end with 50 and not with an earlier count.
    for (int count = 1; count <= 50; ++count)
        defaults.setObject(QStringLiteral("downloadGuideCount"), count);
    // Removing a key and then setting it again must leave it set.
    defaults.remove(QStringLiteral("AdaptFlag"));
    defaults.setObject(QStringLiteral("AdaptFlag"), QStringLiteral("YES"));
    defaults.synchronize();
    // The file is read right after synchronize(), so this relies on synchronize() finishing the
    // writes made behind the caller.
    const QVariantMap stored = platform::foundation::PropertyList::read(preferencesFile()).toMap();
    EXPECT_EQ(stored.value(QStringLiteral("downloadGuideCount")).toLongLong(), 50);
    EXPECT_EQ(stored.value(QStringLiteral("AdaptFlag")).toString(), QStringLiteral("YES"));
}
