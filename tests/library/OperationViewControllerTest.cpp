#include "library/OperationViewController.h"
#include "core/VKOperation.h"
#include "library/DetailActions.h"
#include "library/DetailViewController.h"
#include "library/ServedGuides.h"
#include "library/VKGuideView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::NavigationController;
using platform::ui::View;

namespace {

class OperationViewControllerTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override { window.makeKeyAndVisible(); }
    void TearDown() override { VKGuideData::sharedInstance().getControllersArray().clear(); }

    static std::shared_ptr<VKOperation> topic(const QStringList &ids)
    {
        auto operation = std::make_shared<VKOperation>();
        operation->openType = VKOperation::OpenTopicScreen;
        operation->operationTitle = QStringLiteral("欧洲城市漫步");
        operation->operationContent = QStringLiteral("从巴黎到布拉格，四座适合步行的欧洲老城。");
        operation->operationIds = ids;
        return operation;
    }
    // The topic screen pushed over a home screen, as the newest list opens it.
    OperationViewController *pushed(const QStringList &ids)
    {
        auto *navigation = new NavigationController(new platform::ui::ViewController);
        window.setRootViewController(navigation);
        auto *screen = new OperationViewController;
        screen->setOperation(topic(ids));
        navigation->pushViewController(screen, false);
        return screen;
    }
    static void tapBack(OperationViewController *screen)
    {
        QTest::mouseClick(screen->view()->findChild<QWidget *>("operationBackButton"), Qt::LeftButton);
    }

    platform::ui::Window window;
};

TEST_F(OperationViewControllerTest, ShowsTheTopicAndOneTileForEachCataloguedGuide)
{
    for (int id : {71, 72, 73, 74, 75})
        catalogued(id);
    downloaded(72);
    OperationViewController *screen = pushed({"71", "999", "72", "73", "74", "75"});

    EXPECT_EQ(screen->view()->findChild<QLabel *>("operationTitleLabel")->text(), QStringLiteral("欧洲城市漫步"));
    EXPECT_EQ(screen->view()->findChild<QLabel *>("operationContentLabel")->text(),
              QStringLiteral("从巴黎到布拉格，四座适合步行的欧洲老城。"));
    const QList<VKGuideView *> tiles = screen->guideViews();
    ASSERT_EQ(tiles.size(), 5) << "the id the catalogue does not hold is skipped";
    const int top = tiles.first()->y();
    const QList<QPoint> expected = {{35, top}, {225, top}, {415, top}, {605, top}, {35, top + 230}};
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles.at(i)->pos(), expected.at(i)) << i;
    EXPECT_EQ(tiles.at(1)->guide()->state, GuideDownloadStateDownloaded) << "states come from the download list";
    EXPECT_EQ(tiles.at(0)->guide()->state, GuideDownloadStateNone);
    testsupport::Screenshots::save(&window, "library", "topic-screen-stand-in");
}

TEST_F(OperationViewControllerTest, TileOpensThePanelWhoseDownloadTheTopicRebinds)
{
    const auto guide = catalogued(76);
    const auto other = record(77);
    OperationViewController *screen = pushed({"76"});
    VKGuideView *tile = screen->guideViews().first();

    screen->guideViewDidTouched(tile);
    auto &stack = VKGuideData::sharedInstance().getControllersArray();
    ASSERT_EQ(stack.size(), 1);
    auto *panel = qobject_cast<DetailViewController *>(
        qobject_cast<NavigationController *>(stack.last().get())->topViewController());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->guide(), guide);
    EXPECT_EQ(panel->delegate(), screen);
    EXPECT_NE(View::viewWithTag(&window, DetailViewController::kBackdropTag), nullptr);
    EXPECT_TRUE(screen->canFindGuide(record(76))) << "found by id";
    EXPECT_FALSE(screen->canFindGuide(other));
    EXPECT_FALSE(screen->implementsDetailViewControllerDidUpdate());

    panel->actions()->clickDownloadButton();
    EXPECT_EQ(tile->guide()->state, GuideDownloadStateWaiting) << "the tile is bound again to the waiting guide";
    EXPECT_EQ(VKDownloadData::sharedInstance().getGuideWithName(guide->guideName), guide);
}

TEST_F(OperationViewControllerTest, BackPopsWithoutPushFlag)
{
    OperationViewController *screen = pushed({});
    auto *navigation = screen->navigationController();
    tapBack(screen);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(OperationViewControllerTest, BackWithPushFlagRemovesTheOverlayAndItsNavigationController)
{
    QWidget *dim = new QWidget;
    window.addSubview(dim);
    auto *screen = new OperationViewController;
    screen->setOperation(topic({}));
    screen->setPushFlag(true);
    screen->setBackView(dim);
    QPointer<NavigationController> navigation = new NavigationController(screen);
    View::addSubview(dim, navigation->view());
    const QPointer<QWidget> overlay = dim;

    tapBack(screen);
    EXPECT_EQ(overlay ? overlay->parentWidget() : nullptr, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(navigation.isNull());
    EXPECT_TRUE(overlay.isNull());
}

} // namespace
