/*
 * Checks where the three folders resolve. With TUJIAN_HOME set by TempHome they sit under it and
 * are created. Without it the caches folder follows XDG_CACHE_HOME into a tujian subfolder and is
 * also created.
 */
#include "platform/foundation/Folders.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::foundation::Folders;

TEST(Folders, AllThreeLiveUnderTujianHomeAndExist)
{
    testsupport::TempHome home;
    EXPECT_EQ(Folders::applicationSupport(), home.path() + "/ApplicationSupport");
    EXPECT_EQ(Folders::caches(), home.path() + "/Caches");
    EXPECT_EQ(Folders::preferences(), home.path() + "/Preferences");
    for (const QString &path : {Folders::applicationSupport(), Folders::caches(), Folders::preferences()})
        EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
}

TEST(Folders, FollowXdgWithoutTujianHome)
{
    QTemporaryDir xdg;
    // The raw values are kept so that isNull can tell an unset variable from an empty one when
    // restoring.
    const QByteArray home = qgetenv("TUJIAN_HOME");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qunsetenv("TUJIAN_HOME");
    qputenv("XDG_CACHE_HOME", xdg.path().toUtf8());
    const QString caches = Folders::caches();
    // Restored right after the one call and before any check, so later tests see the environment
    // as it was.
    for (const auto &[name, value] : {std::pair{"TUJIAN_HOME", home}, std::pair{"XDG_CACHE_HOME", cache}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    EXPECT_EQ(caches, xdg.path() + "/tujian");
    EXPECT_TRUE(QFileInfo(caches).isDir());
}
