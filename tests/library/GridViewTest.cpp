/*
 * Tests the three-column guide grid in a real window, with the local server and the record and
 * downloaded helpers inherited from ServedGuides. Each test seeds the shared catalogue
 * (VKGuideData) or the shared download list (VKDownloadData). It then drives the grid through
 * searchText, downGuideData, updateWithCategory or showNewestData, and checks rows, tile frames
 * and tags, empty-state views, alerts, the coach mark and the activity box. SetUp reloads both
 * stores before building the grid. TearDown cancels the queued request of every listed download,
 * because the download queue is shared by all tests. The last test builds a grid on its own stores
 * and checks that it ignores the shared ones.
 */
#include "library/GridView.h"
#include "core/DownloadManageQueue.h"
#include "core/Toast.h"
#include "core/VKGuideCategory.h"
#include "library/GridViewCell.h"
#include "library/ServedGuides.h"
#include "library/VKGuideView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/Drag.h"
#include "support/HangDeadline.h"
#include "support/NetworkIdle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::UserDefaults;
using platform::ui::IndexPath;
using platform::ui::View;
using testsupport::Fault;

namespace {

// A guide as the open API gives it.
QJsonObject guideJson(int id, int categoryId = 1)
{
    // Every field is derived from id, so guides built from different ids never collide; for
    // example, id 7 gives name g7, update_time 5007 and pad file z/7.
    return {{"id", id},
            {"name", QStringLiteral("g%1").arg(id)},
            {"category_id", categoryId},
            {"update_time", 5000 + id},
            {"pad_guide", QJsonObject{{"file", QStringLiteral("z/%1").arg(id)}}}};
}

QByteArray answerOf(const QJsonArray &guides)
{
    // The envelope the grid's requests expect: status 1 plus the guides under data, written
    // compactly as the body the local server returns.
    return QJsonDocument(QJsonObject{{"status", 1}, {"data", guides}}).toJson(QJsonDocument::Compact);
}

// Fixture combining gtest with ServedGuides, so each test has the served answers, fault switches
// and record helpers beside the window, root controller and grid built in SetUp.
class GridViewTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override
    {
        // Both stores are reloaded before the grid is created, so the grid is built over what they
        // hold after the reload.
        UserDefaults::standard().reload();
        VKGuideData::sharedInstance().loadDataFromCatche();
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        grid = new GridView(root->view());
        // At 598 wide the three 185-point tiles fit after a 20-point inset (20 + 3 × 185 = 575),
        // and the 960 height leaves about four 237-point rows in sight.
        grid->setGeometry(170, 44, 598, 960);
        grid->show();
    }
    void TearDown() override
    {
        // The queue outlives the test: nothing of this test stays listed in it.
        for (const auto &guide : VKDownloadData::sharedInstance().getDownloadGuideList())
            DownloadManageQueue::defaultManage().cancelRequest(DownloadManageQueue::requestForGuide(*guide));
    }

    // Guides named "<name> <i>" in category 1, ids from firstId on, in the catalogue.
    VKGuideList catalogue(int count, const QString &name, int firstId = 1)
    {
        VKGuideList guides;
        // Ids run from firstId to firstId + count - 1; for example, catalogue(3, "paris") names
        // them "paris 1" to "paris 3".
        for (int id = firstId; id < firstId + count; ++id) {
            auto guide = record(id);
            guide->guideName = QStringLiteral("%1 %2").arg(name).arg(id);
            guide->guideCategoryId = 1;
            guides << guide;
        }
        // The returned list holds the same records that were pushed into the shared catalogue, so
        // tests can compare the grid's entries with them by identity.
        VKGuideData::sharedInstance().refreshDataWithArray(guides);
        return guides;
    }
    // The download list of guides 1 to count, where a long press starts delete mode; no coach mark.
    void showDownloadsInDeleteMode(int count)
    {
        // Set before downGuideData draws the list, which is when the coach mark is decided, so no
        // overlay covers the tiles the test presses.
        UserDefaults::standard().setObject(QStringLiteral("hideAnnotation"), QStringLiteral("YES"));
        for (int id = 1; id <= count; ++id)
            downloaded(id);
        // Both modes are set before the list is filled, so the cells are built already in download
        // and delete mode.
        grid->setDownloadMode(true);
        grid->setDeleteMode(true);
        grid->downGuideData();
    }
    GridViewCell *row(int index) const
    {
        // Section 0 only; the cast relies on the grid making only GridViewCell rows.
        return static_cast<GridViewCell *>(grid->cellForRowAtIndexPath(IndexPath{0, index}));
    }
    static int shownTiles(GridViewCell *cell)
    {
        int shown = 0;
        // Tiles that are absent or hidden count zero, so a last row with one guide gives 1
        // although the cell keeps three tile slots.
        for (int i = 0; i < 3; ++i)
            shown += cell->tileAt(i) && cell->tileAt(i)->isVisibleTo(cell);
        return shown;
    }
    QString emptyText() const
    {
        auto *label = qobject_cast<QLabel *>(View::viewWithTag(grid, GridView::kEmptyLabelTag));
        // With no label this yields a null string, so isEmpty checks hold both when the label is
        // absent and when it is blank.
        return label ? label->text() : QString();
    }
    // Searched over the whole window, because the activity box is not a child of the grid.
    QWidget *activityBox() { return View::viewWithTag(&window, Toast::kActivityTag); }
    QList<QWidget *> alerts() { return window.findChildren<QWidget *>(QStringLiteral("alertView")); }
    void dismissAlerts()
    {
        // Presses the first button of every open alert; qWait(0) then runs pending events, so the
        // closed alerts are gone before alerts() is queried again.
        for (QPushButton *button : window.findChildren<QPushButton *>(QStringLiteral("alertButton0")))
            button->click();
        QTest::qWait(0);
    }

    platform::ui::Window window;
    platform::ui::ViewController *root = new platform::ui::ViewController;
    GridView *grid = nullptr;
};

TEST_F(GridViewTest, RowsHoldThreeTilesEachAtTheirColumns)
{
    const struct {
        int guides;
        QList<int> tilesPerRow;
    } cases[] = {{0, {}}, {1, {1}}, {3, {3}}, {7, {3, 3, 1}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.guides);
        const QString name = QStringLiteral("set%1").arg(c.guides);
        // The id base keeps the cases apart (the 7-guide case uses ids 701 to 707), and the
        // per-case name makes the search match only that case's guides.
        catalogue(c.guides, name, 100 * c.guides + 1);
        grid->searchText(name);
        ASSERT_EQ(grid->numberOfRowsInSection(0), c.tilesPerRow.size());
        for (int r = 0; r < c.tilesPerRow.size(); ++r) {
            GridViewCell *cell = row(r);
            ASSERT_NE(cell, nullptr);
            // Row r sits at y 237·r across the full grid width; for example, the third row (r = 2)
            // starts at y 474.
            EXPECT_EQ(cell->geometry(), QRect(0, 237 * r, 598, 237));
            EXPECT_EQ(shownTiles(cell), c.tilesPerRow[r]);
            for (int i = 0; i < c.tilesPerRow[r]; ++i) {
                // Tile i starts at x 20 + 185·i, so the three columns start at 20, 205 and 390.
                EXPECT_EQ(cell->tileAt(i)->geometry(), QRect(20 + 185 * i, 0, 185, 237));
                EXPECT_EQ(View::tag(cell->tileAt(i)), 91111 + i);
                // Tiles read guideArray row by row: tile i of row r shows entry 3r + i, so row 2
                // tile 0 shows the seventh guide.
                EXPECT_EQ(cell->tileAt(i)->guide(), grid->guideArray()[3 * r + i]);
            }
        }
    }
}

TEST_F(GridViewTest, ARedrawnRowKeepsItsTilesShowsNewStatesAndHidesSpareTiles)
{
    const VKGuideList guides = catalogue(3, QStringLiteral("paris"));
    grid->searchText(QStringLiteral("paris"));
    GridViewCell *cell = row(0);
    VKGuideView *first = cell->tileAt(0);
    EXPECT_EQ(first->guide()->state, GuideDownloadStateNone);

    // Downloaded behind the grid's back: the row shows it once it is drawn again.
    auto downloaded = guides[0]->copy();
    downloaded->state = GuideDownloadStateDownloaded;
    VKDownloadData::sharedInstance().addDownloadGuide(downloaded);
    grid->reloadRowsAtIndexPaths({{0, 0}});
    // The reload reuses the same cell and tile objects, and the state lands on the catalogue
    // record itself rather than on the copy.
    EXPECT_EQ(row(0), cell);
    EXPECT_EQ(cell->tileAt(0), first);
    EXPECT_EQ(first->guide(), guides[0]) << "the catalogue's own record";
    EXPECT_EQ(guides[0]->state, GuideDownloadStateDownloaded);

    // "paris 1" matches only the first guide, so the same row is reused with its two spare tiles
    // hidden.
    grid->searchText(QStringLiteral("paris 1"));
    EXPECT_EQ(row(0), cell);
    EXPECT_EQ(cell->tileAt(0), first);
    EXPECT_EQ(shownTiles(cell), 1);
}

TEST_F(GridViewTest, FiveThousandGuidesKeepOnlyTheRowsInSightAlive)
{
    catalogue(5000, QStringLiteral("city"));
    grid->searchText(QStringLiteral("city"));
    // 5000 guides at three per row need ceil(5000 / 3) = 1667 rows.
    ASSERT_EQ(grid->numberOfRowsInSection(0), 1667);
    int most = 0;
    // Each step jumps 37 rows (237 × 37 = 8769 points), so the sweep crosses the whole content
    // without visiting every row, while it still counts the cells alive at each stop.
    for (int y = 0; y <= int(grid->contentSize().height()); y += 237 * 37) {
        grid->setContentOffset({0, double(y)});
        most = std::max<int>(most, grid->contentView()->findChildren<GridViewCell *>().size());
    }
    EXPECT_GT(grid->contentOffset().y(), 0);
    // Five rows in sight, one half in, and the pool.
    EXPECT_LE(most, 12);
    // 36 is three tiles for each of the 12 cells allowed above.
    EXPECT_LE(grid->contentView()->findChildren<VKGuideView *>().size(), 36);
}

TEST_F(GridViewTest, ALateAnswerForAnotherCategoryIsIgnored)
{
    catalogue(2, QStringLiteral("first"));
    auto second = catalogue(1, QStringLiteral("second"), 50);
    // Guide 50 moves to category 2, so the two categories have disjoint guides: ids 1 and 2
    // against id 50.
    second[0]->guideCategoryId = 2;
    auto first = std::make_shared<VKGuideCategory>();
    first->categoryId = 1;
    auto other = std::make_shared<VKGuideCategory>();
    other->categoryId = 2;
    // The answer brings a new guide of category 1.
    server.setAnswer("/api/guide/get_all", 200, answerOf({guideJson(7)}));

    // The stalled request keeps category 1's answer pending, while the grid already shows the two
    // cached guides.
    server.setFault("/api/guide/get_all", Fault::Stall);
    grid->updateWithCategory(first);
    EXPECT_EQ(grid->guideArray().size(), 2);
    // With the network reported unreachable, switching to category 2 shows its single local guide;
    // the override is lifted right after, so later requests go out normally.
    platform::net::Reachability::setOverride(platform::net::NetworkStatus::NotReachable);
    grid->updateWithCategory(other);
    platform::net::Reachability::setOverride(std::nullopt);
    ASSERT_EQ(grid->guideArray().size(), 1);
    server.setFault("/api/guide/get_all", Fault::None);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    ASSERT_NE(VKGuideData::sharedInstance().getGuideById(7), nullptr) << "the answer arrived";
    // The stalled answer has now been stored in the catalogue, yet the grid still shows category 2
    // and has not taken category 1's guide 7.
    ASSERT_EQ(grid->guideArray().size(), 1);
    EXPECT_EQ(grid->guideArray()[0], second[0]);

    grid->updateWithCategory(first);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Showing category 1 again lists guides 1, 2 and 7.
    EXPECT_EQ(grid->guideArray().size(), 3) << "the category shown takes its answer";
}

TEST_F(GridViewTest, EmptyListsSayWhy)
{
    catalogue(2, QStringLiteral("rome"));
    const QString noResults =
        QStringLiteral("没有搜索到你要的途笺，\n换一个试试或在意见反馈里告诉我们，\n也许下一个发布的就是你要的！");
    // A null search shows the prompt label rather than the no-results text.
    grid->searchText(std::nullopt);
    EXPECT_EQ(emptyText(), QStringLiteral("请输入途笺或国家名称的中文或英文"));
    auto *label = View::viewWithTag(grid, GridView::kEmptyLabelTag);
    EXPECT_EQ(label->geometry().size(), QSize(375, 100));
    // The label is centred on the grid's width (598 / 2 = 299), with the image above it at y 330.
    EXPECT_EQ(label->geometry().center(), QPoint(299, 520));
    EXPECT_EQ(View::viewWithTag(grid, GridView::kEmptyImageTag)->geometry().center(), QPoint(299, 330));
    grid->searchText(QStringLiteral("atlantis"));
    EXPECT_EQ(emptyText(), noResults);
    EXPECT_NE(View::viewWithTag(grid, GridView::kEmptyImageTag), nullptr);
    // Upper-case "ROME" still finds both "rome" guides, and a non-empty result removes both
    // empty-state views.
    grid->searchText(QStringLiteral("ROME"));
    EXPECT_EQ(grid->guideArray().size(), 2);
    EXPECT_EQ(View::viewWithTag(grid, GridView::kEmptyLabelTag), nullptr);
    EXPECT_EQ(View::viewWithTag(grid, GridView::kEmptyImageTag), nullptr);

    grid->downGuideData();
    EXPECT_EQ(emptyText(), QStringLiteral("还没下载任何途笺,\n快去下载第一个吧!"));
    grid->resize(598, 500);
    // The label moves with the grid's height: shrinking from 960 to 500 moves its centre up by
    // half the difference, from 520 to 290.
    EXPECT_EQ(View::viewWithTag(grid, GridView::kEmptyLabelTag)->geometry().center(), QPoint(299, 290));
}

TEST_F(GridViewTest, TheNewestListsActivityBoxGoesWhateverTheAnswer)
{
    QJsonArray twelve;
    for (int id = 1; id <= 12; ++id)
        twelve.append(guideJson(id));
    // A full answer, a failed status with null data, and an answer with no status and an empty
    // list.
    const QByteArray answers[] = {
        answerOf(twelve),
        R"({"status": 0, "data": null})",
        R"({"data": []})",
    };
    for (const QByteArray &answer : answers) {
        SCOPED_TRACE(answer.left(30).toStdString());
        server.setAnswer("/api/guide/get_all", 200, answer);
        grid->showNewestData();
        EXPECT_NE(activityBox(), nullptr);
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        // The box is closed asynchronously after the reply, so the test polls for it up to the
        // hang deadline.
        EXPECT_TRUE(QTest::qWaitFor([&] { return activityBox() == nullptr; }, testsupport::kHangDeadlineMs));
    }
    // The two bad answers that follow leave the twelve guides of the first answer in place.
    EXPECT_EQ(grid->guideArray().size(), 12);
}

TEST_F(GridViewTest, OldDownloadsAreQueuedAgainWithOneAlertPerGrid)
{
    const auto catalogued = catalogue(1, QStringLiteral("oslo"))[0];
    auto old = record(1);
    old->zipFilePath.clear();
    old->state = GuideDownloadStateDownloaded;
    // Downloaded with no zip path and no catalogue entry, so there is no record to take a download
    // path from.
    auto orphan = record(2);
    orphan->zipFilePath.clear();
    orphan->state = GuideDownloadStateDownloaded;
    VKDownloadData::sharedInstance().addDownloadGuide(orphan);
    UserDefaults::standard().setObject(QStringLiteral("hideAnnotation"), QStringLiteral("YES"));

    grid->downGuideData();
    EXPECT_EQ(alerts().size(), 0) << "a guide the catalogue lacks has nothing to download from";
    EXPECT_EQ(orphan->state, GuideDownloadStateDownloaded);
    EXPECT_TRUE(orphan->zipFilePath.isEmpty());

    // Guide 1 does have a catalogue entry, so this time the grid queues it again and shows the
    // alert.
    VKDownloadData::sharedInstance().addDownloadGuide(old);
    grid->downGuideData();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_NE(alerts()[0]->findChild<QLabel *>(), nullptr);
    EXPECT_EQ(old->state, GuideDownloadStateWaiting);
    // The cleared path is refilled from the catalogue record of the same id.
    EXPECT_EQ(old->zipFilePath, catalogued->zipFilePath);
    dismissAlerts();

    old->zipFilePath.clear();
    // The same grid queues the guide again and refills its path, but raises no second alert.
    grid->downGuideData();
    EXPECT_EQ(alerts().size(), 0) << "once per grid";
    EXPECT_FALSE(old->zipFilePath.isEmpty());
    old->zipFilePath.clear();
    // A fresh grid shows the alert again, so the once-only flag belongs to each grid and is not
    // stored.
    GridView another(root->view());
    another.downGuideData();
    EXPECT_EQ(alerts().size(), 1);
}

TEST_F(GridViewTest, TheCoachMarkShowsOnceUntilTapped)
{
    grid->downGuideData();
    EXPECT_EQ(View::viewWithTag(&window, GridView::kAnnotationTag), nullptr) << "nothing to delete yet";
    downloaded(1);
    // Two fills with a download listed must still leave a single mark on the window.
    grid->downGuideData();
    grid->downGuideData();
    auto *mark = qobject_cast<platform::ui::Control *>(View::viewWithTag(&window, GridView::kAnnotationTag));
    ASSERT_NE(mark, nullptr);
    // The mark covers the whole 768 × 1024 window rather than just the grid.
    EXPECT_EQ(mark->geometry(), QRect(0, 0, 768, 1024));
    const auto controls = window.findChildren<platform::ui::Control *>();
    // Counting the window's controls that carry this tag shows that the second fill added no
    // duplicate.
    EXPECT_EQ(std::count_if(controls.cbegin(), controls.cend(), [](auto *c) { return View::tag(c) == 10010; }), 1);
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_EQ(View::viewWithTag(&window, GridView::kAnnotationTag), nullptr);
    // Tapping the mark removes it and stores the same hideAnnotation key that
    // showDownloadsInDeleteMode sets.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("hideAnnotation")), QStringLiteral("YES"));
    grid->downGuideData();
    EXPECT_EQ(View::viewWithTag(&window, GridView::kAnnotationTag), nullptr);
}

TEST_F(GridViewTest, ALongPressPutsEveryDownloadInDeleteModeUntilTheLastIsGone)
{
    showDownloadsInDeleteMode(4);
    // Lists, in row order, whether each shown tile's delete button is visible; with four downloads
    // the rows hold 3 and 1 tiles.
    const auto deleteBadges = [this] {
        QList<bool> shown;
        for (int r = 0; r < grid->numberOfRowsInSection(0); ++r)
            for (int i = 0; i < shownTiles(row(r)); ++i)
                shown << !row(r)->tileAt(i)->deleteButton()->isHidden();
        return shown;
    };
    EXPECT_EQ(deleteBadges(), QList<bool>(4, false));

    grid->cancelDeleteButton();
    EXPECT_FALSE(grid->touchMode()) << "nothing to end yet";
    // The long press is on the fourth download, alone in the second row, yet every tile in the
    // grid shows its badge.
    row(1)->guideViewDidLongPressed(row(1)->tileAt(0));
    EXPECT_TRUE(grid->touchMode());
    EXPECT_EQ(deleteBadges(), QList<bool>(4, true));
    grid->cancelDeleteButton();
    EXPECT_EQ(deleteBadges(), QList<bool>(4, false));

    row(0)->guideViewDidLongPressed(row(0)->tileAt(2));
    // The delete fires on the press, not on a full click, and removes the middle tile of the first
    // row.
    QTest::mousePress(row(0)->tileAt(1)->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(grid->guideArray().size(), 3);
    EXPECT_EQ(deleteBadges(), QList<bool>(3, true)) << "the others stay in delete mode";
    EXPECT_TRUE(emptyText().isEmpty());
    // Deletes the first tile until nothing is left, re-reading row 0 each time because the rows
    // are refilled after every delete.
    while (!grid->guideArray().isEmpty())
        QTest::mousePress(row(0)->tileAt(0)->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(VKDownloadData::sharedInstance().getDownloadGuideList().isEmpty());
    EXPECT_EQ(emptyText(), QStringLiteral("还没下载任何途笺,\n快去下载第一个吧!"));
}

// A drag that starts on a cover scrolls the grid: the cover opens nothing,
// keeps no shade and starts no delete mode however long the drag.
TEST_F(GridViewTest, ADragThatStartsOnACoverScrollsTheGrid)
{
    // A manual clock lets the test move time past any press delay without waiting.
    platform::foundation::Clock::useManual(1'000'000);
    // Fifteen downloads fill five rows, enough content for a 100-point scroll.
    showDownloadsInDeleteMode(15);
    struct Opened : GridViewDelegate {
        int count = 0;
        void gridViewDidShowGuideDetailView(VKGuideView *) override { ++count; }
    } opened;
    grid->setGridViewDelegate(&opened);
    // The middle tile of the second row, the fifth download.
    VKGuideView *tile = row(1)->tileAt(1);
    QLabel *cover = tile->coverImageView();

    testsupport::drag(cover, cover->rect().center(), {0, -100});
    // Dragging the finger up by 100 moves the content offset down by 100.
    EXPECT_EQ(grid->contentOffset().y(), 100);
    // Time is advanced only after the drag, so a press timer left running by the drag would have
    // fired by now.
    platform::foundation::Clock::advance(1000);
    EXPECT_FALSE(grid->touchMode());
    EXPECT_EQ(opened.count, 0);
    EXPECT_FALSE(tile->touchView()->isVisibleTo(tile));

    // A plain click on the same cover does open the guide, so only the drag kept it closed.
    QTest::mouseClick(cover, Qt::LeftButton);
    EXPECT_EQ(opened.count, 1);
}

} // namespace

TEST_F(GridViewTest, AGridGivenItsStoresShowsAndActsOnThemAlone)
{
    // Stores separate from the shared instances, handed to the grid's constructor below.
    VKGuideData catalogue;
    VKDownloadData downloads;
    // Starts from the archive the program's list wrote.
    downloads.getDownloadGuideList().clear();
    auto idle = record(901);
    idle->guideName = QStringLiteral("own 901");
    auto paused = record(902);
    paused->guideName = QStringLiteral("own 902");
    catalogue.refreshDataWithArray({idle, paused});
    // A separate record for id 902, so the paused state lives in this grid's download list rather
    // than on the catalogue record.
    auto listed = record(902);
    listed->guideName = paused->guideName;
    listed->state = GuideDownloadStatePaused;
    downloads.addDownloadGuide(listed);
    // The program's list says otherwise of both.
    auto shared = record(901);
    shared->state = GuideDownloadStateDownloaded;
    VKDownloadData::sharedInstance().addDownloadGuide(shared);

    auto *own = new GridView(catalogue, downloads, root->view());
    own->setGeometry(170, 44, 598, 960);
    own->show();
    own->searchText(QStringLiteral("own"));
    ASSERT_EQ(own->guideArray().size(), 2);
    // 901 keeps no state, so the shared list was not read; 902 takes the paused state from the
    // grid's own list.
    EXPECT_EQ(idle->state, GuideDownloadStateNone);
    EXPECT_EQ(paused->state, GuideDownloadStatePaused);

    auto *cell = static_cast<GridViewCell *>(own->cellForRowAtIndexPath(IndexPath{0, 0}));
    // The tile order inside the row is not assumed, so the paused tile is picked by its guide.
    VKGuideView *pausedTile = cell->tileAt(cell->tileAt(0)->guide() == paused ? 0 : 1);
    // The zip request stalls, so the resumed download stays queued while its state is checked.
    server.setFault(QStringLiteral("/files/guides/1.zip"), Fault::Stall);
    QTest::mouseClick(pausedTile->functionButton(), Qt::LeftButton);
    EXPECT_EQ(listed->state, GuideDownloadStateWaiting) << "the tile's resume is recorded in the grid's list";
    // The request is cancelled here, because TearDown only clears what the shared list holds.
    DownloadManageQueue::defaultManage().cancelRequest(DownloadManageQueue::requestForGuide(*listed));

    own->downGuideData();
    // The download view lists only the grid's own entry, not the shared list's 901.
    EXPECT_EQ(own->guideArray(), VKGuideList{listed});
}
