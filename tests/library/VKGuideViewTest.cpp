/*
 * Exercises the guide tile against a local guide server inside a temporary home directory. Each
 * test puts a guide on the shared download list and builds a tile on a host widget, with an Owner
 * as its delegate. It then drives the tile by clicks, a manual clock or server faults, and checks
 * four things: the tile's subviews, the request it holds in the shared download queue, the files
 * on disk and the Owner's counters. The fixture clears the shared list before and after each test
 * and cancels the queued request of every guide it listed, because the queue outlives a test.
 * Tests that must not let a download finish stall the archive on the server.
 */
#include "library/VKGuideView.h"
#include "core/DownloadManageQueue.h"
#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::foundation::Clock;
using platform::ui::Images;
using testsupport::Fault;

namespace {

// Counts each delegate callback so tests can check how often a tile reached its owner; tests that
// loop over rows reset the counters themselves.
class Owner : public QObject, public VKGuideViewDelegate {
public:
    void guideViewDidTouched(VKGuideView *) override { ++touched; }
    void guideViewDidLongPressed(VKGuideView *) override { ++longPressed; }
    void guideViewDidDeleteGuide(VKGuideView *) override { ++deleted; }

    int touched = 0;
    int longPressed = 0;
    int deleted = 0;
};

// Compares pixel content, converting both sides to QImage, so the check passes for any pixmap
// drawn from the same named image.
bool shows(const QPixmap &shown, const char *name)
{
    return shown.toImage() == Images::named(QLatin1String(name)).toImage();
}

class VKGuideViewTest : public ::testing::Test {
protected:
    // Clears the shared list so no guide from an earlier test is found; 768 points of width leave
    // room for two 185-wide tiles, at x 0 and x 200.
    void SetUp() override
    {
        VKDownloadData::sharedInstance().getDownloadGuideList().clear();
        host.resize(768, 300);
        host.show();
    }
    void TearDown() override
    {
        // The queue outlives the test: nothing of this test stays listed in it.
        for (const auto &guide : guides)
            DownloadManageQueue::defaultManage().cancelRequest(DownloadManageQueue::requestForGuide(*guide));
        // Runs after the cancels, so the list is empty for the next test even if a request touched
        // it while being cancelled.
        VKDownloadData::sharedInstance().getDownloadGuideList().clear();
    }

    // A guide on the download list whose archive is the server's sample guide 3.
    std::shared_ptr<VKGuide> listedGuide(int state)
    {
        // Update time 1000 is in seconds, far in the past, so no new badge shows unless a test
        // changes it; size 2.5 is shown as "2.5M".
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = kId;
        guide->guideName = QStringLiteral("巴黎");
        // Points the archive at the local server, so server faults and the request log apply to
        // this guide.
        guide->zipFilePath = server.baseUrl() + kArchive;
        guide->guideSize = 2.5;
        guide->guideUpdateTime = 1000;
        guide->guideCoverImage = server.baseUrl() + QStringLiteral("/files/covers/3");
        guide->guideCoverUpdateTime = 7;
        guide->state = state;
        // The same object goes on the shared list and into guides, so state changes made through
        // the list are seen by the test and TearDown can cancel its request.
        VKDownloadData::sharedInstance().addDownloadGuide(guide);
        guides.push_back(guide);
        return guide;
    }

    // The delegate is set and the tile shown before setGuide, so the state views and any queued
    // request are set up with the owner already in place; callers wrap the result in unique_ptr,
    // which deletes it before host.
    VKGuideView *makeTile(const std::shared_ptr<VKGuide> &guide, int x = 0)
    {
        auto *tile = new VKGuideView({x, 0, 185, 237}, &host);
        tile->setDelegate(&owner);
        tile->show();
        tile->setGuide(guide);
        return tile;
    }

    // Processes events until the predicate holds or the hang deadline passes; it returns false on
    // timeout, which is why callers ASSERT it.
    static bool waitFor(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(done, testsupport::kHangDeadlineMs);
    }
    // Where a finished archive lands, named by the guide id 3.
    static QString bookArchive() { return FilePathAttr::getBookPath() + QStringLiteral("/3.zip"); }
    // The partial download that a paused or broken transfer leaves and a resume continues from.
    static QString partial() { return FilePathAttr::getTempPath() + QStringLiteral("/3.zip.tmp"); }
    // Every request the server logged for the archive, used to count transfers and read their
    // Range headers.
    std::vector<testsupport::RecordedRequest> archiveRequests() const { return server.requestsTo(kArchive); }
    // Off the function button, which lies at the cover's centre.
    static void clickCover(VKGuideView *tile)
    {
        QTest::mouseClick(tile->coverImageView(), Qt::LeftButton, {}, {10, 180});
    }

    // Matches the 3 in the archive path and the file names, so the guide, server and disk paths
    // agree.
    static constexpr int kId = 3;
    static inline const QString kArchive = QStringLiteral("/files/guides/3.zip");

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // Declared after server because member initialisation follows declaration order and this reads
    // server.baseUrl().
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    QWidget host;
    Owner owner;
    std::vector<std::shared_ptr<VKGuide>> guides;
};

// Expected tile look per raw state: overlay and button give the visibility of the progress HUD and
// function button, waiting that of the loading label, tap whether the tap recognizer is enabled,
// frame the border image.
struct StateRow {
    int state;
    bool overlay;
    bool button;
    const char *buttonImage;
    bool waiting;
    bool tap;
    const char *frame;
};

TEST_F(VKGuideViewTest, EachStateShowsItsViewsAndOnlyIdleGuidesTakeTaps)
{
    // Queued downloads stay in flight, so no state changes while a row is checked.
    server.setFault(kArchive, Fault::Stall);
    const StateRow rows[] = {
        {0, false, false, "pause", false, true, "normalframe"},
        {1, true, true, "pause", false, false, "normalframe"},
        {2, false, false, "pause", false, true, "downloadframe"},
        {3, true, true, "restart", false, false, "normalframe"},
        {4, true, true, "pause", false, false, "normalframe"},
        {5, true, false, "pause", true, false, "normalframe"},
    };
    for (const StateRow &row : rows) {
        SCOPED_TRACE(row.state);
        // Only this row's guide is listed, so the tile cannot pick up an earlier row's guide.
        VKDownloadData::sharedInstance().getDownloadGuideList().clear();
        const auto guide = listedGuide(row.state);
        std::unique_ptr<VKGuideView> tile(makeTile(guide));
        EXPECT_EQ(!tile->progressHUD()->isHidden(), row.overlay);
        EXPECT_EQ(!tile->functionButton()->isHidden(), row.button);
        // The button image is checked even where the button is hidden, since the tile sets it for
        // each state.
        EXPECT_TRUE(shows(tile->functionButton()->image(), row.buttonImage));
        EXPECT_EQ(!tile->loadingLabel()->isHidden(), row.waiting);
        EXPECT_EQ(tile->loadingLabel()->text(), QStringLiteral("等待中"));
        EXPECT_EQ(tile->tapRecognizer()->isEnabled(), row.tap);
        EXPECT_TRUE(shows(tile->boundImageView()->image().pixmap(), row.frame));
        EXPECT_TRUE(tile->deleteButton()->isHidden());
        EXPECT_TRUE(tile->touchView()->isHidden());
        // States 1, 4 and 5 are the ones expected to hold a request in the queue.
        const bool downloading = row.state == 1 || row.state == 4 || row.state == 5;
        EXPECT_EQ(tile->request() != nullptr, downloading) << "waiting and downloading guides are queued";

        // The touch count is 1 exactly where the tap recognizer is enabled.
        clickCover(tile.get());
        EXPECT_EQ(owner.touched, row.tap ? 1 : 0);
        owner.touched = 0;
        // Cancelled so the next row's tile does not take over this row's request.
        if (tile->request())
            DownloadManageQueue::defaultManage().cancelRequest(tile->request());
    }

    // A state the tile does not know leaves the views of the last one.
    const auto guide = listedGuide(GuideDownloadStatePaused);
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    // Rebinding with state 7 keeps the paused tile's HUD and restart image and queues nothing.
    guide->state = 7;
    tile->setGuide(guide);
    EXPECT_FALSE(tile->progressHUD()->isHidden());
    EXPECT_TRUE(shows(tile->functionButton()->image(), "restart"));
    EXPECT_EQ(tile->request(), nullptr);
}

// A guide in delete mode shows the badge at (10, 10) and turns off long press; the frame becomes
// the plain one only once the tile is also in delete mode and the guide is rebound.
TEST_F(VKGuideViewTest, DeleteModeShowsTheBadgeAndThePlainFrame)
{
    const auto guide = listedGuide(GuideDownloadStateDownloaded);
    guide->deleteMode = true;
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    EXPECT_FALSE(tile->deleteButton()->isHidden());
    EXPECT_EQ(tile->deleteButton()->geometry(), QRect(10, 10, 29, 30));
    EXPECT_FALSE(tile->longPressEnable());
    EXPECT_TRUE(shows(tile->boundImageView()->image().pixmap(), "downloadframe"));
    tile->setDeleteMode(true);
    tile->setGuide(guide);
    EXPECT_TRUE(shows(tile->boundImageView()->image().pixmap(), "normalframe"));
}

TEST_F(VKGuideViewTest, TheNewBadgeShowsForTwoWeeksAfterAnUpdate)
{
    // The clock reads milliseconds while update times are seconds, so now is 2,000,000,000 s. Two
    // weeks are 14 × 86400 = 1,209,600 s: an update 1,209,599 s old still shows the badge, one
    // exactly 1,209,600 s old does not.
    Clock::useManual(2'000'000'000'000);
    const qint64 now = 2'000'000'000;
    const struct {
        qint64 updated;
        bool badge;
    } rows[] = {{now, true}, {now - 1209599, true}, {now - 1209600, false}, {now - 5'000'000, false}};
    const auto guide = listedGuide(GuideDownloadStateNone);
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    for (const auto &row : rows) {
        guide->guideUpdateTime = row.updated;
        tile->setGuide(guide);
        EXPECT_EQ(!tile->newIconImageView()->isHidden(), row.badge) << row.updated;
    }
}

// The label is the partial file's bytes over 1,000,000, shown with two decimals, over the guide
// size. For example, 1,250,000 bytes of 2.5M gives "1.25M/2.5M" and progress 0.5. A missing or
// empty size falls back to "1.0M", while the string "4" is shown as "4M", with progress 1,000,000
// / 4,000,000 = 0.25.
TEST_F(VKGuideViewTest, ProgressSoFarComesFromThePartialDownload)
{
    const struct {
        QVariant size;
        qint64 partialBytes;
        QString label;
        double progress;
    } rows[] = {
        {2.5, 1'250'000, QStringLiteral("1.25M/2.5M"), 0.5},
        {2.5, 0, QStringLiteral("0.00M/2.5M"), 0.0},
        {QVariant(), 500'000, QStringLiteral("0.50M/1.0M"), 0.5},
        {QStringLiteral(""), 500'000, QStringLiteral("0.50M/1.0M"), 0.5},
        {QStringLiteral("4"), 1'000'000, QStringLiteral("1.00M/4M"), 0.25},
    };
    const auto guide = listedGuide(GuideDownloadStatePaused);
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        // Removed each row so a row with no partial bytes finds no file left from the last row.
        QFile::remove(partial());
        if (row.partialBytes > 0)
            testsupport::writeFile(partial(), QByteArray(row.partialBytes, 'x'));
        guide->guideSize = row.size;
        tile->setGuide(guide);
        EXPECT_EQ(tile->progressLabel()->text(), row.label);
        EXPECT_DOUBLE_EQ(tile->progressHUD()->progress(), row.progress);
    }
}

// Two tiles for one waiting guide share a single request, and the delegate moves to the newest
// tile.
TEST_F(VKGuideViewTest, ASecondTileTakesOverTheQueuedDownloadAndARebindAsksNothingNew)
{
    server.setFault(kArchive, Fault::Stall);
    const auto guide = listedGuide(GuideDownloadStateWaiting);
    std::unique_ptr<VKGuideView> first(makeTile(guide));
    const auto request = first->request();
    ASSERT_TRUE(request);
    std::unique_ptr<VKGuideView> second(makeTile(guide, 200));
    EXPECT_EQ(second->request(), request) << "one request per guide";
    EXPECT_EQ(request->delegate(), second.get());

    // Once the download runs, rebinding the second tile must keep the same request rather than
    // queue another.
    ASSERT_TRUE(waitFor([&] { return guide->state == GuideDownloadStateTileDownloading; }));
    second->setGuide(guide);
    EXPECT_EQ(second->request(), request);
    // Deleting a tile hands the download to the remaining tile; deleting the last one leaves it
    // running with no delegate.
    first.reset();
    EXPECT_EQ(request->delegate(), second.get()) << "a tile that goes away leaves the download to the other";
    second.reset();
    EXPECT_EQ(request->delegate(), nullptr);
    EXPECT_EQ(request->state(), platform::net::DownloadRequest::State::Running) << "the download goes on";
    // The tile shows the download as soon as it is sent; the server may log it a moment later.
    ASSERT_TRUE(waitFor([&] { return !archiveRequests().empty(); }));
    // Exactly one archive transfer reached the server for both tiles and the rebind.
    EXPECT_EQ(archiveRequests().size(), 1u);
}

TEST_F(VKGuideViewTest, PauseKeepsThePartialAndResumeAsksForTheRest)
{
    // The first transfer breaks off half-way: a failure, with half the archive on disk.
    server.setFault(kArchive, Fault::Drop);
    const auto guide = listedGuide(GuideDownloadStateWaiting);
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    // The dropped transfer counts as a failure: the guide is paused and shows restart, with a
    // non-empty partial file.
    ASSERT_TRUE(waitFor([&] { return guide->state == GuideDownloadStatePaused; }));
    EXPECT_TRUE(shows(tile->functionButton()->image(), "restart"));
    const qint64 half = QFileInfo(partial()).size();
    ASSERT_GT(half, 0);

    server.setFault(kArchive, Fault::Stall);
    // Restart marks the listed guide waiting at once; the transfer then resumes from the partial
    // size through a Range header.
    QTest::mouseClick(tile->functionButton(), Qt::LeftButton);
    EXPECT_EQ(VKDownloadData::sharedInstance().getGuideWithName(guide->guideName)->state, GuideDownloadStateWaiting);
    ASSERT_TRUE(waitFor([&] { return guide->state == GuideDownloadStateTileDownloading; }));
    ASSERT_TRUE(waitFor([&] { return archiveRequests().size() == 2; }));
    EXPECT_EQ(archiveRequests().back().headers.value("range"), QStringLiteral("bytes=%1-").arg(half));

    // A second click pauses: the request is cancelled and the partial file keeps its size.
    QTest::mouseClick(tile->functionButton(), Qt::LeftButton);
    EXPECT_EQ(guide->state, GuideDownloadStatePaused);
    EXPECT_EQ(tile->request()->state(), platform::net::DownloadRequest::State::Cancelled);
    EXPECT_EQ(QFileInfo(partial()).size(), half) << "a pause keeps the partial download";

    server.setFault(kArchive, Fault::None);
    // Resuming with no fault finishes the download, again from the same offset, so the stalled
    // transfer added nothing; the finished archive matches the server's copy byte for byte.
    QTest::mouseClick(tile->functionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return guide->state == GuideDownloadStateDownloaded; }));
    EXPECT_EQ(testsupport::readFile(bookArchive()), testsupport::readFile(server.contentDir() + kArchive));
    EXPECT_EQ(archiveRequests().back().headers.value("range"), QStringLiteral("bytes=%1-").arg(half));
    EXPECT_TRUE(tile->progressHUD()->isHidden());
}

// Pressing the delete badge on a running download tells the owner and cancels the request. It also
// takes the guide off the list and removes the guide's book folder.
TEST_F(VKGuideViewTest, DeletingARunningDownloadLeavesNoArchiveBehind)
{
    server.setFault(kArchive, Fault::Stall);
    const auto guide = listedGuide(GuideDownloadStateWaiting);
    guide->deleteMode = true;
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    ASSERT_TRUE(waitFor([&] { return guide->state == GuideDownloadStateTileDownloading; }));
    const auto request = tile->request();
    testsupport::writeFile(FilePathAttr::getBookPath() + "/3/pdf/3.pdf", "pdf");

    // On touch-down, without asking.
    QTest::mousePress(tile->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(owner.deleted, 1);
    EXPECT_EQ(request->state(), platform::net::DownloadRequest::State::Cancelled);
    EXPECT_EQ(VKDownloadData::sharedInstance().getGuideWithName(guide->guideName), nullptr);
    EXPECT_FALSE(QFileInfo::exists(FilePathAttr::getBookPath() + "/3"));

    // With the stall lifted and the network idle, the cancelled transfer must not have written the
    // archive or a partial file.
    server.setFault(kArchive, Fault::None);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_FALSE(QFile::exists(bookArchive()));
    EXPECT_FALSE(QFile::exists(partial()));
}

TEST_F(VKGuideViewTest, DeletingNeverFollowsALinkOutOfTheBookFolder)
{
    // The book folder entry for guide 3 is a symlink to a folder outside it, and the guide's
    // pinyin name climbs out of the book folder.
    QTemporaryDir outside;
    testsupport::writeFile(outside.path() + "/keep.pdf", "keep");
    QDir().mkpath(FilePathAttr::getBookPath());
    ASSERT_TRUE(QFile::link(outside.path(), FilePathAttr::getBookPath() + "/3"));
    const auto guide = listedGuide(GuideDownloadStateDownloaded);
    guide->guideNamePy = QStringLiteral("../escape");
    guide->deleteMode = true;
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    QTest::mousePress(tile->deleteButton(), Qt::LeftButton);
    // Deleting must leave the outside file in place, and book/3 must no longer be a link.
    EXPECT_TRUE(QFile::exists(outside.path() + "/keep.pdf"));
    EXPECT_FALSE(QFileInfo(FilePathAttr::getBookPath() + "/3").isSymLink());
}

// The tile is given its own download data; the shared list is emptied so only that list holds the
// guide.
TEST_F(VKGuideViewTest, ATileGivenADownloadListRecordsItsActionsThereAlone)
{
    server.setFault(kArchive, Fault::Stall);
    const auto guide = listedGuide(GuideDownloadStatePaused);
    VKDownloadData::sharedInstance().getDownloadGuideList().clear();
    VKDownloadData downloads;
    // Starts from the archive the program's list wrote.
    downloads.getDownloadGuideList().clear();
    // A copy, not the guide itself, so the waiting state seen below can come only from the tile
    // writing to this list.
    const auto record = std::make_shared<VKGuide>(*guide);
    downloads.addDownloadGuide(record);
    std::unique_ptr<VKGuideView> tile(new VKGuideView({0, 0, 185, 237}, downloads, &host));
    tile->setDelegate(&owner);
    tile->show();
    tile->setGuide(guide);

    // Restart on the paused guide marks the record waiting; a delete press then empties this list
    // and notifies the owner once.
    QTest::mouseClick(tile->functionButton(), Qt::LeftButton);
    EXPECT_EQ(record->state, GuideDownloadStateWaiting);
    guide->deleteMode = true;
    tile->setGuide(guide);
    QTest::mousePress(tile->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(downloads.getDownloadGuideList().isEmpty());
    EXPECT_EQ(owner.deleted, 1);
}

TEST_F(VKGuideViewTest, ALongPressReachesTheOwnerOnlyOnDeleteModeTilesOutsideDeleteMode)
{
    // The clock starts at 0, and the long press fires at 500 ms: nothing at 499, the callback at
    // 500. It reaches the owner only when the tile is in delete mode and the guide is not. The
    // release counts as a tap only when the tile is not in delete mode.
    Clock::useManual(0);
    const struct {
        bool tileDeleteMode;
        bool guideDeleteMode;
        int longPresses;
    } rows[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.tileDeleteMode << row.guideDeleteMode);
        // Reset per row because each row's tile reports to the same owner.
        owner.longPressed = 0;
        owner.touched = 0;
        const auto guide = listedGuide(GuideDownloadStateDownloaded);
        guide->deleteMode = row.guideDeleteMode;
        std::unique_ptr<VKGuideView> tile(makeTile(guide));
        tile->setDeleteMode(row.tileDeleteMode);
        QTest::mousePress(tile->coverImageView(), Qt::LeftButton, {}, {40, 60});
        Clock::advance(499);
        EXPECT_EQ(owner.longPressed, 0);
        Clock::advance(1);
        EXPECT_EQ(owner.longPressed, row.longPresses);
        QTest::mouseRelease(tile->coverImageView(), Qt::LeftButton, {}, {40, 60});
        EXPECT_EQ(owner.touched, row.tileDeleteMode ? 0 : 1) << "the release that ends a long press is no tap";
    }
}

TEST_F(VKGuideViewTest, ProgressIsShownAndRepostedForTheDetailPanel)
{
    const auto guide = listedGuide(GuideDownloadStatePaused);
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    QVariantMap posted;
    QObject observer;
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        &observer, detailVCDownloadProgressNotification, [&](const QVariantMap &userInfo) { posted = userInfo; });
    // 0.4 of 2.5M shows "1.00M/2.5M". The notification carries the guide id and the megabytes
    // received, 1.0, rather than the fraction.
    tile->setProgress(0.4f);
    EXPECT_EQ(tile->progressLabel()->text(), QStringLiteral("1.00M/2.5M"));
    EXPECT_NEAR(tile->progressHUD()->progress(), 0.4, 1e-6);
    EXPECT_EQ(posted.value("guideId").toInt(), kId);
    EXPECT_NEAR(posted.value("progress").toDouble(), 1.0, 1e-6);

    // A file whose size the server did not say: the bytes received, over the guide's size.
    posted.clear();
    // 1,500,000 bytes shows "1.50M/2.5M", progress 1.5 / 2.5 = 0.6, and posts 1.5.
    tile->setReceived(1'500'000);
    EXPECT_EQ(tile->progressLabel()->text(), QStringLiteral("1.50M/2.5M"));
    EXPECT_NEAR(tile->progressHUD()->progress(), 0.6, 1e-6);
    EXPECT_NEAR(posted.value("progress").toDouble(), 1.5, 1e-6);
}

// The shade appears over the cover at 0.4 alpha on press, at the cover's geometry, and hides on
// release.
TEST_F(VKGuideViewTest, PressShadeFollowsThePress)
{
    const auto guide = listedGuide(GuideDownloadStateNone);
    std::unique_ptr<VKGuideView> tile(makeTile(guide));
    QTest::mousePress(tile->coverImageView(), Qt::LeftButton, {}, {40, 60});
    EXPECT_FALSE(tile->touchView()->isHidden());
    EXPECT_NEAR(tile->touchView()->palette().window().color().alphaF(), 0.4, 0.01);
    EXPECT_EQ(tile->touchView()->geometry(), tile->coverImageView()->geometry());
    QTest::mouseRelease(tile->coverImageView(), Qt::LeftButton, {}, {40, 60});
    EXPECT_TRUE(tile->touchView()->isHidden());
}

TEST_F(VKGuideViewTest, ScreenshotsOfEachState)
{
    server.setFault(kArchive, Fault::Stall);
    host.resize(185, 237);
    host.setStyleSheet(QStringLiteral("background: black;"));
    auto &images = platform::net::ImageCache::shared();
    // The cover is fetched once at the tile's cover size before the loop, so each tile can show it
    // in its screenshot.
    const QString cover = listedGuide(GuideDownloadStateNone)->tileCoverUrl();
    // Decoded to the tile's cover, as the tile asks for it.
    bool fetched = false;
    images.fetchFitted(cover, {VKGuideView::kCoverWidth, VKGuideView::kCoverHeight}, &host,
                       [&fetched](const QImage &) { fetched = true; });
    ASSERT_TRUE(waitFor([&] { return fetched; }));
    // Taken before the event loop runs again: the queue would start the waiting download.
    for (int state : {0, 1, 2, 3, 4, 5}) {
        VKDownloadData::sharedInstance().getDownloadGuideList().clear();
        const auto guide = listedGuide(state);
        // Updated now, so the new badge shows; state 2 is shot in delete mode to capture the
        // badge.
        guide->guideUpdateTime = Clock::nowMs() / 1000;
        guide->deleteMode = state == 2;
        std::unique_ptr<VKGuideView> tile(makeTile(guide));
        // States 1 and 4 show the HUD, given 0.4 so the shot has partial progress.
        if (state == 1 || state == 4)
            tile->setProgress(0.4f);
        testsupport::Screenshots::save(&host, "library", QStringLiteral("guide-tile-state-%1").arg(state));
        // Cancelled so the next state's tile starts without this request.
        if (tile->request())
            DownloadManageQueue::defaultManage().cancelRequest(tile->request());
    }
}

} // namespace
