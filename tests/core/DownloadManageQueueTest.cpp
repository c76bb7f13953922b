/*
 * Drives the shared download queue against a local guide server under a temporary home. Each test
 * lists guides on the shared download data, queues a request built from a guide with a Watcher as
 * its delegate, and waits with a deadline for the delegate calls or notifications it expects.
 * Requests run one at a time. On finish, the guide is marked downloaded and archived before the
 * detail and update-badge notifications go out; a failure pauses the guide and notifies only the
 * detail panel. Server faults and shaped answers cover stalls, drops, error codes, damaged
 * archives and bodies sent without a length.
 */
#include "core/DownloadManageQueue.h"
#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ImageCache.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/ShapedAnswerServer.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using platform::foundation::NotificationCenter;
using platform::net::DownloadRequestPtr;
using platform::net::ImageCache;
using testsupport::Fault;
using testsupport::readFile;
using testsupport::ShapedAnswerServer;

namespace {

// A tile or panel showing a download.
class Watcher : public QObject, public DownloadManageQueueDelegate {
public:
    // Records the call, then runs the test's hook, so the hook sees the guides' states at the
    // moment a download starts.
    void requestDidStart(const DownloadRequestPtr &) override
    {
        heard.push_back("start");
        if (onStart)
            onStart();
    }
    void requestDidFinished(const DownloadRequestPtr &) override { heard.push_back("finish"); }
    void requestDidFail(const DownloadRequestPtr &) override { heard.push_back("fail"); }
    void setProgress(float fraction) override { progress = fraction; }
    void setReceived(qint64 bytes) override { received = bytes; }

    // Calls heard, in order; progress and received stay -1 until the queue reports them, which the
    // tests use to tell "never reported".
    std::vector<std::string> heard;
    float progress = -1;
    qint64 received = -1;
    std::function<void()> onStart;
};

class DownloadManageQueueTest : public ::testing::Test {
protected:
    // The download list is shared across tests, so it is emptied before each one.
    void SetUp() override { VKDownloadData::sharedInstance().getDownloadGuideList().clear(); }

    // A waiting guide on the download list whose archive is the server's
    // sample guide of that id.
    std::shared_ptr<VKGuide> listedGuide(int id)
    {
        // The guide points at the server's archive and cover for its id, with update time 1000
        // plus the id, and is added to the shared list.
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = id;
        guide->guideName = QStringLiteral("途笺 %1").arg(id);
        guide->zipFilePath = server.baseUrl() + archivePath(id);
        guide->guideUpdateTime = 1000 + id;
        guide->guideCoverImage = server.baseUrl() + QStringLiteral("/files/covers/%1").arg(id);
        guide->guideCoverUpdateTime = 7;
        guide->state = GuideDownloadStateWaiting;
        VKDownloadData::sharedInstance().addDownloadGuide(guide);
        return guide;
    }
    static QString archivePath(int id) { return QStringLiteral("/files/guides/%1.zip").arg(id); }

    static DownloadManageQueue &manager() { return DownloadManageQueue::defaultManage(); }
    static DownloadRequestPtr queue(const VKGuide &guide, Watcher *watcher)
    {
        // Returns what addRequest returns: nullptr when a new request was queued, or the request
        // already listed for that guide.
        return manager().addRequest(DownloadManageQueue::requestForGuide(guide), watcher);
    }
    static bool waitFor(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(done, testsupport::kHangDeadlineMs);
    }

    QByteArray served(int id) const { return readFile(server.contentDir() + archivePath(id)); }
    static QByteArray downloaded(int id)
    {
        return readFile(FilePathAttr::getBookPath() + QStringLiteral("/%1.zip").arg(id));
    }

    // Constructed before the other members, so the home is in place for the server and for every
    // path the queue uses.
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // Key for the notification observers; the failure test removes it between its cases.
    QObject observer;
};

} // namespace

TEST_F(DownloadManageQueueTest, FinishedGuideIsArchivedBeforeBothNotifications)
{
    const auto guide = listedGuide(1);
    Watcher watcher;
    std::vector<std::string> order;
    std::vector<QVariantMap> payloads;
    qint32 archivedState = -1;
    auto &center = NotificationCenter::defaultCenter();
    // Reads the state through a separate VKDownloadData rather than the shared one, so it shows
    // what was archived when the first notification arrived.
    center.addObserver(&observer, detailVCDownloadBtnNotification, [&](const QVariantMap &info) {
        order.push_back("detail");
        payloads.push_back(info);
        archivedState = VKDownloadData().getGuideWithName(guide->guideName)->state;
    });
    center.addObserver(&observer, refreshUpdatedLabelNumberNotification, [&](const QVariantMap &info) {
        order.push_back("refresh");
        payloads.push_back(info);
    });

    // nullptr: the guide had no listed request, so a new one was queued.
    EXPECT_EQ(queue(*guide, &watcher), nullptr);
    ASSERT_TRUE(waitFor([&order] { return order.size() == 2; }));
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(order, (std::vector<std::string>{"detail", "refresh"}));
    EXPECT_EQ(archivedState, GuideDownloadStateDownloaded) << "archived before the first notification";
    const QVariantMap payload{{"guideId", 1}};
    // Both notifications carry only the guide id.
    EXPECT_EQ(payloads, (std::vector<QVariantMap>{payload, payload}));
    EXPECT_EQ(guide->state, GuideDownloadStateDownloaded);
    EXPECT_FLOAT_EQ(watcher.progress, 1.0f);
    EXPECT_TRUE(downloaded(1) == served(1));

    const auto transfers = server.requestsTo(archivePath(1));
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].query.value("modified"), "100125");
    // The full cover is cached as a side effect of the download starting.
    EXPECT_TRUE(waitFor([&guide] { return ImageCache::shared().contains(guide->downloadFullCoverUrl()); }))
        << "the full cover is fetched when the download starts";
}

TEST_F(DownloadManageQueueTest, FullCoverAlreadyCachedIsNotFetchedAgain)
{
    const auto guide = listedGuide(3);
    bool cached = false;
    // Fetches the full cover first, so it is already cached before the download begins.
    ImageCache::shared().fetch(guide->downloadFullCoverUrl(), &observer, [&cached](const QImage &) { cached = true; });
    ASSERT_TRUE(waitFor([&cached] { return cached; }));
    Watcher watcher;
    queue(*guide, &watcher);
    ASSERT_TRUE(waitFor([&watcher] { return watcher.heard.size() == 2; }));
    // Still one request for guide 3's full cover: the download found it in the cache and did not
    // fetch it again.
    EXPECT_EQ(server.requestsTo("/files/covers/3/2048_1536.jpg").size(), 1u);
}

TEST_F(DownloadManageQueueTest, SecondGuideStartsWhenTheFirstHasFinished)
{
    const auto first = listedGuide(1);
    const auto second = listedGuide(2);
    Watcher firstWatcher;
    Watcher secondWatcher;
    std::vector<qint32> states; // at each start: the first guide's, then the second's
    // Each start records the first guide's state, then the second's; the second watcher shares the
    // same hook.
    firstWatcher.onStart = [&] { states.insert(states.end(), {first->state, second->state}); };
    secondWatcher.onStart = firstWatcher.onStart;

    queue(*first, &firstWatcher);
    queue(*second, &secondWatcher);
    ASSERT_TRUE(waitFor([&secondWatcher] { return secondWatcher.heard.size() == 2; }));
    // At the first start the second guide is still waiting; at the second start the first is
    // already downloaded, so the two downloads never overlap.
    EXPECT_EQ(states, (std::vector<qint32>{GuideDownloadStateDownloading, GuideDownloadStateWaiting,
                                           GuideDownloadStateDownloaded, GuideDownloadStateDownloading}));
    EXPECT_EQ(firstWatcher.heard, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(secondWatcher.heard, (std::vector<std::string>{"start", "finish"}));
    EXPECT_TRUE(downloaded(2) == served(2));
}

TEST_F(DownloadManageQueueTest, DownloadOutlivesItsDelegateAndTheNextOneTakesItOver)
{
    const auto guide = listedGuide(1);
    // Stall holds the transfer open, so the download is still running when its delegate goes away.
    server.setFault(archivePath(1), Fault::Stall);
    auto leaving = std::make_unique<Watcher>();
    const DownloadRequestPtr request = DownloadManageQueue::requestForGuide(*guide);
    ASSERT_EQ(manager().addRequest(request, leaving.get()), nullptr);
    ASSERT_TRUE(waitFor([&guide] { return guide->state == GuideDownloadStateDownloading; }));
    // The delegate is destroyed mid-transfer, and the download carries on without it.
    leaving.reset();

    Watcher passedOver;
    // Queueing the same guide again hands back the listed request and makes the new watcher its
    // delegate.
    EXPECT_EQ(queue(*guide, &passedOver), request) << "the listed request, not a second one";
    Watcher current;
    // A later call takes the delegate role over again, leaving passedOver with nothing.
    EXPECT_EQ(queue(*guide, &current), request);
    server.setFault(archivePath(1), Fault::None);

    ASSERT_TRUE(waitFor([&current] { return !current.heard.empty(); }));
    // Only "finish": the start happened before this watcher took over.
    EXPECT_EQ(current.heard, std::vector<std::string>{"finish"});
    EXPECT_FLOAT_EQ(current.progress, 1.0f);
    EXPECT_TRUE(passedOver.heard.empty());
    EXPECT_EQ(passedOver.progress, -1);
    // One transfer only: changing delegates did not restart the download.
    EXPECT_EQ(server.requestsTo(archivePath(1)).size(), 1u);
    EXPECT_TRUE(downloaded(1) == served(1));
}

// The detail panel is told of the failure (it shows the list's state again);
// the update badge is not: no downloaded guide changed.
TEST_F(DownloadManageQueueTest, AnswerThatIsNotTheArchiveFailsWithState3)
{
    struct Case {
        const char *name;
        int guideId;
        Fault fault;
        bool damaged;
    };
    // Guide 99 has no archive on the server.
    for (const Case &c : {Case{"not found", 99, Fault::None, false}, Case{"server error", 1, Fault::Error500, false},
                          Case{"damaged archive", 2, Fault::None, true}}) {
        SCOPED_TRACE(c.name);
        // The three cases use guides 99, 1 and 2, so each one lists its own guide.
        const auto guide = listedGuide(c.guideId);
        server.setFault(archivePath(c.guideId), c.fault);
        if (c.damaged)
            server.setAnswer(archivePath(c.guideId), 200, QByteArray(50'000, 'x'), QStringLiteral("application/zip"));
        std::vector<std::pair<std::string, qint32>> announced; // each notification, with the guide's state then
        auto &center = NotificationCenter::defaultCenter();
        // These observers capture this iteration's guide and list by reference, so they are
        // removed at the end of each case, before those go out of scope.
        center.addObserver(&observer, detailVCDownloadBtnNotification, [&](const QVariantMap &info) {
            EXPECT_EQ(info, (QVariantMap{{"guideId", c.guideId}}));
            announced.emplace_back("detail", guide->state);
        });
        center.addObserver(&observer, refreshUpdatedLabelNumberNotification,
                           [&](const QVariantMap &) { announced.emplace_back("refresh", guide->state); });
        Watcher watcher;
        queue(*guide, &watcher);
        ASSERT_TRUE(waitFor([&watcher] { return watcher.heard.size() == 2; }));
        EXPECT_EQ(watcher.heard, (std::vector<std::string>{"start", "fail"}));
        // Every failure leaves the guide paused, whichever way it failed.
        EXPECT_EQ(guide->state, GuideDownloadStatePaused);
        EXPECT_FALSE(QFile::exists(FilePathAttr::getBookPath() + QStringLiteral("/%1.zip").arg(c.guideId)));
        // Only the detail panel is told, and it already sees the paused state.
        EXPECT_EQ(announced, (std::vector<std::pair<std::string, qint32>>{{"detail", GuideDownloadStatePaused}}));
        center.removeObserver(&observer);
        // Clears faults and set answers, so the next case starts from the plain server.
        server.reset();
    }
}

// Sent without a length, as servers that stream it send it, the archive is
// whole when its transfer ended cleanly and it opens as a zip; one cut short
// by a close does not open, and fails.
TEST_F(DownloadManageQueueTest, AnArchiveSentWithoutALengthFinishesWhenWhole)
{
    using Shape = ShapedAnswerServer::Shape;
    const QByteArray archive = served(1);
    const struct {
        const char *what;
        Shape shape;
        QByteArray body;
        qint32 state;
    } cases[] = {
        {"in chunks", Shape::Chunked, archive, GuideDownloadStateDownloaded},
        {"ended by closing", Shape::Closed, archive, GuideDownloadStateDownloaded},
        {"ended by closing half-way", Shape::Closed, archive.left(archive.size() / 2), GuideDownloadStatePaused},
    };
    // Each case lists a fresh guide, ids 11 to 13, so their saved files do not collide.
    int id = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A server that sends the given body in the given shape, without a length.
        ShapedAnswerServer shaped(c.shape, c.body);
        const auto guide = listedGuide(++id);
        // The archive comes from the shaped server instead of the guide server.
        guide->zipFilePath = shaped.url().toString();
        Watcher watcher;
        queue(*guide, &watcher);
        ASSERT_TRUE(waitFor([&watcher] { return watcher.heard.size() == 2; }));
        EXPECT_EQ(guide->state, c.state);
        // Received counts every byte sent, which is half the archive in the last case.
        EXPECT_EQ(watcher.received, c.body.size());
        EXPECT_FLOAT_EQ(watcher.progress, -1) << "no fraction of an unknown size";
        // A whole archive is saved as the guide's file; the cut one leaves no file.
        if (c.state == GuideDownloadStateDownloaded)
            EXPECT_TRUE(downloaded(id) == archive);
        else
            EXPECT_FALSE(QFile::exists(FilePathAttr::getBookPath() + QStringLiteral("/%1.zip").arg(id)));
    }
}

TEST_F(DownloadManageQueueTest, ANewEditionOnTheServerIsDownloadedWholeNotJoinedToTheOldPartial)
{
    // Runs once with the update time kept and once with it changed, to compare whether the second
    // request resumes.
    for (const bool updateTimeChanged : {false, true}) {
        SCOPED_TRACE(updateTimeChanged ? "new update time" : "same update time");
        // Removes the previous round's file, so each round's result comes only from its own
        // downloads.
        QFile::remove(FilePathAttr::getBookPath() + "/1.zip");
        // The server's archive for id 1 starts out as guide 3's archive, the old edition.
        testsupport::writeFile(server.contentDir() + archivePath(1),
                               readFile(server.contentDir() + "/files/guides/3.zip"));
        const auto guide = listedGuide(1);
        // Drop cuts the transfer, leaving a partial temporary file of the old edition.
        server.setFault(archivePath(1), Fault::Drop);
        Watcher cut;
        queue(*guide, &cut);
        ASSERT_TRUE(waitFor([&cut] { return cut.heard.size() == 2; }));
        ASSERT_GT(QFile(FilePathAttr::getTempPath() + "/1.zip.tmp").size(), 0);

        server.setFault(archivePath(1), Fault::None);
        // The server now serves guide 2's archive under id 1, a new edition.
        testsupport::writeFile(server.contentDir() + archivePath(1),
                               readFile(server.contentDir() + "/files/guides/2.zip"));
        if (updateTimeChanged)
            guide->guideUpdateTime = 5000;
        Watcher resumed;
        queue(*guide, &resumed);
        ASSERT_TRUE(waitFor([&resumed] { return resumed.heard.size() == 2; }));
        EXPECT_EQ(resumed.heard, (std::vector<std::string>{"start", "finish"}));
        // In both rounds the saved file equals the new edition, never the old partial joined to
        // it.
        EXPECT_TRUE(downloaded(1) == served(1));
        // A range request is sent only when the update time is unchanged.
        EXPECT_EQ(server.requestsTo(archivePath(1)).back().headers.contains("range"), !updateTimeChanged);
    }
}

TEST_F(DownloadManageQueueTest, AFileThatIsNotAZipNeverReplacesTheGuide)
{
    const auto guide = listedGuide(1);
    // A guide already on disk, which must survive the failed download.
    testsupport::writeFile(FilePathAttr::getBookPath() + "/1.zip", "the guide on disk");
    // 4096 bytes of 'z' with a zip type and status 200.
    server.setAnswer(archivePath(1), 200, QByteArray(4096, 'z'), "application/zip");
    Watcher watcher;
    queue(*guide, &watcher);
    ASSERT_TRUE(waitFor([&watcher] { return watcher.heard.size() == 2; }));
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"start", "fail"}));
    EXPECT_EQ(guide->state, GuideDownloadStatePaused);
    // The old file stays as it was, and the temporary file is removed.
    EXPECT_EQ(downloaded(1), "the guide on disk");
    EXPECT_FALSE(QFile::exists(FilePathAttr::getTempPath() + "/1.zip.tmp"));
}

TEST_F(DownloadManageQueueTest, CancelledDownloadLetsTheNextRunAndCanBeQueuedAgain)
{
    const auto first = listedGuide(1);
    const auto second = listedGuide(2);
    // The first download stalls, so it is still running when cancelled, with the second queued
    // behind it.
    server.setFault(archivePath(1), Fault::Stall);
    Watcher firstWatcher;
    Watcher secondWatcher;
    queue(*first, &firstWatcher);
    queue(*second, &secondWatcher);
    ASSERT_TRUE(waitFor([&first] { return first->state == GuideDownloadStateDownloading; }));

    // A freshly built request for the same guide is enough to cancel the running one.
    manager().cancelRequest(DownloadManageQueue::requestForGuide(*first));
    ASSERT_TRUE(waitFor([&secondWatcher] { return secondWatcher.heard.size() == 2; }));
    EXPECT_EQ(firstWatcher.heard, std::vector<std::string>{"start"}) << "a cancel is not reported";
    EXPECT_EQ(first->state, GuideDownloadStateDownloading) << "the caller sets the state";

    server.setFault(archivePath(1), Fault::None);
    // After the cancel the request is gone from the list, so queueing the guide again creates a
    // new one.
    EXPECT_EQ(queue(*first, &firstWatcher), nullptr) << "no longer listed";
    // Three calls in all: the first start, a second start, then finish.
    ASSERT_TRUE(waitFor([&firstWatcher] { return firstWatcher.heard.size() == 3; }));
    EXPECT_EQ(firstWatcher.heard.back(), "finish");
    EXPECT_TRUE(downloaded(1) == served(1));
}
