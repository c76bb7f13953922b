/*
 * Tests DetailActions, the logic behind a guide's detail panel. It covers the download gate built
 * from a stored limit, a stored count, the login state and reachability, and whether an opener or
 * the panel itself starts a download. Other tests follow how progress and finish notifications
 * update the labels, and which state the panel shows after a failed download. The rest cover the
 * update alert, reading from the cover, how long observers live, deleting an older edition's PDF,
 * the share popover and the comment row. The DetailPanelTest fixture supplies the window, the
 * local server, guide records, alerts and analytics counts. Each case opens a panel through
 * DetailPanelOpener and closes it before the next.
 */
#include "library/DetailActions.h"

#include "account/LoginState.h"
#include "account/LoginViewController.h"
#include "account/ShareKitViewController.h"
#include "library/DetailPanelFixture.h"
#include "library/VKGuideView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Popover.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderViewController.h"
#include "support/HangDeadline.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"

#include <QFile>

using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::View;
using screenchecks::analyticsEvents;
using screenchecks::countEvents;

namespace {

// Keys in the shared defaults for the download limit and the count of downloads made so far.
const QString kLimit = QStringLiteral("mobileDownloadLimit");
const QString kCount = QStringLiteral("downloadGuideCount");

class DetailActionsTest : public DetailPanelTest {
protected:
    // Logging out comes before the base teardown, so no login reaches the next test.
    void TearDown() override
    {
        LoginState::logOut();
        DetailPanelTest::TearDown();
    }
    // The right label's texts in these tests derive from this 12.5 MB size, such as "12.5MB" and
    // "6.25MB/12.5MB".
    std::shared_ptr<VKGuide> sized(int id)
    {
        auto guide = record(id);
        guide->guideSize = 12.5;
        guide->guidePageCount = 48;
        return guide;
    }
    // A downloaded guide whose catalogue copy is newer, with a log.
    std::shared_ptr<VKGuide> updatable(int id)
    {
        auto listed = downloaded(id);
        listed->guideSize = 12.5;
        listed->guideUpdateLog = QStringLiteral("新增了地图");
        // The catalogue copy's update time of 2000 is what makes the download button offer an
        // update. The log text becomes the alert's second label.
        auto newer = catalogued(id);
        newer->guideUpdateTime = 2000;
        return listed;
    }
    LoginViewController *loginScreen()
    {
        // The login screen is found by its view's object name, then mapped back to the controller
        // that owns that view.
        QWidget *view = window.findChild<QWidget *>(QStringLiteral("loginView"));
        return view ? qobject_cast<LoginViewController *>(platform::ui::ViewController::owning(view)) : nullptr;
    }
    ReaderViewController *reader() const
    {
        return qobject_cast<ReaderViewController *>(root->presentedViewController());
    }
    static void setDefault(const QString &key, std::optional<int> value)
    {
        // An empty optional removes the key, so a case can test behaviour with no stored value.
        if (value)
            UserDefaults::standard().setObject(key, *value);
        else
            UserDefaults::standard().remove(key);
    }
    // Progress is posted in megabytes with an int guideId, and the label shows two decimals, so
    // 3.256 reads "3.26MB".
    static void postProgress(int id, double megabytes)
    {
        NotificationCenter::defaultCenter().post(detailVCDownloadProgressNotification,
                                                 {{"guideId", id}, {"progress", megabytes}});
    }
    // As the queue does: the listed guide is downloaded when the panel hears of it.
    void postFinished(int id)
    {
        // The listed record is marked downloaded before the post, which carries the id as text.
        VKDownloadData::sharedInstance().setGuideState(GuideDownloadStateDownloaded, record(id)->guideName);
        NotificationCenter::defaultCenter().post(detailVCDownloadBtnNotification, {{"guideId", QString::number(id)}});
    }
};

TEST_F(DetailActionsTest, TheGateAsksForLoginAtTheLimitThenForTheNetwork)
{
    enum class Outcome { Download, LoginPrompt, OfflineToast };
    struct Case {
        std::optional<int> limit;
        int count;
        bool loggedIn;
        bool online;
        Outcome outcome;
        int storedCount;
    };
    // A missing limit acts as 5 and is stored as 5. A logged-out user at or over the limit gets
    // the login prompt, even offline. Below the limit, being offline shows the toast. Logging in
    // skips the limit. Only a download raises the count, so {5, 7, logged in, online} downloads
    // and stores 8.
    const Case cases[] = {
        {std::nullopt, 4, false, true, Outcome::Download, 5},
        {std::nullopt, 5, false, true, Outcome::LoginPrompt, 5},
        {5, 4, false, true, Outcome::Download, 5},
        {5, 5, false, true, Outcome::LoginPrompt, 5},
        {5, 7, false, true, Outcome::LoginPrompt, 7},
        {5, 5, false, false, Outcome::LoginPrompt, 5},
        {5, 4, false, false, Outcome::OfflineToast, 4},
        {5, 5, true, true, Outcome::Download, 6},
        {5, 7, true, true, Outcome::Download, 8},
        {5, 7, true, false, Outcome::OfflineToast, 7},
        {std::nullopt, 7, true, true, Outcome::Download, 8},
    };
    int id = 100;
    for (const Case &c : cases) {
        // A fresh guide id per case, 101 to 111, keeps one case's download state from affecting
        // the next.
        SCOPED_TRACE(id + 1);
        setDefault(kLimit, c.limit);
        setDefault(kCount, c.count);
        if (c.loggedIn)
            LoginState::logIn(QStringLiteral("reader"), QStringLiteral("token"));
        else
            LoginState::logOut();
        Reachability::setOverride(c.online ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable);
        DetailOpener opener;
        const auto guide = sized(++id);
        DetailViewController *panel = DetailPanelOpener::open(guide, &opener);

        press(downloadButton(panel));
        EXPECT_EQ(alert() != nullptr, c.outcome == Outcome::LoginPrompt);
        EXPECT_EQ(screenchecks::showsOfflineToast(&window), c.outcome == Outcome::OfflineToast);
        EXPECT_EQ(opener.clicked.size(), c.outcome == Outcome::Download ? 1 : 0);
        EXPECT_EQ(guide->state, c.outcome == Outcome::Download ? GuideDownloadStateWaiting : GuideDownloadStateNone);
        EXPECT_EQ(UserDefaults::standard().integerForKey(kCount), c.storedCount);
        EXPECT_EQ(UserDefaults::standard().integerForKey(kLimit), c.limit.value_or(5));
        // Dismissing the alert and removing the toast leaves the window clear for the next case's
        // checks.
        if (alert())
            answerAlert(0);
        View::removeViewWithTag(&window, Toast::kToastTag);
        panel->tap();
    }
}

TEST_F(DetailActionsTest, ALoginUnlocksTheDownloadWithoutCountingIt)
{
    setDefault(kLimit, 5);
    setDefault(kCount, 5);
    DetailOpener opener;
    const auto guide = sized(120);
    DetailViewController *panel = DetailPanelOpener::open(guide, &opener);
    press(downloadButton(panel));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertText(0), QStringLiteral("取消"));
    EXPECT_EQ(alertText(1), QStringLiteral("立即登录"));
    EXPECT_EQ(alertLabels(), QStringList{QStringLiteral("您登录之后才能下载更多途笺。")});
    testsupport::Screenshots::save(&window, "detail", "alert-download-login");

    // Button 1 logs the DownloadLogin event and opens a login screen marked as a download login,
    // with the panel's actions as its delegate.
    answerAlert(1);
    EXPECT_EQ(countEvents("DownloadLogin"), 1);
    LoginViewController *login = loginScreen();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->downloadFlag());
    EXPECT_EQ(login->loginDelegate(), panel->actions());
    EXPECT_NE(View::viewWithTag(&window, LoginViewController::kDimViewTag), nullptr);
    testsupport::Screenshots::save(&window, "detail", "login-over-panel");

    LoginState::logIn(QStringLiteral("reader"), QStringLiteral("token"));
    // A download unlocked by login starts through the opener but does not raise the count, which
    // stays at 5.
    panel->actions()->loginDidSuccessedAndDownload();
    EXPECT_EQ(opener.clicked, VKGuideList{guide});
    EXPECT_EQ(guide->state, GuideDownloadStateWaiting);
    EXPECT_EQ(UserDefaults::standard().integerForKey(kCount), 5);
    EXPECT_FALSE(downloadButton(panel)->isEnabled());
    EXPECT_EQ(rightText(panel), QStringLiteral("等待下载/12.5MB"));
}

TEST_F(DetailActionsTest, ALoginWithoutNetworkShowsTheToastAndStartsNothing)
{
    DetailOpener opener;
    const auto guide = sized(121);
    DetailViewController *panel = DetailPanelOpener::open(guide, &opener);
    // The network is checked again after login, so being offline now starts nothing.
    Reachability::setOverride(NetworkStatus::NotReachable);
    panel->actions()->loginDidSuccessedAndDownload();
    EXPECT_TRUE(screenchecks::showsOfflineToast(&window));
    EXPECT_TRUE(opener.clicked.isEmpty());
    EXPECT_EQ(guide->state, GuideDownloadStateNone);
}

TEST_F(DetailActionsTest, CancellingTheDownloadLoginIsRecorded)
{
    setDefault(kLimit, 5);
    setDefault(kCount, 5);
    DetailViewController *panel = DetailPanelOpener::open(sized(122), nullptr);
    press(downloadButton(panel));
    answerAlert(0);
    EXPECT_EQ(countEvents("DownloadLoginCancel"), 1);
    EXPECT_EQ(loginScreen(), nullptr);
}

TEST_F(DetailActionsTest, TheOpenerStartsTheDownloadOnlyWhenItShowsTheGuide)
{
    setDefault(kLimit, 100);
    struct Case {
        int state;
        bool click, find, finds, hasOpener;
        bool openerStarts;
    };
    // The opener starts the download only when click, find and finds are all true and the guide is
    // new or paused. In every other case, including a waiting guide with no opener, the panel
    // downloads the archive itself.
    const Case cases[] = {
        {GuideDownloadStateNone, true, true, true, true, true},
        {GuideDownloadStatePaused, true, true, true, true, true},
        {GuideDownloadStateNone, true, true, false, true, false},
        {GuideDownloadStateNone, true, false, true, true, false},
        {GuideDownloadStateNone, false, true, true, true, false},
        {GuideDownloadStateWaiting, true, true, true, false, false},
    };
    int id = 130;
    for (const Case &c : cases) {
        SCOPED_TRACE(id + 1);
        DetailOpener opener;
        opener.click = c.click;
        opener.find = c.find;
        opener.finds = c.finds;
        const auto guide = sized(++id);
        guide->state = c.state;
        server.clearRequests();
        DetailViewController *panel = DetailPanelOpener::open(guide, c.hasOpener ? &opener : nullptr);

        press(downloadButton(panel));
        EXPECT_EQ(VKDownloadData::sharedInstance().getGuideWithName(guide->guideName), guide);
        // Each press logs one detailClickDownload, so after case n the count is n, which is id -
        // 130.
        EXPECT_EQ(countEvents("detailClickDownload"), id - 130);
        if (c.openerStarts) {
            EXPECT_EQ(opener.clicked, VKGuideList{guide});
            EXPECT_EQ(panel->actions()->request(), nullptr);
            ASSERT_TRUE(testsupport::waitForNetworkIdle());
            // When the opener starts it, the panel makes no request and the server never sees the
            // archive fetch.
            EXPECT_TRUE(server.requestsTo("/files/guides/1.zip").empty());
        } else {
            EXPECT_TRUE(opener.clicked.isEmpty());
            ASSERT_TRUE(QTest::qWaitFor([&] { return guide->state == GuideDownloadStateDownloaded; },
                                        testsupport::kHangDeadlineMs));
            EXPECT_EQ(server.requestsTo("/files/guides/1.zip").size(), 1u);
            EXPECT_TRUE(showsImage(downloadButton(panel), "btn_detail_open")) << "told of the finish";
            EXPECT_TRUE(downloadButton(panel)->isEnabled());
            EXPECT_EQ(rightText(panel), QStringLiteral("12.5MB"));
        }
        panel->clickCloseButton();
    }
    // Six presses, one per case, leave the stored count at 6, whichever side started the download.
    EXPECT_EQ(UserDefaults::standard().integerForKey(kCount), 6);
}

// However a download fails, whether the panel or the opener's tile drives it,
// the panel ends showing the state the download list holds for the guide, as
// a panel opened then would.
TEST_F(DetailActionsTest, AFailedDownloadLeavesThePanelShowingTheListsState)
{
    setDefault(kLimit, 100);
    const QString archive = QStringLiteral("/files/guides/1.zip");
    const struct {
        const char *failure;
        bool damaged; // else the server answers 500
        bool tileDrives;
    } cases[] = {
        {"damaged archive, the panel drives", true, false},
        {"damaged archive, a tile drives", true, true},
        {"server error, the panel drives", false, false},
        {"server error, a tile drives", false, true},
    };
    int id = 145;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        if (c.damaged)
            server.setAnswer(archive, 200, QByteArray(50'000, 'x'), QStringLiteral("application/zip"));
        else
            server.setFault(archive, testsupport::Fault::Error500);
        const auto guide = sized(++id);
        DetailOpener opener;
        DetailViewController *panel = DetailPanelOpener::open(guide, c.tileDrives ? &opener : nullptr);
        // The tile drives the download only when it is handed the guide, which happens in the tile
        // cases.
        VKGuideView tile(QRect(0, 0, VKGuideView::kCoverWidth, VKGuideView::kCoverHeight));
        press(downloadButton(panel));
        if (c.tileDrives) {
            ASSERT_EQ(opener.clicked, VKGuideList{guide});
            tile.setGuide(guide);
        }
        const auto listed = VKDownloadData::sharedInstance().getGuideWithName(guide->guideName);
        ASSERT_NE(listed, nullptr);
        // A failure leaves the listed record paused. The long wait allows for the failed download
        // to finish its work.
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed->state == GuideDownloadStatePaused; }, 60000));
        ASSERT_TRUE(testsupport::waitForNetworkIdle(60000));
        EXPECT_EQ(server.requestsTo(archive).size(), 1u);
        EXPECT_EQ(panel->guide(), listed);
        EXPECT_EQ(rightText(panel), QStringLiteral("等待下载/12.5MB"));
        EXPECT_TRUE(showsImage(downloadButton(panel), "btn_detail_downing"));
        EXPECT_TRUE(downloadButton(panel)->isEnabled()) << "the download can be tried again";
        panel->clickCloseButton();
        // Resetting the server drops this case's fault or answer before the next case.
        server.reset();
    }
}

TEST_F(DetailActionsTest, ThePanelsOwnDownloadReportsItsProgressInTheRightLabel)
{
    DetailViewController *panel = DetailPanelOpener::open(sized(140), nullptr);
    // Half of 12.5 MB reads 6.25MB.
    panel->actions()->setProgress(0.5f);
    EXPECT_EQ(rightText(panel), QStringLiteral("6.25MB/12.5MB"));
    // A file whose size the server did not say: the bytes received.
    panel->actions()->setReceived(3'000'000);
    EXPECT_EQ(rightText(panel), QStringLiteral("3.00MB/12.5MB"));
}

TEST_F(DetailActionsTest, NotificationsOfOtherGuidesAreIgnored)
{
    DetailViewController *panel = DetailPanelOpener::open(sized(141), nullptr);
    press(downloadButton(panel));
    ASSERT_EQ(rightText(panel), QStringLiteral("等待下载/12.5MB"));

    // Progress and finish for guide 142 leave guide 141's panel unchanged.
    postProgress(142, 3.0);
    postFinished(142);
    EXPECT_EQ(rightText(panel), QStringLiteral("等待下载/12.5MB"));
    EXPECT_FALSE(downloadButton(panel)->isEnabled());

    postProgress(141, 3.256);
    EXPECT_EQ(rightText(panel), QStringLiteral("3.26MB/12.5MB"));
    postFinished(141);
    EXPECT_EQ(rightText(panel), QStringLiteral("12.5MB"));
    EXPECT_TRUE(downloadButton(panel)->isEnabled());
    EXPECT_TRUE(showsImage(downloadButton(panel), "btn_detail_open"));
}

TEST_F(DetailActionsTest, TheFinishNotificationHandsThePanelTheDownloadListsRecord)
{
    const auto listed = updatable(143);
    auto stale = record(143);
    stale->guideSize = 12.5;
    DetailViewController *panel = DetailPanelOpener::open(stale, nullptr);
    // The finish hands the panel the download list's record in place of the stale one it opened
    // with.
    postFinished(143);
    EXPECT_EQ(panel->guide(), listed);

    press(downloadButton(panel));
    EXPECT_EQ(countEvents("detailClickRead"), 1) << "state 2 is read";
    ASSERT_NE(alert(), nullptr) << "the newer catalogue edition is offered";
    EXPECT_EQ(alertText(1), QStringLiteral("立即更新"));
}

TEST_F(DetailActionsTest, UpdateAlertAnswers)
{
    struct Case {
        int button;
        bool updates;
        const char *event;
    };
    // Button 1 updates through the opener and logs tujianUpdate. Button 0 logs tujianUpdateCancel
    // and opens the current edition in the reader.
    const Case cases[] = {{1, true, "tujianUpdate"}, {0, false, "tujianUpdateCancel"}};
    int id = 150;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        DetailOpener opener;
        const auto guide = updatable(++id);
        DetailViewController *panel = DetailPanelOpener::open(guide, &opener);
        press(downloadButton(panel));
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alertText(0), QStringLiteral("下次再说"));
        EXPECT_EQ(alertLabels(), (QStringList{QStringLiteral("途笺更新"), QStringLiteral("新增了地图")}));
        // Only the first case saves a screenshot.
        if (id == 151)
            testsupport::Screenshots::save(&window, "detail", "alert-update");
        answerAlert(c.button);
        EXPECT_EQ(screenchecks::analyticsEvents().contains(qMakePair(QString(c.event), guide->guideName)), true);
        if (c.updates) {
            EXPECT_EQ(opener.updated, VKGuideList{guide});
            EXPECT_EQ(guide->state, GuideDownloadStateWaiting);
            // The guide's archive file is absent from the book folder after the update starts.
            EXPECT_FALSE(QFile::exists(book(QStringLiteral("%1.zip").arg(id))));
            EXPECT_FALSE(downloadButton(panel)->isEnabled());
            EXPECT_EQ(reader(), nullptr);
        } else {
            ASSERT_NE(reader(), nullptr) << "the old edition opens";
            EXPECT_EQ(reader()->document()->fileName(), QStringLiteral("%1.pdf").arg(id));
            reader()->doneButton(nullptr, nullptr);
        }
        panel->tap();
    }
}

// An opener that does not take the update leaves the guide waiting. The panel does not fetch the
// archive itself either.
TEST_F(DetailActionsTest, AnUpdateWithoutAnUpdatingOpenerLeavesTheGuideWaiting)
{
    DetailOpener opener;
    opener.update = false;
    const auto guide = updatable(160);
    DetailViewController *panel = DetailPanelOpener::open(guide, &opener);
    press(downloadButton(panel));
    answerAlert(1);
    EXPECT_EQ(guide->state, GuideDownloadStateWaiting);
    EXPECT_EQ(panel->actions()->request(), nullptr);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_TRUE(server.requestsTo("/files/guides/1.zip").empty());
}

TEST_F(DetailActionsTest, TheCoverReadsOnlyADownloadedGuide)
{
    DetailViewController *notDownloaded = DetailPanelOpener::open(sized(170), nullptr);
    notDownloaded->actions()->oneFingerTapCoverImageView();
    EXPECT_EQ(reader(), nullptr);
    notDownloaded->tap();

    const auto guide = downloaded(171);
    DetailViewController *panel = DetailPanelOpener::open(guide, nullptr);
    panel->actions()->oneFingerTapCoverImageView();
    ASSERT_NE(reader(), nullptr);
    EXPECT_EQ(countEvents("detailClickImageRead"), 1);
}

// The panel's observers keep working while the reader covers it and after the reader closes. Once
// the panel is closed, progress no longer reaches its header, which the QPointer shows is still
// alive.
TEST_F(DetailActionsTest, ObserversOutliveTheReaderAndGoAtClose)
{
    const auto guide = downloaded(172);
    guide->guideSize = 12.5;
    DetailViewController *panel = DetailPanelOpener::open(guide, nullptr);
    press(downloadButton(panel));
    ASSERT_NE(reader(), nullptr);
    EXPECT_EQ(reader()->document()->fileName(), QStringLiteral("172.pdf"));
    postProgress(172, 1.0);
    EXPECT_EQ(rightText(panel), QStringLiteral("1.00MB/12.5MB")) << "behind the reader";
    reader()->doneButton(nullptr, nullptr);
    EXPECT_EQ(reader(), nullptr);
    EXPECT_EQ(stack().size(), 1) << "the panel stays open under the reader";
    postProgress(172, 2.0);
    EXPECT_EQ(rightText(panel), QStringLiteral("2.00MB/12.5MB"));

    QPointer<DetailHeaderView> header = panel->headerView();
    panel->clickCloseButton();
    postProgress(172, 3.0);
    ASSERT_FALSE(header.isNull());
    EXPECT_EQ(header->rightLabel()->text(), QStringLiteral("2.00MB/12.5MB"));
}

// A stalled archive keeps the panel's own request alive, and closing the panel clears that
// request's delegate.
TEST_F(DetailActionsTest, ClosingDetachesThePanelFromItsDownload)
{
    server.setFault("/files/guides/1.zip", testsupport::Fault::Stall);
    DetailViewController *panel = DetailPanelOpener::open(sized(173), nullptr);
    press(downloadButton(panel));
    const auto request = panel->actions()->request();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->delegate(), panel->actions());
    panel->clickCloseButton();
    EXPECT_EQ(request->delegate(), nullptr);
    server.setFault("/files/guides/1.zip", testsupport::Fault::None);
}

TEST_F(DetailActionsTest, OnlyAPlainPinyinNameDeletesTheOlderEditionsPdf)
{
    struct Case {
        QString pinyin;
        QString file;
        bool deleted;
    };
    // The old PDF is deleted only for a plain name. A name with ".." or a slash leaves the file,
    // whether it lies outside the book folder or in a subfolder.
    const Case cases[] = {
        {"paris", book("paris.pdf"), true},
        {"../outside", FilePathAttr::getBookPath() + "/../outside.pdf", false},
        {"a/b", book("a/b.pdf"), false},
    };
    int id = 180;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pinyin.toStdString());
        testsupport::writeFile(c.file, "%PDF-1.4 old edition");
        auto guide = record(++id, c.pinyin);
        DetailViewController *panel = DetailPanelOpener::open(guide, nullptr);
        panel->actions()->startDownload();
        EXPECT_EQ(QFile::exists(c.file), !c.deleted);
        panel->clickCloseButton();
    }
}

TEST_F(DetailActionsTest, ShareMenuCarriesTheGuideTextsAndAFittedCover)
{
    // The share texts end with this setting's URL.
    testsupport::ScopedSetting product{"PRODUCT_WEB_URL", "http://product.example/tujian"};
    auto guide = sized(190);
    guide->guideUpdateTime = 1700000000;
    DetailViewController *panel = DetailPanelOpener::open(guide, nullptr);
    press(panel->tabBar()->shareButton());

    platform::ui::Popover *popover = panel->actions()->sharePopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverContentSize(), QSize(280, 76));
    EXPECT_EQ(popover->popoverArrowDirection(), unsigned(platform::ui::PopoverArrowDirection::Up));
    auto *menu = qobject_cast<ShareKitViewController *>(popover->contentViewController());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowTitles(), (QStringList{"通过新浪微博分享", "通过邮件分享"}));
    EXPECT_TRUE(menu->isDetail());
    EXPECT_EQ(menu->guide(), guide);
    // A plain name goes out as written.
    const QString &name = guide->guideName;
    EXPECT_EQ(menu->mailSubject(),
              QStringLiteral("嘿！我正在用%1途笺—出境旅行指南APP，对你或许有用，强烈推荐！").arg(name));
    EXPECT_TRUE(menu->shareText().startsWith(QStringLiteral("Hi~\n\n我在#栾舟途笺#App里下载了%1途笺").arg(name)));
    EXPECT_TRUE(
        menu->shareText().endsWith(QStringLiteral("下载地址是 http://product.example/tujian，快来下载看看吧！")));
    EXPECT_TRUE(menu->sinaText().startsWith(QStringLiteral("我在@栾舟网 的#栾舟途笺#App里下载了%1途笺").arg(name)));
    EXPECT_TRUE(menu->sinaText().endsWith(QStringLiteral("你也来看看 http://product.example/tujian")));
    // The shared cover is fitted to 512x384.
    EXPECT_EQ(menu->shareImage().size(), QSize(512, 384));
    EXPECT_EQ(menu->guideName(), guide->guideName);
    // The guide id, update time and page count reach the menu as text, from fields 190, 1700000000
    // and 48.
    EXPECT_EQ(menu->guideID(), QStringLiteral("190"));
    EXPECT_EQ(menu->updateTime(), QStringLiteral("1700000000"));
    EXPECT_EQ(menu->pageNum(), QStringLiteral("48"));
    EXPECT_EQ(menu->currentVC(), panel);
    testsupport::Screenshots::save(&window, "detail", "share-popover");
}

TEST_F(DetailActionsTest, TheCommentRowAsksForLoginOrOpensTheComposer)
{
    serveComments(2);
    DetailViewController *panel = DetailPanelOpener::open(sized(191), nullptr);
    press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    auto *addComment = panel->tableView()->findChild<platform::ui::Button *>("detailAddCommentButton");
    ASSERT_NE(addComment, nullptr);

    // When logged out, the add-comment button asks for login. That login is not a download login,
    // and its delegate is the panel's actions.
    press(addComment);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertLabels(), QStringList{QStringLiteral("您还没有登录，请先登录！")});
    EXPECT_EQ(alertText(1), QStringLiteral("登录"));
    testsupport::Screenshots::save(&window, "detail", "alert-comment-login");
    answerAlert(1);
    ASSERT_NE(loginScreen(), nullptr);
    EXPECT_FALSE(loginScreen()->downloadFlag());
    EXPECT_EQ(loginScreen()->loginDelegate(), panel->actions());

    // A composer opened after login does not log detailCommentClickAdd. A press while logged in
    // does.
    panel->actions()->loginDidSuccessed();
    EXPECT_NE(window.findChild<QWidget *>("commentComposer"), nullptr);
    EXPECT_EQ(countEvents("detailCommentClickAdd"), 0) << "not for the composer a login opened";

    LoginState::logIn(QStringLiteral("reader"), QStringLiteral("token"));
    press(addComment);
    EXPECT_EQ(analyticsEvents().last(), qMakePair(QStringLiteral("detailCommentClickAdd"), panel->guide()->guideName));

    serveComments(3);
    server.clearRequests();
    // A posted comment triggers exactly one new fetch of the list, which now holds the three
    // comments served.
    panel->actions()->commentDidSuccessed();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(commentRequests().size(), 1u);
    EXPECT_EQ(panel->guideCommentArray().size(), 3);
}

} // namespace
