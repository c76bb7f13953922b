/*
 * Exercises the application delegate against a local guide server, each fixture test in its own
 * temporary home with settings that point the program at that server and at a push socket under
 * the home. `launch()` builds a delegate, runs its launch and spins the event loop until the
 * server has seen a chosen request. Tests then read what the answers left in the shared
 * `UserDefaults`, or drive lifecycle calls, notifications and alert buttons and check the screens
 * that result. A death test at the end runs a whole launch and shutdown in a separate process,
 * because the shutdown cannot be undone.
 */
#include "app/AppDelegate.h"
#include "account/ShareKitViewController.h"
#include "app/Shutdown.h"
#include "app/UpdateViewController.h"
#include "core/DeviceHelpers.h"
#include "core/RatingKeys.h"
#include "core/VKGuideData.h"
#include "library/BaseModalView.h"
#include "library/OperationViewController.h"
#include "library/ScreenChecks.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkHold.h"
#include "platform/services/ExternalOpener.h"
#include "platform/services/Keychain.h"
#include "platform/ui/Images.h"
#include "platform/ui/Window.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/PushOverlay.h"
#include "support/ScopedHardwareAddress.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QObject>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::foundation::Clock;
using platform::foundation::UserDefaults;
using State = platform::ui::ApplicationLifecycle::State;
using testsupport::LocalGuideServer;

namespace {

// Members are built in declaration order, so `home` and `server` exist before the two settings
// that read `home.path()` and `server.baseUrl()`; reordering them would read unbuilt objects.
class AppDelegateTest : public ::testing::Test {
protected:
    // `UserDefaults::standard()` is shared by every test in the process, so it is reloaded first
    // to keep one test's values out of the next.
    void SetUp() override { UserDefaults::standard().reload(); }

    static UserDefaults &defaults() { return UserDefaults::standard(); }

    // Launches and waits until the server has seen the path asked for.
    std::unique_ptr<AppDelegate>
    launch(const QString &awaitPath = QStringLiteral("/api/guide/get_mobile_download_limit"))
    {
        auto delegate = std::make_unique<AppDelegate>();
        delegate->didFinishLaunchingWithOptions({});
        // `EXPECT` rather than `ASSERT`, so a timeout is reported yet the delegate is still
        // returned; `qWaitFor` runs the event loop, which lets the request go out at all.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !server.requestsTo(awaitPath).empty(); }, testsupport::kHangDeadlineMs));
        return delegate;
    }

    testsupport::TempHome home;
    LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    testsupport::ScopedSetting pushSocket{"PUSH_SOCKET", (home.path() + "/push").toUtf8()};
};

TEST_F(AppDelegateTest, FirstLaunchSeedsDefaultsAndRunsMigrationOnce)
{
    auto delegate = launch();
    EXPECT_EQ(defaults().object("AdaptFlag").toString(), "YES");
    EXPECT_TRUE(defaults().contains("existAdvanced"));
    EXPECT_EQ(defaults().integerForKey("downloadGuideCount"), 0);
    EXPECT_TRUE(defaults().boolForKey("updateAllGuide"));
    ASSERT_NE(delegate->window(), nullptr);
    // The window comes up at a fixed 768×1024.
    EXPECT_EQ(delegate->window()->size(), QSize(768, 1024));

    // Any stored flag, whatever its value, skips the migration for good.
    defaults().setObject("AdaptFlag", "NO");
    defaults().setObject("updateAllGuide", false);
    // The relaunch keeps `AdaptFlag` as stored yet sets `updateAllGuide` back to true, so that
    // flag is written on every launch, outside the migration.
    delegate = launch();
    EXPECT_EQ(defaults().object("AdaptFlag").toString(), "NO");
    EXPECT_TRUE(defaults().boolForKey("updateAllGuide"));
}

TEST_F(AppDelegateTest, AStoredLoginFlagWithoutItsTokenLaunchesLoggedOut)
{
    // A login flag and a user name with no token in the keychain: the launch clears the flag and
    // removes the name.
    platform::services::Keychain::remove("access_token");
    defaults().setObject("vesklogin", true);
    defaults().setObject("username", QStringLiteral("旅行者"));
    auto delegate = launch();
    EXPECT_FALSE(defaults().boolForKey("vesklogin"));
    EXPECT_FALSE(defaults().contains("username"));
}

TEST_F(AppDelegateTest, DownloadLimitAnswers)
{
    // Worked cases: 12 is stored as sent; 0 and -3 both fall back to 5; the string "7 guides"
    // yields its leading 7; an answer without the key leaves the earlier 33 untouched.
    const struct {
        QByteArray data;
        qint64 stored;
    } cases[] = {
        {R"({"mobile_download_limit": 12})", 12},
        {R"({"mobile_download_limit": 0})", 5},
        {R"({"mobile_download_limit": -3})", 5},
        {R"({"mobile_download_limit": "7 guides"})", 7},
        {R"({"other": 1})", 33},
    };
    for (const auto &c : cases) {
        // Reseeded with 33 each round, so the last case can show that nothing was written.
        defaults().setObject("mobileDownloadLimit", 33);
        server.clearRequests();
        server.setAnswer("/api/guide/get_mobile_download_limit", 200, R"({"status": 1, "data": )" + c.data + "}");
        auto delegate = launch();
        // `launch()` only waits until the request is seen; the answer must also be handled before
        // the stored value is read.
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        EXPECT_EQ(defaults().integerForKey("mobileDownloadLimit"), c.stored) << c.data.constData();
    }
}

TEST_F(AppDelegateTest, MapEditionFlagFollowsTheAnswer)
{
    const struct {
        QByteArray answer;
        bool stored;
    } cases[] = {
        {R"({"status": 1, "data": {"exist": true}})", true},
        {R"({"status": 1, "data": {"exist": 0}})", false},
        {R"({"status": 1, "data": {}})", false},
    };
    for (const auto &c : cases) {
        // Seeding the opposite of the expected value makes each case prove a write: `true` stores
        // true, `0` stores false, and a missing `exist` also stores false.
        defaults().setObject("existAdvanced", !c.stored);
        server.clearRequests();
        server.setAnswer("/api/app/exist_advanced", 200, c.answer);
        auto delegate = launch("/api/app/exist_advanced");
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        EXPECT_EQ(defaults().boolForKey("existAdvanced"), c.stored) << c.answer.constData();
    }
}

TEST_F(AppDelegateTest, LaunchRegistersThePushToken)
{
    testsupport::ScopedHardwareAddress hardwareAddress;
    auto delegate = launch();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto &r : server.requests())
                if (r.method == "POST" && r.path.startsWith("/place/") && r.form.contains("deviceToken"))
                    return true;
            return false;
        },
        testsupport::kHangDeadlineMs));
    for (const auto &r : server.requests()) {
        if (!r.form.contains("deviceToken"))
            continue;
        EXPECT_EQ(r.form.value("appid"), "5");
        EXPECT_EQ(r.form.value("deviceID"), *getDeviceId());
        // The token form is eight groups of eight lowercase hex digits joined by single spaces,
        // that is 32 bytes.
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}( [0-9a-f]{8}){7}$").match(r.form.value("deviceToken")).hasMatch())
            << r.form.value("deviceToken").toStdString();
    }
}

TEST(AppDelegateText, DeviceTokenText)
{
    // Nine bytes come out as two full four-byte groups and a last partial group, "01".
    EXPECT_EQ(AppDelegate::deviceTokenText(QByteArray::fromHex("0123456789abcdef01")), "01234567 89abcdef 01");
}

TEST_F(AppDelegateTest, BackgroundRemovesOpenedGuidesEachTime)
{
    auto delegate = launch();
    defaults().setObject("books", QVariantMap{{"12", true}});
    // The books map is removed on the lifecycle's `enterBackground` path and again on the direct
    // `applicationDidEnterBackground` call.
    delegate->lifecycle()->enterBackground();
    EXPECT_FALSE(defaults().contains("books"));
    delegate->applicationDidEnterBackground();
    EXPECT_FALSE(defaults().contains("books"));
}

TEST_F(AppDelegateTest, RatingPromptWaitsMoreThanSevenDays)
{
    // The manual clock starts at 1,700,000,000,000 ms, which is why the stored reject time reads
    // "1700000000": seconds, not milliseconds.
    Clock::useManual(1'700'000'000'000);
    auto delegate = launch();
    auto alertShown = [] {
        auto *window = platform::ui::Window::keyWindow();
        return window && window->findChild<QWidget *>("alertView") != nullptr;
    };
    delegate->CommentToAppStore();
    Clock::advance(2000);
    EXPECT_FALSE(alertShown()) << "the first activation only stores the time";
    EXPECT_EQ(defaults().stringForKey(RatingKeys::rejectKey()), "1700000000");

    // 2000 ms have passed already, so this brings the clock to exactly 604,800,000 ms (seven days)
    // after the first activation.
    Clock::advance(604800'000 - 2000);
    delegate->CommentToAppStore();
    Clock::advance(2000);
    EXPECT_FALSE(alertShown()) << "exactly seven days is not enough";

    // Seven days plus one second after the first activation; the alert then appears only after a
    // further second.
    Clock::useManual(1'700'000'000'000 + 604801'000);
    delegate->CommentToAppStore();
    EXPECT_FALSE(alertShown()) << "the prompt waits one second";
    Clock::advance(1000);
    ASSERT_TRUE(alertShown());
    QUrl opened;
    // The hook captures the URL the accept button would open and reports success; it is cleared
    // right after the click so later tests open nothing.
    platform::services::ExternalOpener::setTestHook([&](const QUrl &url) {
        opened = url;
        return true;
    });
    QTest::mouseClick(platform::ui::Window::keyWindow()->findChild<QWidget *>("alertButton1"), Qt::LeftButton);
    platform::services::ExternalOpener::setTestHook({});
    EXPECT_EQ(defaults().stringForKey(RatingKeys::commentKey()), "1");
    EXPECT_EQ(opened.path(), "/store/review");
}

TEST_F(AppDelegateTest, VersionCheckCoversAndUncoversTheWindow)
{
    // Status 0 with `over` true is the case that puts the update screen over the window, carrying
    // `warning_url`.
    server.setAnswer("/api/app/verify_version", 200,
                     R"({"status": 0, "data": {"over": true, "warning_url": "http://127.0.0.1/new",
                         "warning_content": "<b>请更新</b>"}})");
    auto delegate = launch();
    delegate->applicationDidBecomeActive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->updateVC() != nullptr; }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(delegate->updateVC()->updateURL(), "http://127.0.0.1/new");

    // A non-JSON answer to a later check removes the update screen again.
    server.setAnswer("/api/app/verify_version", 200, "<html>oops</html>", "text/html");
    delegate->applicationDidBecomeActive();
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate->updateVC() == nullptr; }, testsupport::kHangDeadlineMs));
}

TEST_F(AppDelegateTest, AnOlderVersionAnswerArrivingLateIsDropped)
{
    const QString path = "/api/app/verify_version";
    const auto overAt = [](const char *address) {
        return QByteArray(R"({"status": 0, "data": {"over": true, "warning_url": ")") + address + R"("}})";
    };
    auto delegate = launch();
    // The window's own activation checks too; let that check end first.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return delegate->lifecycle()->state() == State::Active; }, testsupport::kHangDeadlineMs));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    server.setAnswer(path, 200, overAt("http://127.0.0.1/old"));
    // The stall holds the first check unanswered, so its answer can arrive after the newer one.
    server.setFault(path, testsupport::Fault::Stall);
    delegate->applicationDidBecomeActive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(path).empty(); }, testsupport::kHangDeadlineMs));
    {
        // The newer check reaches the server under another spelling of the path, which does not stall.
        testsupport::ScopedSetting apiBase{"API_BASE", (server.baseUrl() + "/api//").toUtf8()};
        server.setAnswer("/api//app/verify_version", 200, overAt("http://127.0.0.1/new"));
        delegate->applicationDidBecomeActive();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->updateVC() != nullptr; }, testsupport::kHangDeadlineMs));

    // Lifting the stall lets the older answer come in last; the screen must still show the newer
    // URL.
    server.setFault(path, testsupport::Fault::None);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(delegate->updateVC()->updateURL(), "http://127.0.0.1/new");
}

} // namespace

// The shared catalogue, loaded from the server as the newest list loads it.
static bool catalogueLoaded()
{
    // The empty callback only starts the fetch; loading is judged by guide 1 becoming known.
    VKGuideData::sharedInstance().getNewestGuidesListWithSuccessBlock([](const VKGuideList &, bool) {});
    return QTest::qWaitFor([] { return VKGuideData::sharedInstance().getGuideById(1) != nullptr; },
                           testsupport::kHangDeadlineMs);
}

TEST_F(AppDelegateTest, APushedTopicOpensOverTheWindowFromTheAlert)
{
    auto delegate = launch();
    ASSERT_TRUE(catalogueLoaded());
    platform::ui::Window *window = delegate->window();
    // `extend_id` 2 names a topic; the alert shows a second button only when a topic can be
    // opened.
    delegate->didReceiveRemoteNotification({{"aps", QVariantMap{{"alert", "专题"}, {"extend_id", 2}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<QWidget *>("alertButton1") != nullptr; },
                                testsupport::kHangDeadlineMs));
    QTest::mouseClick(window->findChild<QWidget *>("alertButton1"), Qt::LeftButton);

    const auto overlay = testsupport::PushOverlay::find(window);
    auto *screen = qobject_cast<OperationViewController *>(overlay.screen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screenchecks::countEvents("pushClickRead"), 1);
    EXPECT_TRUE(screen->pushFlag());
    EXPECT_EQ(screen->operation(), delegate->operation());
    // The topic lists more ids than there are known guides; the one the catalogue lacks gets no
    // view.
    EXPECT_EQ(screen->guideViews().size(), 5) << "the unknown id is skipped";
    EXPECT_TRUE(VKGuideData::sharedInstance().getControllersArray().isEmpty()) << "no push screen is stacked";
    auto *picture = screen->view()->findChild<QLabel *>("operationCoverImage");
    const QImage placeholder = platform::ui::Images::named("default_operation").toImage();
    // The cover starts as the `default_operation` image and must be replaced once the picture
    // downloads.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return picture->pixmap().toImage() != placeholder; }, testsupport::kHangDeadlineMs));
    testsupport::Screenshots::save(window, "topics", "topic-from-push");
    screen->clickBackButton();
    EXPECT_EQ(testsupport::PushOverlay::find(window).dim, nullptr) << "back takes the overlay away";
}

TEST_F(AppDelegateTest, APushedTopicIdPast32BitsNamesNoTopic)
{
    auto delegate = launch();
    platform::ui::Window *window = delegate->window();
    delegate->didReceiveRemoteNotification(
        {{"aps", QVariantMap{{"alert", "专题"}, {"extend_id", (Q_INT64_C(1) << 32) + 2}}}});
    ASSERT_NE(window->findChild<QWidget *>("alertButton0"), nullptr) << "the message alone";
    EXPECT_EQ(window->findChild<QWidget *>("alertButton1"), nullptr);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_TRUE(server.requestsTo("/api/app/get_push_extend").empty());
}

TEST_F(AppDelegateTest, ShareMenuErrorRowOpensTheErrorReportForm)
{
    auto delegate = launch();
    ShareKitViewController menu;
    menu.setRead_flag(true);
    menu.setGuideName("东京");
    // The menu is not tied to the delegate, yet its error row puts the report form into the
    // delegate's window.
    menu.toError();
    auto *form = delegate->window()->findChild<BaseModalView *>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleText(), BaseModalView::kErrorReportTitle);
    EXPECT_EQ(form->panel()->size(), QSize(660, 458));
    EXPECT_NE(form->textView(), nullptr) << "shown";
    form->hide();
}

namespace {

// The launch, ended before the window's first paint (main's end, without the
// loop having drawn it): whether what waited for the network ran as the
// delegate went.
bool heldWorkRanAsTheDelegateWent()
{
    // No fixture here: the home, server and setting are made locally, and defaults are reloaded by
    // hand.
    testsupport::TempHome home;
    LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    UserDefaults::standard().reload();
    auto delegate = std::make_unique<AppDelegate>();
    delegate->didFinishLaunchingWithOptions({});
    QObject waiting;
    bool ran = false;
    // The callback is held until the network is free, which the launch has not yet allowed, since
    // no event loop has run.
    platform::net::NetworkHold::whenFree(&waiting, [&ran] { ran = true; });
    // The shutdown runs before the delegate is destroyed; `ran` then says whether destroying it
    // released the held work.
    Shutdown::run();
    delegate.reset();
    return ran;
}

} // namespace

// Work held back for the launch is let go unrun once the end has begun, not
// run as the delegate goes after the end. In a process of its own: the end is
// for good.
TEST(AppDelegateEndTest, EndedBeforeItsFirstPaintTheWorkHeldForTheNetworkNeverRuns)
{
    // The threadsafe style re-runs the test binary for the child, so the irreversible shutdown
    // happens only there; the exit code carries the result.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(heldWorkRanAsTheDelegateWent() ? EXIT_FAILURE : EXIT_SUCCESS),
                ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}
