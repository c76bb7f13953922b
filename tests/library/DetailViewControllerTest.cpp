#include "library/DetailViewController.h"
#include "core/ReaderDocument.h"
#include "core/VKGuideData.h"
#include "library/DetailPanelOpener.h"
#include "library/ServedGuides.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "reader/ReaderViewController.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::NavigationController;
using platform::ui::View;

namespace {

// An opener that says which of the panel's operations it implements.
struct Opener : DetailViewControllerDelegate {
    bool click = true;
    bool find = true;
    bool finds = true;
    VKGuideList clicked;

    bool implementsDetailViewControllerDidClickDownloadButton() const override { return click; }
    void detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> &guide) override
    {
        clicked << guide;
    }
    bool implementsCanFindGuide() const override { return find; }
    bool canFindGuide(const std::shared_ptr<VKGuide> &) override { return finds; }
};

class DetailViewControllerTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override
    {
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
    void TearDown() override { stack().clear(); }

    static VKGuideData::PanelStack &stack() { return VKGuideData::sharedInstance().getControllersArray(); }
    QWidget *backdrop() { return View::viewWithTag(&window, DetailViewController::kBackdropTag); }
    static QString text(DetailViewController *panel, const char *name)
    {
        if (auto *label = panel->view()->findChild<QLabel *>(name))
            return label->text();
        return panel->view()->findChild<QPushButton *>(name)->text();
    }
    // A panel stacked over the others without a backdrop of its own, as a related guide's is.
    DetailViewController *stackedPanel(int id)
    {
        auto *panel = new DetailViewController;
        panel->setGuide(record(id));
        auto *navigation = new NavigationController(panel);
        window.addSubview(navigation);
        VKGuideData::sharedInstance().addControllersToArray(navigation);
        return panel;
    }

    platform::ui::Window window;
    platform::ui::ViewController *root = new platform::ui::ViewController;
};

TEST_F(DetailViewControllerTest, OpenerLaysThePanelOnTheBackdropAndTheStack)
{
    Opener opener;
    const auto guide = record(41);
    DetailViewController *panel = DetailPanelOpener::open(guide, &opener);
    ASSERT_NE(panel, nullptr);

    ASSERT_NE(backdrop(), nullptr);
    EXPECT_EQ(backdrop()->parentWidget(), &window);
    EXPECT_EQ(backdrop()->geometry(), window.rect());
    EXPECT_DOUBLE_EQ(View::alpha(backdrop()), 0.8);
    QWidget *panelView = View::viewWithTag(&window, DetailViewController::kPanelTag);
    ASSERT_NE(panelView, nullptr);
    EXPECT_EQ(panelView->parentWidget(), &window);
    EXPECT_EQ(panelView->geometry(), QRect(0, 0, 768, 1024)) << "slid in from x 768";
    ASSERT_EQ(stack().size(), 1);
    auto *navigation = qobject_cast<NavigationController *>(stack().last().get());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->view(), panelView);
    EXPECT_EQ(navigation->topViewController(), panel);
    EXPECT_EQ(panel->guide(), guide);
    EXPECT_EQ(panel->backView(), backdrop());
    EXPECT_EQ(panel->delegate(), &opener);
    EXPECT_EQ(text(panel, "detailNameLabel"), QStringLiteral("途笺 41"));
    EXPECT_EQ(text(panel, "detailEnNameLabel"), QStringLiteral("Guide 41"));
    EXPECT_EQ(text(panel, "detailStateLabel"), QStringLiteral("下载状态 0"));
    EXPECT_EQ(text(panel, "detailDownloadButton"), QStringLiteral("下载"));
    EXPECT_TRUE(
        testsupport::readFile(platform::foundation::Folders::caches() + "/analytics.jsonl").contains("otherDetail"));
    testsupport::Screenshots::save(&window, "library", "detail-panel-stand-in");
}

TEST_F(DetailViewControllerTest, BackdropGoesWithTheLastStackedPanel)
{
    DetailViewController *first = DetailPanelOpener::open(record(42), nullptr);
    DetailViewController *related = stackedPanel(43);
    ASSERT_EQ(stack().size(), 2);

    related->clickCloseButton();
    EXPECT_NE(backdrop(), nullptr) << "the panel below still lies on it";
    ASSERT_EQ(stack().size(), 1);
    EXPECT_EQ(stack().first().get(), first->navigationController());

    first->clickCloseButton();
    EXPECT_EQ(backdrop(), nullptr);
    EXPECT_TRUE(stack().isEmpty());
    EXPECT_EQ(View::viewWithTag(&window, DetailViewController::kPanelTag), nullptr);
}

TEST_F(DetailViewControllerTest, ClosingALowerPanelTakesOnlyItsOwnEntry)
{
    DetailViewController *first = DetailPanelOpener::open(record(44), nullptr);
    DetailViewController *above = stackedPanel(45);
    first->clickCloseButton();
    ASSERT_EQ(stack().size(), 1);
    EXPECT_EQ(stack().first().get(), above->navigationController());
    EXPECT_NE(backdrop(), nullptr);
}

TEST_F(DetailViewControllerTest, DownloadButtonMarksWaitingThenTheOpenerOrTheQueueStartsIt)
{
    struct Case {
        int state;
        bool click, find, finds, hasOpener;
        bool openerStarts;
    };
    const Case cases[] = {
        {GuideDownloadStateNone, true, true, true, true, true},
        {GuideDownloadStatePaused, true, true, true, true, true},
        {GuideDownloadStateNone, true, true, false, true, false},
        {GuideDownloadStateNone, true, false, true, true, false},
        {GuideDownloadStateNone, false, true, true, true, false},
        {GuideDownloadStateWaiting, true, true, true, false, false},
    };
    int id = 50;
    for (const Case &c : cases) {
        SCOPED_TRACE(id);
        Opener opener;
        opener.click = c.click;
        opener.find = c.find;
        opener.finds = c.finds;
        const auto guide = record(++id);
        guide->state = c.state;
        server.clearRequests();
        DetailViewController *panel = DetailPanelOpener::open(guide, c.hasOpener ? &opener : nullptr);

        QTest::mouseClick(panel->view()->findChild<QPushButton *>("detailDownloadButton"), Qt::LeftButton);
        EXPECT_EQ(VKDownloadData::sharedInstance().getGuideWithName(guide->guideName), guide);
        if (c.openerStarts) {
            EXPECT_EQ(guide->state, GuideDownloadStateWaiting);
            EXPECT_EQ(opener.clicked, VKGuideList{guide});
            ASSERT_TRUE(testsupport::waitForNetworkIdle());
            EXPECT_TRUE(server.requestsTo("/files/guides/1.zip").empty());
        } else {
            EXPECT_TRUE(opener.clicked.isEmpty());
            ASSERT_TRUE(QTest::qWaitFor([&] { return guide->state == GuideDownloadStateDownloaded; }, 20000));
            EXPECT_EQ(server.requestsTo("/files/guides/1.zip").size(), 1u);
            EXPECT_EQ(text(panel, "detailDownloadButton"), QStringLiteral("阅读")) << "told of the finish";
        }
        panel->clickCloseButton();
    }
}

TEST_F(DetailViewControllerTest, DownloadedGuideIsReadOverTheRootAndDismissedByThePanel)
{
    const auto guide = downloaded(60);
    DetailViewController *panel = DetailPanelOpener::open(guide, nullptr);
    EXPECT_EQ(text(panel, "detailStateLabel"), QStringLiteral("下载状态 2"));
    QTest::mouseClick(panel->view()->findChild<QPushButton *>("detailDownloadButton"), Qt::LeftButton);

    auto *reader = qobject_cast<ReaderViewController *>(root->presentedViewController());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->document()->fileName(), QStringLiteral("60.pdf"));
    EXPECT_EQ(guide->state, GuideDownloadStateDownloaded);
    reader->doneButton(nullptr, nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(stack().size(), 1) << "the panel stays open under the reader";
}

} // namespace
