#include "library/HomeViewController.h"
#include "core/FilePathAttr.h"
#include "core/ReaderDocument.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "library/HomeShelfItem.h"
#include "library/PopView.h"
#include "library/VKMarkViewController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Window.h"
#include "reader/ReaderViewController.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::net::NetworkStatus;
using platform::net::Reachability;

namespace {

class HomeViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Reachability::setOverride(NetworkStatus::ReachableViaWiFi); }
    void TearDown() override
    {
        VKDownloadData::sharedInstance().getDownloadGuideList().clear();
        Reachability::setOverride(std::nullopt);
    }
    static QPushButton *button(QWidget *item, const char *name) { return item->findChild<QPushButton *>(name); }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    platform::ui::Window window;
};

TEST_F(HomeViewControllerTest, ShelfDownloadsAGuideThenReadsIt)
{
    auto *home = new HomeViewController;
    window.setRootViewController(home);
    window.makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home->shelfGuides().isEmpty(); }, 20000));

    const auto items = home->view()->findChildren<HomeShelfItem *>();
    ASSERT_EQ(items.size(), home->shelfGuides().size());
    HomeShelfItem *item = items.first();
    EXPECT_EQ(item->geometry(), QRect(84, 20, 200, 250));
    EXPECT_TRUE(button(item, "downloadButton")->isEnabled());
    EXPECT_FALSE(button(item, "readButton")->isEnabled()) << "nothing to read before the download";
    testsupport::Screenshots::save(&window, "library", "home-shelf");

    QTest::mouseClick(button(item, "downloadButton"), Qt::LeftButton);
    EXPECT_FALSE(button(item, "downloadButton")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(item, "readButton")->isEnabled(); }, 30000));
    const QString id = QString::number(item->guide()->guideId.toLongLong());
    EXPECT_TRUE(QFile::exists(FilePathAttr::getBookPath() + "/" + id + ".zip"));

    QTest::mouseClick(button(item, "readButton"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(FilePathAttr::getBookPath() + "/" + id + "/pdf/" + id + ".pdf"))
        << "the reading road unpacked the guide";
    EXPECT_FALSE(QFile::exists(FilePathAttr::getBookPath() + "/" + id + ".zip"));
    auto *reader = qobject_cast<ReaderViewController *>(home->presentedViewController());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->document()->fileName(), id + ".pdf");
    reader->doneButton(nullptr, nullptr);
    EXPECT_EQ(home->presentedViewController(), nullptr) << "the home screen dismisses the reader";
}

TEST_F(HomeViewControllerTest, BookmarksButtonShowsAndHidesOneBookmarkList)
{
    auto *home = new HomeViewController;
    window.setRootViewController(home);
    window.makeKeyAndVisible();
    auto *bookmarks = home->view()->findChild<QPushButton *>("bookmarksButton");

    QTest::mouseClick(bookmarks, Qt::LeftButton);
    VKMarkViewController *marks = home->markViewController();
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->view()->parentWidget(), home->view());
    EXPECT_EQ(marks->view()->geometry(), VKMarkViewController::frameInHome);
    EXPECT_TRUE(marks->view()->isVisible());
    EXPECT_TRUE(marks->popView()->backView()->isVisible()) << "refreshed: no bookmarks yet";

    QTest::mouseClick(bookmarks, Qt::LeftButton);
    EXPECT_EQ(marks->view()->parentWidget(), nullptr);
    QTest::mouseClick(bookmarks, Qt::LeftButton);
    EXPECT_EQ(home->markViewController(), marks) << "made once";
    EXPECT_EQ(marks->view()->parentWidget(), home->view());
}

} // namespace
