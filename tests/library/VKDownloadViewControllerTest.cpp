/*
 * Drives VKDownloadViewController, the screen that lists downloaded guides, and its update-all
 * bar. SetUp pins reachability to Wi-Fi, offers the bar through the kUpdateAllGuideKey default and
 * creates the screen under a visible window. Tests seed downloaded guides and newer catalogue
 * copies through ServedGuides, call show() to add the screen, click, and then check the bar's
 * presence and title count, the default, the counted analytics events, guide states and archive
 * files. TearDown cancels the queued request of each listed guide and clears the overrides,
 * because the download queue and the shared data outlive a test. Later tests cover delete mode and
 * which touches the screen's tap recognizer takes.
 */
#include "library/VKDownloadViewController.h"
#include "core/DownloadManageQueue.h"
#include "core/GuideFiles.h"
#include "library/GridView.h"
#include "library/ScreenChecks.h"
#include "library/ServedGuides.h"
#include "library/UpdateRoad.h"
#include "library/VKGuideView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/HangDeadline.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::foundation::UserDefaults;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::View;
using screenchecks::countEvents;
using screenchecks::showsOfflineToast;

namespace {

// ServedGuides::record gives every record update time 1000, so a catalogue copy carrying 2000
// counts as newer than the downloaded one.
constexpr qint64 kNewer = 2000;

class VKDownloadViewControllerTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override
    {
        // The offline branch of update-all is reached only when a test itself sets NotReachable.
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        // The first test shows the bar appears only while this default is true, so every test
        // starts with the bar offered.
        setUpdateAllGuide(true);
        // The coach mark would cover the grid.
        UserDefaults::standard().setObject(QStringLiteral("hideAnnotation"), QStringLiteral("YES"));
        window.makeKeyAndVisible();
        // The screen is created now but enters the window only when show() adds it, so tests can
        // seed guides before it reads them.
        screen = new VKDownloadViewController(&window);
    }
    void TearDown() override
    {
        // The queue outlives the test: nothing of this test stays listed in it.
        for (const auto &guide : VKDownloadData::sharedInstance().getDownloadGuideList())
            DownloadManageQueue::defaultManage().cancelRequest(DownloadManageQueue::requestForGuide(*guide));
        // Resetting to nullopt lets later tests see the real network status again.
        Reachability::setOverride(std::nullopt);
        VKGuideData::sharedInstance().getControllersArray().clear();
    }

    static void setUpdateAllGuide(bool offered)
    {
        UserDefaults::standard().setObject(VKDownloadViewController::kUpdateAllGuideKey, offered);
    }
    static bool updateAllGuide()
    {
        return UserDefaults::standard().boolForKey(VKDownloadViewController::kUpdateAllGuideKey);
    }
    // A downloaded guide whose catalogue copy is newer.
    std::shared_ptr<VKGuide> updatable(int id)
    {
        // The time is raised on the returned catalogue record after it is stored. The downloaded
        // record made next keeps time 1000, so the catalogue copy is the newer one.
        catalogued(id)->guideUpdateTime = kNewer;
        return downloaded(id);
    }
    void show() { window.addSubview(screen); }
    void hide() { View::removeFromSuperview(screen->view()); }
    bool barShown() const
    {
        // Both conditions must hold: the head view sits in the grid's header slot, and it is
        // visible.
        return screen->gridView()->tableHeaderView() == screen->headView() && screen->headView()->isVisible();
    }
    QList<VKGuideView *> shownTiles() const
    {
        QList<VKGuideView *> tiles = screen->gridView()->findChildren<VKGuideView *>();
        // findChildren also returns tiles that are not visible; only the ones on screen count.
        tiles.removeIf([](VKGuideView *tile) { return !tile->isVisible(); });
        return tiles;
    }
    static VKGuideList &downloads() { return VKDownloadData::sharedInstance().getDownloadGuideList(); }

    platform::ui::Window window;
    VKDownloadViewController *screen = nullptr;
};

TEST_F(VKDownloadViewControllerTest, BarShowsWithUpdatableGuidesWhileTheDefaultOffersIt)
{
    // Each row gives the number of updatable guides, the default's value (nullopt removes it) and
    // the expected button title; an absent default, like false, means no bar.
    const struct {
        int updatable;
        std::optional<bool> offered;
        const char *title; // nullptr: no bar
    } rows[] = {
        {0, true, nullptr},  {1, true, "一键更新1本途笺"}, {2, true, "一键更新2本途笺"},
        {2, false, nullptr}, {2, std::nullopt, nullptr},
    };
    int id = 80;
    for (const auto &row : rows) {
        // value_or(-1) prints -1 when the default is absent.
        SCOPED_TRACE(testing::Message() << row.updatable << " updatable, offered " << row.offered.value_or(-1));
        // Each row starts from an empty list with one guide whose catalogue copy is no newer, so
        // the count leaves up-to-date guides out. Ids keep rising, so no row reuses an earlier
        // row's records.
        downloads().clear();
        downloaded(++id); // as new as the catalogue's copy
        catalogued(id);
        // For the row {2, true}, id 82 is downloaded and catalogued at the same time, and 83 and
        // 84 are made updatable, so updateGuideArray has 2 entries and the title counts 2.
        for (int i = 0; i < row.updatable; ++i)
            updatable(++id);
        if (row.offered)
            setUpdateAllGuide(*row.offered);
        else
            UserDefaults::standard().setObject(VKDownloadViewController::kUpdateAllGuideKey, QVariant());

        show();
        EXPECT_EQ(screen->updateGuideArray().size(), row.updatable);
        EXPECT_EQ(barShown(), row.title != nullptr);
        if (row.title)
            EXPECT_EQ(screen->updateButton()->title(), QString::fromUtf8(row.title));
        hide();
        // Hiding the list must also take the bar out of the grid's header slot.
        EXPECT_EQ(screen->gridView()->tableHeaderView(), nullptr) << "the bar goes with the list";
    }
}

TEST_F(VKDownloadViewControllerTest, BarButtonsLookAndStandAsDrawn)
{
    updatable(90);
    show();
    ASSERT_TRUE(barShown());
    // The screen sits at x 170, y 44 and is 598 wide. The update button is 203 wide and starts at
    // 176, and the 35-square close button follows it at 176 + 203 = 379.
    EXPECT_EQ(screen->view()->geometry(), QRect(170, 44, 598, 960));
    EXPECT_EQ(screen->headView()->size(), QSize(598, 50));
    platform::ui::Button *update = screen->updateButton();
    EXPECT_EQ(update->geometry(), QRect(176, 15, 203, 35));
    EXPECT_EQ(screen->cancelButton()->geometry(), QRect(379, 15, 35, 35));
    // The screenshot waits until the requests started by showing the screen have finished.
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    testsupport::Screenshots::save(&window, "library", "downloaded-update-bar");
}

TEST_F(VKDownloadViewControllerTest, ClosingTheBarKeepsItAwayUntilTheNextLaunch)
{
    updatable(91);
    show();
    ASSERT_TRUE(barShown());
    // Closing the bar turns the default off and counts one mineAllUpdateClose event; the bar then
    // stays away across hide and show until the default is set again.
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(updateAllGuide());
    EXPECT_EQ(countEvents("mineAllUpdateClose"), 1);

    hide();
    show();
    EXPECT_FALSE(barShown());
    hide();
    setUpdateAllGuide(true); // what start-up does
    show();
    EXPECT_TRUE(barShown());
}

TEST_F(VKDownloadViewControllerTest, UpdateAllOfflineChangesNothing)
{
    const auto guide = updatable(92);
    show();
    // Offline is set only after show, so the bar is up. The click counts the event and shows the
    // toast but keeps the bar, the default, the guide's state, the list and 92.zip.
    Reachability::setOverride(NetworkStatus::NotReachable);
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    EXPECT_TRUE(showsOfflineToast(&window));
    EXPECT_EQ(countEvents("mineAllUpdate"), 1);
    EXPECT_TRUE(barShown());
    EXPECT_TRUE(updateAllGuide());
    EXPECT_EQ(guide->state, GuideDownloadStateDownloaded);
    EXPECT_EQ(downloads(), VKGuideList{guide});
    EXPECT_TRUE(QFile::exists(book("92.zip")));
}

TEST_F(VKDownloadViewControllerTest, TheBarCountsDownAsGuidesAreUpdatedOneByOne)
{
    const auto first = updatable(96);
    const auto second = updatable(97);
    show();
    ASSERT_EQ(screen->updateButton()->title(), QStringLiteral("一键更新2本途笺"));

    // The bar recounts after an update made outside it, without the screen being shown again.
    ASSERT_TRUE(UpdateRoad::updateGuide(first)); // as a tile's or the detail panel's update does
    EXPECT_TRUE(barShown());
    EXPECT_EQ(screen->updateButton()->title(), QStringLiteral("一键更新1本途笺"));

    ASSERT_TRUE(UpdateRoad::updateGuide(second));
    // Once the second guide is updated, no updatable guide is left and the bar disappears.
    EXPECT_FALSE(barShown()) << "nothing is left to update";
}

TEST_F(VKDownloadViewControllerTest, UpdateAllSkipsGuidesThatChangedSinceTheListCameOnScreen)
{
    const auto ready = updatable(93);
    const auto running = updatable(94);
    const auto gone = updatable(95);
    show();
    ASSERT_EQ(screen->updateButton()->title(), QStringLiteral("一键更新3本途笺"));

    // Meanwhile one guide's download began, and the catalogue lost another.
    running->state = GuideDownloadStateDownloading;
    // Pointing the running guide at a stalled address keeps its download from finishing while the
    // test runs. The fault is cleared at the end so the server is left as it was.
    running->zipFilePath = server.baseUrl() + "/files/guides/2.zip";
    server.setFault("/files/guides/2.zip", testsupport::Fault::Stall);
    testsupport::writeFile(book("94/pdf/94.pdf"), "old edition");
    // The catalogue is read, 95 is dropped, and the rest is saved to the cache and loaded back, so
    // the shared catalogue no longer holds 95.
    VKGuideList catalogue = VKGuideData::sharedInstance().getGuidesListByKey({});
    catalogue.removeIf([](const auto &guide) { return guide->guideId.value() == 95; });
    VKGuide::saveDataToCatche(catalogue);
    VKGuideData::sharedInstance().loadDataFromCatche();

    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    EXPECT_EQ(countEvents("mineAllUpdate"), 1);
    // The bar closes and the default turns off even though two of the three guides were skipped.
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(updateAllGuide());
    EXPECT_FALSE(QFile::exists(book("93.zip")));
    // The lookup goes by name because the list's record for 93 is now a different object from
    // ready.
    const auto renewed = VKDownloadData::sharedInstance().getGuideWithName(ready->guideName);
    EXPECT_NE(renewed, ready) << "the catalogue's record replaces the old one";
    EXPECT_EQ(renewed->state, GuideDownloadStateWaiting);
    EXPECT_TRUE(downloads().contains(running)) << "a running download is left alone";
    EXPECT_TRUE(QFile::exists(book("94/pdf/94.pdf")));
    EXPECT_TRUE(downloads().contains(gone));
    EXPECT_EQ(gone->state, GuideDownloadStateDownloaded);
    EXPECT_TRUE(QFile::exists(book("95.zip")));
    server.setFault("/files/guides/2.zip", testsupport::Fault::None);
}

TEST_F(VKDownloadViewControllerTest, UpdateAllDownloadsEachPublishedGuideAgainOneAtATime)
{
    // The helper waits for the success block until the hang deadline and returns false if it never
    // ran.
    const auto loadCatalogue = [] {
        bool answered = false;
        VKGuideData::sharedInstance().getNewestGuidesListWithSuccessBlock(
            [&answered](const VKGuideList &, bool) { answered = true; });
        return QTest::qWaitFor([&answered] { return answered; }, testsupport::kHangDeadlineMs);
    };
    // The whole catalogue, answered a minute ago, so that the editions published now are newer.
    UserDefaults::standard().setObject(QStringLiteral("lastUpdateTime_Guide"), QVariant());
    // The clock goes back to real time right after the first load, so the second load at 430 asks
    // later than that answer.
    Clock::useManual(QDateTime::currentMSecsSinceEpoch() - 60'000);
    ASSERT_TRUE(loadCatalogue());
    Clock::useReal();
    const QList<int> ids = {3, 4};
    for (int id : ids) {
        ASSERT_NE(VKGuideData::sharedInstance().getGuideById(id), nullptr);
        // The list gets a copy, not the catalogue's own record. The test can then check at 442
        // that the update puts the catalogue's record in the list.
        const auto guide = VKGuideData::sharedInstance().getGuideById(id)->copy();
        guide->state = GuideDownloadStateDownloaded;
        VKDownloadData::sharedInstance().addDownloadGuide(guide);
        testsupport::writeFile(
            book(QStringLiteral("%1.zip").arg(id)),
            testsupport::readFile(server.contentDir() + QStringLiteral("/files/guides/%1.zip").arg(id)));
        // The local server's own archive for each id is stored as the downloaded edition before
        // publish; publish then makes the server offer that guide as newer.
        server.publish(id);
    }
    ASSERT_TRUE(loadCatalogue());
    show();
    ASSERT_EQ(screen->updateButton()->title(), QStringLiteral("一键更新2本途笺"));
    // The request log is emptied here, so the counts at 459 cover only the downloads the click
    // starts.
    server.clearRequests();

    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    EXPECT_FALSE(barShown());
    VKGuideList renewed;
    for (int id : ids) {
        EXPECT_FALSE(QFile::exists(book(QStringLiteral("%1.zip").arg(id)))) << "the old edition is gone";
        renewed << VKDownloadData::sharedInstance().getGuideWithName(
            VKGuideData::sharedInstance().getGuideById(id)->guideName);
        EXPECT_EQ(renewed.last(), VKGuideData::sharedInstance().getGuideById(id));
    }
    int mostAtOnce = 0;
    // The condition runs on every poll until both guides are downloaded, keeping the highest
    // number found downloading at once; 1 means the polls never saw two downloads running
    // together.
    ASSERT_TRUE(QTest::qWaitFor(
        [&renewed, &mostAtOnce] {
            const auto running = std::count_if(renewed.cbegin(), renewed.cend(), [](const auto &guide) {
                return guide->state == GuideDownloadStateDownloading
                       || guide->state == GuideDownloadStateTileDownloading;
            });
            mostAtOnce = std::max(mostAtOnce, int(running));
            return std::all_of(renewed.cbegin(), renewed.cend(),
                               [](const auto &guide) { return guide->state == GuideDownloadStateDownloaded; });
        },
        testsupport::kHangDeadlineMs));
    EXPECT_EQ(mostAtOnce, 1);
    for (int id : ids) {
        EXPECT_TRUE(QFile::exists(book(QStringLiteral("%1.zip").arg(id))));
        // Exactly one request per archive shows each guide was fetched once, with no retry or
        // duplicate.
        EXPECT_EQ(server.requestsTo(QStringLiteral("/files/guides/%1.zip").arg(id)).size(), 1u);
    }
    EXPECT_TRUE(VKDownloadData::sharedInstance().arrayOfUpdateGuide().isEmpty());
    // The default turned off by the click keeps the bar away when the screen is shown again.
    hide();
    show();
    EXPECT_FALSE(barShown()) << "not until the next launch";
}

TEST_F(VKDownloadViewControllerTest, TapsOnButtonsLeaveDeleteModeAloneATapElsewhereEndsIt)
{
    downloaded(96);
    downloaded(97);
    updatable(98);
    show();
    // A manual clock makes the press last exactly the 500 ms that advance adds, so the long press
    // does not depend on real timing.
    Clock::useManual(1'700'000'000'000);
    const QList<VKGuideView *> tiles = shownTiles();
    ASSERT_EQ(tiles.size(), 3);
    // An empty grid counts as not in delete mode; otherwise every shown guide must carry the flag.
    const auto inDeleteMode = [this] {
        const VKGuideList &shown = screen->gridView()->guideArray();
        return !shown.isEmpty()
               && std::all_of(shown.cbegin(), shown.cend(), [](const auto &guide) { return guide->deleteMode; });
    };

    // Press and release at (40, 60) on the first cover, 500 ms apart, make the long press that
    // puts every shown tile into delete mode.
    QTest::mousePress(tiles.first()->coverImageView(), Qt::LeftButton, {}, {40, 60});
    Clock::advance(500);
    QTest::mouseRelease(tiles.first()->coverImageView(), Qt::LeftButton, {}, {40, 60});
    ASSERT_TRUE(inDeleteMode());
    testsupport::Screenshots::save(&window, "library", "downloaded-delete-mode");

    // The filter as a table: buttons keep their taps.
    platform::ui::TapGestureRecognizer *recognizer = screen->tapRecognizer();
    VKGuideView *tile = shownTiles().first();
    // Each view is paired with whether the screen's tap recognizer may take the touch: the buttons
    // keep their own taps, while the cover, the head view and the grid let the recognizer through.
    const std::pair<QWidget *, bool> touches[] = {
        {screen->updateButton(), false}, {screen->cancelButton(), false}, {tile->deleteButton(), false},
        {tile->functionButton(), false}, {tile->coverImageView(), true},  {screen->headView(), true},
        {screen->gridView(), true},
    };
    for (const auto &[view, receives] : touches)
        EXPECT_EQ(screen->shouldReceiveTouch(recognizer, view), receives) << view->objectName().toStdString();

    // Closing the bar and deleting a guide are button taps, so delete mode survives both; the grid
    // goes from 3 guides to 2.
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(inDeleteMode()) << "closing the bar";
    VKGuideView *first = shownTiles().first();
    const auto deleted = first->guide();
    QTest::mouseClick(first->deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(downloads().contains(deleted));
    EXPECT_EQ(screen->gridView()->guideArray().size(), 2);
    EXPECT_TRUE(inDeleteMode()) << "deleting one guide";

    // Below the last row.
    QTest::mouseClick(screen->gridView(), Qt::LeftButton, {}, {300, 900});
    // A tap on the grid below its last row is taken by the recognizer and ends delete mode.
    EXPECT_FALSE(inDeleteMode());
}

TEST_F(VKDownloadViewControllerTest, AClickOnACoverInDeleteModeOnlyEndsDeleteMode)
{
    downloaded(99);
    updatable(100);
    show();
    Clock::useManual(1'700'000'000'000);
    // The tile is looked up by guide id afresh at every step instead of holding one pointer.
    const auto tileOf = [this](int id) -> VKGuideView * {
        for (VKGuideView *tile : shownTiles())
            if (tile->guide()->guideId.value() == id)
                return tile;
        return nullptr;
    };
    // Any widget named alertView under the window counts as a shown alert.
    const auto alertShown = [this] { return window.findChild<QWidget *>(QStringLiteral("alertView")) != nullptr; };
    ASSERT_TRUE(tileOf(100));
    QTest::mousePress(tileOf(100)->coverImageView(), Qt::LeftButton, {}, {40, 60});
    Clock::advance(500);
    QTest::mouseRelease(tileOf(100)->coverImageView(), Qt::LeftButton, {}, {40, 60});
    // The clock moves on between gestures, so each gesture is timed apart from the one before.
    Clock::advance(1000);
    ASSERT_TRUE(tileOf(100)->guide()->deleteMode);

    QTest::mouseClick(tileOf(100)->coverImageView(), Qt::LeftButton, {}, {40, 60});
    // The first click after the long press only clears delete mode and opens nothing.
    EXPECT_FALSE(tileOf(100)->guide()->deleteMode);
    EXPECT_FALSE(alertShown()) << "the click that ends delete mode offers no update";

    Clock::advance(1000);
    // A later click opens the guide, and because 100 is updatable that brings up the update alert.
    QTest::mouseClick(tileOf(100)->coverImageView(), Qt::LeftButton, {}, {40, 60});
    EXPECT_TRUE(alertShown()) << "out of delete mode the cover opens its guide";
}

} // namespace
