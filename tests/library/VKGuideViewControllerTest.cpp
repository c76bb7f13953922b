/*
 * Tests the guide-list screens built on VKGuideViewController (category, search and downloaded
 * lists) inside a window whose root is a plain home view controller. screen<>() creates a list as
 * a child of home and adds its view there. ServedGuides fills the catalogue or the download list,
 * and tile() finds a tile by its position in the three-per-row grid. Tests tap through
 * gridViewDidShowGuideDetailView or real clicks and then read the result: the detail panel by its
 * tags, the reader presented on home, alerts and toasts by object name or tag, files in the book
 * folder, and reader-state archives. The last tests compare the window's painted backing store
 * with a fresh grab to catch grid rows painted over the detail panel.
 */
#include "library/VKGuideViewController.h"
#include "core/DownloadManageQueue.h"
#include "core/Toast.h"
#include "core/VKGuideCategory.h"
#include "library/DetailTabBar.h"
#include "library/DetailViewController.h"
#include "library/GridView.h"
#include "library/GridViewCell.h"
#include "library/ServedGuides.h"
#include "library/VKCategoryGuideViewController.h"
#include "library/VKGuideView.h"
#include "library/VKSearchViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderViewController.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::UserDefaults;
using platform::ui::IndexPath;
using platform::ui::View;

namespace {

// The downloaded list as far as the base serves it.
class DownloadedList : public VKGuideViewController {
public:
    DownloadedList() { downloadFlag_ = true; }
    // Reloading puts the grid into download and delete mode and then calls downGuideData. Tests
    // use this subclass wherever the tiles must show the download list.
    void reloadGuideData() override
    {
        gridView()->setDownloadMode(true);
        gridView()->setDeleteMode(true);
        gridView()->downGuideData();
    }
};

// A category list that remembers which guides opened the detail panel.
class RememberingList : public VKCategoryGuideViewController {
public:
    // Holds the guides passed to rememberWhichGuide, in call order.
    VKGuideList remembered;

protected:
    void rememberWhichGuide(const std::shared_ptr<VKGuide> &guide) override { remembered << guide; }
};

class VKGuideViewControllerTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override
    {
        UserDefaults::standard().reload();
        UserDefaults::standard().setObject(QStringLiteral("hideAnnotation"), QStringLiteral("YES"));
        // Each test starts from the catalogue as cached in its fresh home.
        VKGuideData::sharedInstance().loadDataFromCatche();
        window.setRootViewController(home);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        for (const auto &guide : VKDownloadData::sharedInstance().getDownloadGuideList())
            DownloadManageQueue::defaultManage().cancelRequest(DownloadManageQueue::requestForGuide(*guide));
        // Opening a detail panel adds one entry to this array (see 705), so it is emptied between
        // tests.
        VKGuideData::sharedInstance().removeAllControllersArray();
        platform::net::Reachability::setOverride(std::nullopt);
    }

    template <class Screen>
    Screen *screen()
    {
        auto *list = new Screen;
        // Parent and home are set before the view is added, so the list is already tied to home
        // when it first appears.
        list->setParent(home);
        list->setHomeViewController(home);
        View::addSubview(home->view(), list->view());
        list->view()->show();
        return list;
    }
    static VKGuideView *tile(VKGuideViewController *list, int position)
    {
        // Rows hold three tiles: position 4 is row 4 / 3 = 1, column 4 % 3 = 1. The result is null
        // when that row has no cell.
        auto *row = static_cast<GridViewCell *>(list->gridView()->cellForRowAtIndexPath(IndexPath{0, position / 3}));
        return row ? row->tileAt(position % 3) : nullptr;
    }
    ReaderViewController *reader() const
    {
        return qobject_cast<ReaderViewController *>(home->presentedViewController());
    }
    QWidget *alert() { return window.findChild<QWidget *>(QStringLiteral("alertView")); }
    void answerAlert(int index)
    {
        window.findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(index))->click();
        // qWait(0) runs the events queued by the click before the test reads what it caused.
        QTest::qWait(0);
    }
    static QString toastText(QWidget *host)
    {
        // Returns the first label's text inside the view tagged as toast, or an empty string when
        // there is no toast.
        QWidget *toast = View::viewWithTag(host, Toast::kToastTag);
        auto *label = toast ? toast->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }
    // A catalogue guide of that category.
    std::shared_ptr<VKGuide> catalogued(int id, int categoryId)
    {
        // Declaring this overload hides ServedGuides::catalogued, so the using-declaration after
        // it brings the one-argument form back.
        auto guide = ServedGuides::catalogued(id);
        guide->guideCategoryId = categoryId;
        return guide;
    }
    using ServedGuides::catalogued;
    static std::shared_ptr<VKGuideCategory> category(int id)
    {
        auto category = std::make_shared<VKGuideCategory>();
        category->categoryId = id;
        return category;
    }
    // A downloaded guide whose catalogue copy is newer, with a log.
    std::shared_ptr<VKGuide> updatable(int id)
    {
        // The downloaded record keeps time 1000, while the catalogue copy gets 2000 and the log
        // text the update alert shows.
        auto listed = downloaded(id);
        auto newer = catalogued(id);
        newer->guideUpdateTime = 2000;
        newer->guideUpdateLog = QStringLiteral("新增了地图");
        return listed;
    }

    platform::ui::Window window;
    platform::ui::ViewController *home = new platform::ui::ViewController;
};

TEST_F(VKGuideViewControllerTest, TheScreenLaysItsGridWhereTheHomeScreenHostsLists)
{
    auto *list = screen<VKCategoryGuideViewController>();
    // The list takes the 598 by 960 area at (170, 44); three 185-wide tiles use 555 of its 598
    // points.
    EXPECT_EQ(list->view()->geometry(), QRect(170, 44, 598, 960));
    ASSERT_NE(list->gridView(), nullptr);
    EXPECT_EQ(list->gridView()->geometry(), QRect(0, 0, 598, 960));
    EXPECT_EQ(list->gridView()->itemCountPerRow(), 3);
    EXPECT_EQ(list->gridView()->itemWidth(), 185);
    EXPECT_EQ(list->gridView()->itemHeight(), 237);
    EXPECT_EQ(list->gridView()->gridViewDelegate(), list);
}

TEST_F(VKGuideViewControllerTest, ATappedTileOpensTheDetailPanel)
{
    auto *list = screen<RememberingList>();
    auto guide = catalogued(1, 4);
    list->showWithGuideCategory(category(4));
    // Tile 0 is guide 1, the only guide of category 4, so the panel opens for it and it is
    // remembered once.
    list->gridViewDidShowGuideDetailView(tile(list, 0));

    EXPECT_EQ(list->guide(), guide);
    EXPECT_EQ(list->remembered, VKGuideList{guide});
    EXPECT_NE(View::viewWithTag(&window, DetailViewController::kBackdropTag), nullptr);
    QWidget *panel = View::viewWithTag(&window, DetailViewController::kPanelTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 768, 1024));
    EXPECT_EQ(VKGuideData::sharedInstance().getControllersArray().size(), 1);
    // record() makes new objects, so canFindGuide matches by something other than pointer
    // identity: id 1 is found, id 2 is not.
    EXPECT_TRUE(list->canFindGuide(record(1)));
    EXPECT_FALSE(list->canFindGuide(record(2)));
    EXPECT_EQ(reader(), nullptr);
}

TEST_F(VKGuideViewControllerTest, ADownloadedGuideOpensAtOnceTheFirstTimeUnpackedAfterwardsAsItIs)
{
    auto *list = screen<DownloadedList>();
    downloaded(1);
    catalogued(1);
    // The first open unpacks the archive: the zip goes, 1/pdf/1.pdf appears, and the reader opens
    // without a detail panel.
    list->reloadGuideData();
    list->gridViewDidShowGuideDetailView(tile(list, 0));
    ASSERT_NE(reader(), nullptr);
    EXPECT_EQ(View::viewWithTag(&window, DetailViewController::kBackdropTag), nullptr);
    EXPECT_FALSE(QFile::exists(book("1.zip")));
    EXPECT_TRUE(QFile::exists(book("1/pdf/1.pdf")));
    EXPECT_EQ(reader()->document()->guideName(), QStringLiteral("途笺 1"));
    // The time is kept so the second open can show it reused the unpacked PDF instead of unpacking
    // again.
    const QDateTime unpacked = QFileInfo(book("1/pdf/1.pdf")).lastModified();

    // The home screen dismisses the reader and the list shows the states again.
    VKDownloadData::sharedInstance().getDownloadGuideList()[0]->deleteMode = true;
    list->dismissReaderViewController(reader());
    EXPECT_EQ(home->presentedViewController(), nullptr);
    // Dismissing the reader clears the delete flag set on the list's record.
    EXPECT_FALSE(list->gridView()->guideArray()[0]->deleteMode);

    list->gridViewDidShowGuideDetailView(tile(list, 0));
    ASSERT_NE(reader(), nullptr);
    EXPECT_EQ(QFileInfo(book("1/pdf/1.pdf")).lastModified(), unpacked);
}

TEST_F(VKGuideViewControllerTest, ADamagedArchiveSaysSoAndOpensOnceItIsWhole)
{
    auto *list = screen<DownloadedList>();
    downloaded(1);
    testsupport::writeFile(book("1.zip"), "not an archive");
    list->reloadGuideData();
    // A damaged archive gives a toast and no reader, and the file stays. Once the sample archive
    // replaces it, the same tile opens.
    list->gridViewDidShowGuideDetailView(tile(list, 0));
    EXPECT_EQ(reader(), nullptr);
    EXPECT_EQ(toastText(list->view()), QStringLiteral("文件已经损坏，需要重新下载。"));
    EXPECT_TRUE(QFile::exists(book("1.zip")));

    testsupport::writeFile(book("1.zip"), sampleArchive());
    list->gridViewDidShowGuideDetailView(tile(list, 0));
    EXPECT_NE(reader(), nullptr);
    EXPECT_TRUE(QFile::exists(book("1/pdf/1.pdf")));
}

TEST_F(VKGuideViewControllerTest, ANewerEditionIsOfferedFirst)
{
    auto *list = screen<DownloadedList>();
    auto listed = updatable(1);
    list->reloadGuideData();
    // An updatable guide brings up the update alert first; its labels hold the title and the
    // catalogue copy's log.
    list->gridViewDidShowGuideDetailView(tile(list, 0));
    ASSERT_NE(alert(), nullptr);
    const auto labels = alert()->findChildren<QLabel *>();
    QStringList texts;
    for (QLabel *label : labels)
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("途笺更新")));
    EXPECT_TRUE(texts.contains(QStringLiteral("新增了地图")));
    EXPECT_EQ(window.findChild<QPushButton *>("alertButton0")->text(), QStringLiteral("下次再说"));
    EXPECT_EQ(window.findChild<QPushButton *>("alertButton1")->text(), QStringLiteral("立即更新"));

    // Button 0 declines, so the downloaded edition is read and its unpacked PDF stays.
    answerAlert(0);
    ASSERT_NE(reader(), nullptr) << "the downloaded edition is read";
    home->dismissViewController(false);
    EXPECT_TRUE(QFile::exists(book("1/pdf/1.pdf")));

    // Offline the update only says so.
    list->gridViewDidShowGuideDetailView(tile(list, 0));
    platform::net::Reachability::setOverride(platform::net::NetworkStatus::NotReachable);
    // Offline, choosing the update only shows the toast; the list, the record and the PDF stay
    // unchanged.
    answerAlert(1);
    EXPECT_EQ(toastText(&window), QStringLiteral("貌似网络有点不好，检查一下吧..."));
    EXPECT_EQ(VKDownloadData::sharedInstance().getDownloadGuideList(), VKGuideList{listed});
    EXPECT_TRUE(QFile::exists(book("1/pdf/1.pdf")));
    platform::net::Reachability::setOverride(std::nullopt);

    list->gridViewDidShowGuideDetailView(tile(list, 0));
    // Online, the update removes the guide's folder and reader state and replaces the list's
    // record with the catalogue's. The grid shows that waiting record, and its tile holds a
    // request.
    answerAlert(1);
    EXPECT_EQ(reader(), nullptr);
    EXPECT_FALSE(QFile::exists(book("1")));
    EXPECT_FALSE(QFile::exists(ReaderDocument::archiveFilePath("1.pdf")));
    const auto &records = VKDownloadData::sharedInstance().getDownloadGuideList();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], VKGuideData::sharedInstance().getGuideById(1));
    EXPECT_EQ(list->gridView()->guideArray(), records) << "the grid shows the waiting guide";
    EXPECT_NE(tile(list, 0)->request(), nullptr) << "its tile starts the download";
}

TEST_F(VKGuideViewControllerTest, AnUpdateWithoutCatalogueRecordChangesNothing)
{
    auto *list = screen<DownloadedList>();
    auto listed = updatable(1);
    list->reloadGuideData();
    list->gridViewDidShowGuideDetailView(tile(list, 0));
    // The alert opened while the newer copy existed; choosing update after it is gone must leave
    // the list, the state and 1.zip alone.
    VKGuideData::sharedInstance().loadDataFromCatche(); // the newer copy is gone
    answerAlert(1);
    EXPECT_EQ(VKDownloadData::sharedInstance().getDownloadGuideList(), VKGuideList{listed});
    EXPECT_EQ(listed->state, GuideDownloadStateDownloaded);
    EXPECT_TRUE(QFile::exists(book("1.zip")));
}

TEST_F(VKGuideViewControllerTest, TheRowOfAGuideIsRedrawnOrElseTheFirst)
{
    auto *list = screen<VKSearchViewController>();
    for (int id = 1; id <= 4; ++id)
        catalogued(id);
    list->searchText(QStringLiteral("途笺"));
    const VKGuideList shown = list->gridView()->guideArray();
    ASSERT_EQ(shown.size(), 4);
    // Both downloaded behind the list's back: only a redrawn row copies the state.
    for (const auto &guide : {shown[0], shown[3]}) {
        auto copy = guide->copy();
        copy->state = GuideDownloadStateDownloaded;
        VKDownloadData::sharedInstance().addDownloadGuide(copy);
    }
    // Guide 99 is not shown, so only the first row is redrawn. shown[0] sits in row 0 and becomes
    // downloaded, while shown[3] in row 1 stays None until the download click redraws its own row.
    list->reloadGuideWithGuide(record(99));
    EXPECT_EQ(shown[0]->state, GuideDownloadStateDownloaded);
    EXPECT_EQ(shown[3]->state, GuideDownloadStateNone);
    list->detailViewControllerDidClickDownloadButton(shown[3]);
    EXPECT_EQ(shown[3]->state, GuideDownloadStateDownloaded);
}

TEST_F(VKGuideViewControllerTest, CategoryAndSearchScreensReloadWhatTheyShowWithoutHeader)
{
    auto *list = screen<VKCategoryGuideViewController>();
    auto guide = catalogued(1, 3);
    list->showWithGuideCategory(category(3));
    EXPECT_EQ(list->gridView()->guideArray(), VKGuideList{guide});
    QWidget header;
    header.resize(598, 50);
    list->gridView()->setTableHeaderView(&header);
    catalogued(2, 3);
    // Reloading drops the header and picks up guide 2, added after the category was shown.
    list->reloadGuideData();
    EXPECT_EQ(list->gridView()->tableHeaderView(), nullptr);
    EXPECT_EQ(list->gridView()->guideArray().size(), 2);
    testsupport::Screenshots::save(list->view(), "library", "category-screen");

    auto *search = screen<VKSearchViewController>();
    search->searchText(std::nullopt);
    testsupport::Screenshots::save(search->view(), "library", "search-prompt");
    // The key stays in effect: guide 20 is added after the search, and the reload at 850 gives 2
    // guides, since the names for 2 and 20 both hold the key.
    search->searchText(QStringLiteral("途笺 2"));
    catalogued(20);
    search->gridView()->setTableHeaderView(&header);
    search->reloadGuideData();
    EXPECT_EQ(search->gridView()->tableHeaderView(), nullptr);
    EXPECT_EQ(search->gridView()->guideArray().size(), 2) << "the same key, asked again";
    testsupport::Screenshots::save(search->view(), "library", "search-results");
    search->searchText(QStringLiteral("atlantis"));
    testsupport::Screenshots::save(search->view(), "library", "search-no-results");
}

// The window as painted (its backing store) against the window drawn afresh, at
// points every 16 points over rect: the points whose colours differ clearly
// (edges of text and scaled pictures may differ a little between the two).
QList<QPoint> unlikePaintedPoints(platform::ui::Window &window, const QRect &rect)
{
    // Several passes also deliver events posted while earlier ones were being handled.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();
    // grabWindow reads what the screen shows from the backing store, while grab renders the
    // widgets afresh; the two differ where a stale paint is left.
    const QImage painted = window.screen()->grabWindow(window.winId()).toImage();
    const QImage drawn = window.grab().toImage();
    // The distance sums the channel differences (0 to 765); above 96, for example a difference of
    // 33 in each channel, the points count as unlike.
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    QList<QPoint> unlike;
    // Sampling every 16 points over the 598 by 960 grid checks 38 × 60 = 2280 points.
    for (int y = rect.top(); y <= rect.bottom(); y += 16)
        for (int x = rect.left(); x <= rect.right(); x += 16)
            if (distance(painted.pixel(x, y), drawn.pixel(x, y)) > 96)
                unlike << QPoint(x, y);
    return unlike;
}

// Shown again as the home screen shows a list, its grid's reload lays its
// pooled rows each on another row, in an area already due for repaint; the
// rows must still paint under a detail panel laid over them afterwards.
TEST_F(VKGuideViewControllerTest, ADownloadFromTheDetailPanelPaintsNoGridRowOverThePanel)
{
    auto *list = screen<VKCategoryGuideViewController>();
    // Ids the server's catalogue does not hold, so that its answers leave them as they are.
    for (int id = 201; id <= 206; ++id)
        catalogued(id, 7);
    list->showWithGuideCategory(category(7));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Its result is not used: the call delivers pending events and settles the first painting
    // before the list is shown again.
    unlikePaintedPoints(window, window.rect());
    View::removeFromSuperview(list->view());
    // Removing and re-adding the view, then showing the category again, repeats the home screen's
    // second show, whose reload places pooled rows on other rows.
    View::addSubview(home->view(), list->view());
    list->showWithGuideCategory(category(7));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    ASSERT_EQ(list->gridView()->guideArray().size(), 6);
    const QRect grid(list->gridView()->mapTo(&window, QPoint()), list->gridView()->size());
    ASSERT_TRUE(unlikePaintedPoints(window, grid).isEmpty()) << "the list as shown again";

    // The stalled archive keeps the queued download from finishing while painting is compared.
    server.setFault(QStringLiteral("/files/guides/1.zip"), testsupport::Fault::Stall);
    // Tile 4 is row 1, column 1, in the middle of the grid.
    QTest::mouseClick(tile(list, 4)->coverImageView(), Qt::LeftButton, {}, {40, 60});
    auto *navigation = qobject_cast<platform::ui::NavigationController *>(
        VKGuideData::sharedInstance().getControllersArray().value(0).get());
    auto *panel = qobject_cast<DetailViewController *>(navigation ? navigation->topViewController() : nullptr);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(unlikePaintedPoints(window, grid).isEmpty()) << "the panel as it opened";
    // The tap is emitted directly on the panel's download button.
    emit panel->tabBar()->downloadButton()->tapped();
    ASSERT_EQ(list->gridView()->guideArray().at(4)->state, GuideDownloadStateWaiting) << "the download was queued";

    // The panel's own views lie at the grid's points, and they are what is painted there.
    QWidget *panelView = View::viewWithTag(&window, DetailViewController::kPanelTag);
    // Three points inset 40 by 60 inside the grid must hit the panel's own views, so whatever is
    // painted there belongs to the panel.
    for (const QPoint point : {grid.topLeft() + QPoint(40, 60), grid.center(), grid.bottomRight() - QPoint(40, 60)}) {
        QWidget *shown = window.childAt(point);
        EXPECT_TRUE(shown == panelView || panelView->isAncestorOf(shown)) << point.x() << "," << point.y();
    }
    const QList<QPoint> unlike = unlikePaintedPoints(window, grid);
    EXPECT_TRUE(unlike.isEmpty()) << unlike.size() << " points, the first at " << unlike.value(0).x() << ","
                                  << unlike.value(0).y();
    testsupport::Screenshots::save(window.screen()->grabWindow(window.winId()).toImage(), "library",
                                   "detail-download-over-grid");
    server.setFault(QStringLiteral("/files/guides/1.zip"), testsupport::Fault::None);
}

TEST_F(VKGuideViewControllerTest, DownloadedListInDeleteModePicture)
{
    auto *list = screen<DownloadedList>();
    for (int id = 1; id <= 5; ++id)
        downloaded(id);
    list->reloadGuideData();
    // A long press on the first tile, through its cell, puts all five guides into delete mode,
    // including index 4 on the second row.
    static_cast<GridViewCell *>(list->gridView()->cellForRowAtIndexPath(IndexPath{0, 0}))
        ->guideViewDidLongPressed(tile(list, 0));
    EXPECT_TRUE(list->gridView()->guideArray()[4]->deleteMode);
    testsupport::Screenshots::save(&window, "library", "downloaded-delete-mode");
    // Removing hideAnnotation before reloading lets the coach mark show for the second picture.
    UserDefaults::standard().remove(QStringLiteral("hideAnnotation"));
    list->reloadGuideData();
    testsupport::Screenshots::save(&window, "library", "downloaded-coach-mark");
}

} // namespace
