/*
 * Tests the topic screen: its title and text, cover picture, grid of guide tiles, page layout,
 * pull-down bounce, the guide panel a tile opens, and the ways back. Each test builds a topic
 * VKOperation, pushes a new OperationViewController over a plain home controller, and reaches
 * subviews by their object names. The guides come from ServedGuides through catalogued,
 * downloaded, record and its server. TearDown empties the shared controllers stack and drops any
 * injected text measurer, so neither carries into the next test.
 */
#include "library/OperationViewController.h"
#include "core/VKOperation.h"
#include "library/DetailActions.h"
#include "library/DetailViewController.h"
#include "library/ServedGuides.h"
#include "library/VKGuideView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/Drag.h"
#include "support/EventLoopWait.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::LineBreakMode;
using platform::ui::NavigationController;
using platform::ui::TextMeasure;
using platform::ui::View;

namespace {

class OperationViewControllerTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override { window.makeKeyAndVisible(); }
    void TearDown() override
    {
        // A panel opened by one test stays on this shared stack; without clearing it, the next
        // panel test's check that the stack holds exactly one entry would fail.
        VKGuideData::sharedInstance().getControllersArray().clear();
        // An empty function puts back the default measuring after the layout test has injected its
        // own.
        TextMeasure::setFunction({});
    }

    static std::shared_ptr<VKOperation>
    topic(const QStringList &ids, const QString &content = QStringLiteral("从巴黎到布拉格，四座适合步行的欧洲老城。"))
    {
        auto operation = std::make_shared<VKOperation>();
        operation->openType = VKOperation::OpenTopicScreen;
        operation->operationTitle = QStringLiteral("欧洲城市漫步");
        operation->operationContent = content;
        operation->operationIds = ids;
        return operation;
    }
    // The topic screen pushed over a home screen, as the newest list opens it.
    OperationViewController *pushed(const QStringList &ids) { return pushed(topic(ids)); }
    // Each call makes a new navigation controller and window root, so every screen starts from a
    // stack of two: the home controller and the topic screen.
    OperationViewController *pushed(const std::shared_ptr<VKOperation> &operation)
    {
        // The plain controller at the bottom is where back returns to, which is why the back tests
        // expect one controller left.
        auto *navigation = new NavigationController(new platform::ui::ViewController);
        window.setRootViewController(navigation);
        auto *screen = new OperationViewController;
        screen->setOperation(operation);
        navigation->pushViewController(screen, false);
        return screen;
    }
    static void tapBack(OperationViewController *screen)
    {
        QTest::mouseClick(screen->view()->findChild<QWidget *>("operationBackButton"), Qt::LeftButton);
    }

    static platform::ui::ScrollView *scrollView(OperationViewController *screen)
    {
        return screen->view()->findChild<platform::ui::ScrollView *>("operationScrollView");
    }
    // A view's frame in the page's coordinates.
    static QRect pageFrame(OperationViewController *screen, const char *name)
    {
        auto *view = screen->view()->findChild<QWidget *>(name);
        QWidget *content = scrollView(screen)->contentView();
        // Mapped into the scroll view's content view, frames do not depend on the scroll offset,
        // and a view above the content gets a negative y, such as the top view's -1000.
        return {view->mapTo(content, QPoint(0, 0)), view->size()};
    }
    // ids(100, 3) gives "100", "101", "102".
    static QStringList ids(int from, int count)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << QString::number(from + i);
        return ids;
    }

    platform::ui::Window window;
};

TEST_F(OperationViewControllerTest, ShowsTheTopicAndOneTileForEachCataloguedGuide)
{
    for (int id : {71, 72, 73, 74, 75})
        catalogued(id);
    downloaded(72);
    // "999" is not catalogued, so only five of the six ids get a tile.
    auto operation = topic({"71", "999", "72", "73", "74", "75"});
    operation->operationBigPic = server.baseUrl() + "/files/topics/2_big.jpg";
    OperationViewController *screen = pushed(operation);

    EXPECT_EQ(screen->view()->findChild<QLabel *>("operationTitleLabel")->text(), QStringLiteral("欧洲城市漫步"));
    EXPECT_EQ(screen->view()->findChild<QLabel *>("operationContentLabel")->text(),
              QStringLiteral("从巴黎到布拉格，四座适合步行的欧洲老城。"));
    const QList<VKGuideView *> tiles = screen->guideViews();
    ASSERT_EQ(tiles.size(), 5) << "the id the catalogue does not hold is skipped";
    const int top = tiles.first()->y();
    // Four tiles per row, 190 points apart from x 35 (35, 225, 415, 605); the fifth wraps to x 35,
    // one row of 230 lower.
    const QList<QPoint> expected = {{35, top}, {225, top}, {415, top}, {605, top}, {35, top + 230}};
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles.at(i)->pos(), expected.at(i)) << i;
    // Only 72 was downloaded, so the second tile alone takes the downloaded state.
    EXPECT_EQ(tiles.at(1)->guide()->state, GuideDownloadStateDownloaded) << "states come from the download list";
    EXPECT_EQ(tiles.at(0)->guide()->state, GuideDownloadStateNone);
    auto *picture = screen->view()->findChild<QLabel *>("operationCoverImage");
    const QImage placeholder = platform::ui::Images::named("default_operation").toImage();
    // The served big picture replaces the placeholder once it has loaded.
    EXPECT_TRUE(testsupport::waitFor([&] { return picture->pixmap().toImage() != placeholder; }));
    testsupport::Screenshots::save(&window, "topics", "topic-screen");
}

// One layout case: text length and tile count in, expected heights and last tile position out.
struct PageRow {
    int textLength; // the injected measurer makes a text one point high per character
    int tiles;
    // The content label's height: the text length capped at 400, so 120 stays 120 and 900 becomes
    // 400.
    int textHeight;
    int tilesHeight; // the page below the top view
    QPoint lastTile;
};

TEST_F(OperationViewControllerTest, PageAndTilesFollowTheTextHeightCutAt400)
{
    QList<double> askedWidths, askedLimits;
    // The measurer returns one point of height per character, so the test sets the text height
    // through the text length and sees whether the screen applies the cap itself.
    TextMeasure::setFunction(
        [&](const QString &text, const QFont &font, double width, LineBreakMode mode, double limit, int) {
            EXPECT_EQ(font.pointSizeF(), platform::ui::Fonts::systemFont(14).pointSizeF());
            EXPECT_EQ(mode, LineBreakMode::ByWordWrapping);
            askedWidths << width;
            askedLimits << limit;
            // Taller than the limit: the screen cuts it itself.
            return QSizeF(width, text.size());
        });
    for (int id = 100; id < 109; ++id)
        catalogued(id);
    // With h = 120 and 9 tiles there are three rows: the tiles take 262 + 2 × 230 = 722 below the
    // line, and the last tile sits at (35, 120 + 590 + 460) = (35, 120 + 1050). Five or eight
    // tiles make two rows (492); none makes 0.
    const PageRow rows[] = {
        {120, 0, 120, 0, {}},
        {120, 5, 120, 492, {35, 120 + 820}},
        {120, 8, 120, 492, {605, 120 + 820}},
        {120, 9, 120, 722, {35, 120 + 1050}},
        {900, 0, 400, 0, {}},
        {900, 9, 400, 722, {35, 400 + 1050}},
    };
    for (const PageRow &row : rows) {
        SCOPED_TRACE(testing::Message() << row.tiles << " tiles, text of " << row.textLength);
        OperationViewController *screen = pushed(topic(ids(100, row.tiles), QString(row.textLength, u'字')));
        const int h = row.textHeight;
        // The separator ends at h + 570, and the tiles' height follows it.
        EXPECT_EQ(scrollView(screen)->contentSize(), QSizeF(768, h + 570 + row.tilesHeight));
        // The top view starts 1000 points above the content and reaches down to the separator, so
        // a pull-down shows its background and not a blank.
        EXPECT_EQ(pageFrame(screen, "operationTopView"), QRect(0, -1000, 768, h + 1570));
        EXPECT_EQ(pageFrame(screen, "operationCoverImage"), QRect(30, 30, 708, 472));
        EXPECT_EQ(pageFrame(screen, "operationTitleLabel"), QRect(30, 515, 708, 15));
        EXPECT_EQ(pageFrame(screen, "operationContentLabel"), QRect(30, 545, 708, h));
        EXPECT_EQ(pageFrame(screen, "operationLine"), QRect(0, h + 568, 768, 2));
        const QList<VKGuideView *> tiles = screen->guideViews();
        ASSERT_EQ(tiles.size(), row.tiles);
        if (!tiles.isEmpty()) {
            EXPECT_EQ(tiles.first()->geometry(), QRect(35, h + 590, 130, 195));
            EXPECT_EQ(tiles.last()->pos(), row.lastTile);
        }
    }
    // One measurement per screen, each at the label's width of 708 and with the limit of 400.
    EXPECT_EQ(askedWidths, QList<double>(std::size(rows), 708));
    EXPECT_EQ(askedLimits, QList<double>(std::size(rows), 400));
}

TEST_F(OperationViewControllerTest, APullDownShowsTheTopViewAboveThePage)
{
    for (int id = 100; id < 109; ++id)
        catalogued(id);
    OperationViewController *screen = pushed(ids(100, 9));
    platform::ui::ScrollView *page = scrollView(screen);
    const QColor topViewColour = platform::ui::Images::named("bg_operation_top").toImage().pixelColor(20, 20);
    QList<QColor> gapColours; // down the middle of the gap above the content, every 10 points
    // The callback runs while the drag is still held, so the page is sampled in its bounced state.
    testsupport::drag(page, {384, 300}, {0, 300}, [&] {
        ASSERT_LT(page->contentOffset().y(), -100) << "the page bounces";
        const QImage shown = window.grab().toImage();
        // The gap runs from the scroll view's top edge down by the negative content offset,
        // sampled every 10 points down the middle column.
        for (int y = page->y(); y < page->y() - page->contentOffset().y(); y += 10)
            gapColours << shown.pixelColor(384, y);
        testsupport::Screenshots::save(&window, "topics", "topic-pulled-down");
    });
    // Every sample in the gap must match the top view's background colour.
    EXPECT_EQ(gapColours, QList<QColor>(gapColours.size(), topViewColour));
    EXPECT_EQ(page->contentOffset(), QPointF(0, 0)) << "it springs back";
}

TEST_F(OperationViewControllerTest, TheBigPictureShowsThePlaceholderUntilItArrives)
{
    auto operation = topic({});
    operation->operationBigPic = server.baseUrl() + "/files/topics/2_big.jpg";
    OperationViewController *screen = pushed(operation);
    auto *picture = screen->view()->findChild<QLabel *>("operationCoverImage");
    const QImage placeholder = platform::ui::Images::named("default_operation").toImage();
    // The placeholder shows at once, before the download has finished.
    EXPECT_EQ(picture->pixmap().toImage(), placeholder);
    ASSERT_TRUE(testsupport::waitFor([&] { return picture->pixmap().toImage() != placeholder; }));
    EXPECT_FALSE(picture->pixmap().isNull());
}

TEST_F(OperationViewControllerTest, TileOpensThePanelWhoseDownloadTheTopicRebinds)
{
    const auto guide = catalogued(76);
    const auto other = record(77);
    OperationViewController *screen = pushed({"76"});
    VKGuideView *tile = screen->guideViews().first();

    // Opening a tile puts a navigation controller with the panel on the shared stack and adds a
    // backdrop to the window.
    screen->guideViewDidTouched(tile);
    auto &stack = VKGuideData::sharedInstance().getControllersArray();
    ASSERT_EQ(stack.size(), 1);
    auto *panel = qobject_cast<DetailViewController *>(
        qobject_cast<NavigationController *>(stack.last().get())->topViewController());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->guide(), guide);
    EXPECT_EQ(panel->delegate(), screen);
    EXPECT_NE(View::viewWithTag(&window, DetailViewController::kBackdropTag), nullptr);
    // record(76) is a separate object with the same id, so a match here comes from the id and not
    // from the object.
    EXPECT_TRUE(screen->canFindGuide(record(76))) << "found by id";
    EXPECT_FALSE(screen->canFindGuide(other));
    EXPECT_FALSE(screen->implementsDetailViewControllerDidUpdate());

    // The download button leaves the tile bound to the waiting guide the download list holds, and
    // the panel ends on the same guide as the tile.
    panel->actions()->clickDownloadButton();
    EXPECT_EQ(tile->guide()->state, GuideDownloadStateWaiting) << "the tile is bound again to the waiting guide";
    EXPECT_EQ(VKDownloadData::sharedInstance().getGuideWithName(guide->guideName), guide);
    EXPECT_TRUE(testsupport::waitFor([&] { return !server.requestsTo("/files/guides/1.zip").empty(); }))
        << "the tile's download reaches the server";
    EXPECT_EQ(panel->guide(), tile->guide());
}

TEST_F(OperationViewControllerTest, BackPopsWithoutPushFlag)
{
    // Without the push flag, back pops the screen and leaves only the home controller.
    OperationViewController *screen = pushed(QStringList());
    auto *navigation = screen->navigationController();
    tapBack(screen);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(OperationViewControllerTest, EscapeGoesBackAsTheBackButtonDoes)
{
    OperationViewController *screen = pushed(QStringList());
    auto *navigation = screen->navigationController();
    window.show();
    // Escape must pop exactly as the back button does.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(OperationViewControllerTest, BackWithPushFlagRemovesTheOverlayAndItsNavigationController)
{
    QWidget *dim = new QWidget;
    window.addSubview(dim);
    auto *screen = new OperationViewController;
    screen->setOperation(topic({}));
    // With the push flag and a back view, back removes the dim overlay from the window rather than
    // popping.
    screen->setPushFlag(true);
    screen->setBackView(dim);
    QPointer<NavigationController> navigation = new NavigationController(screen);
    View::addSubview(dim, navigation->view());
    const QPointer<QWidget> overlay = dim;

    tapBack(screen);
    // The QPointer turns null if the overlay is already gone, so the check never touches a deleted
    // widget.
    EXPECT_EQ(overlay ? overlay->parentWidget() : nullptr, nullptr);
    // Sending the pending deferred deletions runs any deleteLater calls, after which both pointers
    // must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(navigation.isNull());
    EXPECT_TRUE(overlay.isNull());
}

} // namespace
