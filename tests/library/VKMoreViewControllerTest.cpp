/*
 * Tests VKMoreViewController, the panel placed on the home screen's view as a grouped table. Its
 * sections are an about card, the login and update rows headed by an action strip, and the
 * other-applications strip with a row that opens the full list. show() follows the home screen's
 * order: add the view, mark it on screen, reload. Appearing on screen fetches app/relations, which
 * sizes the strip until a list is held; going off screen stops the panel listening for refresh
 * notifications. The tests check analytics counts, offline toasts and what each tap presents.
 */
#include "library/VKMoreViewController.h"
#include "account/AccountNotifications.h"
#include "account/LoginState.h"
#include "account/LoginViewController.h"
#include "account/ShareKitViewController.h"
#include "account/WeiboFixture.h"
#include "account/weibo/WBSendView.h"
#include "core/TovaBrowserViewController.h"
#include "core/VKAPIClient.h"
#include "library/BaseModalView.h"
#include "library/GridView.h"
#include "library/VKMoreAppTableViewController.h"
#include "library/VKMoreViewHeaderCell.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/Keychain.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/PopoverStandardBackground.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "ScreenChecks.h"

#include "support/NetworkIdle.h"
#include "support/Screenshots.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::IndexPath;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

// The strip's fetch, distinct from the full list's out_relations.
const QString kRelationsPath = QStringLiteral("/api/app/relations");

// A compact success answer with count visible entries, named and linked by index.
QByteArray relationsAnswer(int count)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(QJsonObject{{"sub_name", QStringLiteral("应用%1").arg(i)},
                                   {"thumb", QString()},
                                   {"appstore_url", QStringLiteral("http://127.0.0.1/app-%1").arg(i)},
                                   {"external_app", false}});
    return QJsonDocument(QJsonObject{{"status", 1}, {"data", entries}}).toJson(QJsonDocument::Compact);
}

// The panel on a home screen in the key window, over the local guide server
// (and its Weibo stand-in), online and with the coach mark already seen.
class VKMoreViewControllerTest : public WeiboFixture {
protected:
    // Defaults are reloaded and the coach mark marked as seen so it does not cover the window. The
    // home screen becomes root before it is handed to the panel.
    void SetUp() override
    {
        UserDefaults::standard().reload();
        UserDefaults::standard().setObject(VKMoreViewController::kHideCommandGuideKey, QStringLiteral("YES"));
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        Clock::useManual(0);
        window.setRootViewController(homeScreen);
        window.makeKeyAndVisible();
        more.setHomeViewController(homeScreen);
        // observer is the context object for the subscription; refreshes counts each refresh
        // notification posted.
        NotificationCenter::defaultCenter().addObserver(&observer, kRefreshMoreTableviewNotification,
                                                        [this](const QVariantMap &) { ++refreshes; });
    }
    void TearDown() override
    {
        Reachability::setOverride(std::nullopt);
        // Removes the stored access token so a login does not carry over to the next test.
        platform::services::Keychain::remove("access_token");
        WeiboFixture::TearDown();
    }

    // Shows the panel as the home screen does: on its view, told it appears, reloaded.
    void show()
    {
        // tableView() is null until this has run, as the first test checks.
        View::addSubview(homeScreen->view(), more.view());
        more.setOnScreen(true);
        more.tableView()->reloadData();
    }
    void hide()
    {
        // Marking the panel off screen stops it answering refresh notifications before its view
        // leaves.
        more.setOnScreen(false);
        View::removeFromSuperview(more.view());
    }
    platform::ui::TableViewCell *cell(int section, int row) const
    {
        return more.tableView()->cellForRowAtIndexPath({section, row});
    }
    QString rowText(int section, int row) const { return cell(section, row)->textLabel()->text(); }
    void tapRow(int section, int row) { QTest::mouseClick(cell(section, row), Qt::LeftButton, {}, {20, 10}); }
    void tapStripButton(const char *name)
    {
        QTest::mouseClick(more.midSectionHeaderView()->findChild<QWidget *>(QLatin1String(name)), Qt::LeftButton);
    }
    QPushButton *alertButton(int index) const
    {
        return window.findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(index));
    }
    // Section 2, row 0 holds the applications strip; its height tracks the held list.
    double stripHeight() { return more.tableView()->rectForRowAtIndexPath({2, 0}).height(); }
    // Shows the panel and waits for its fetch of the other applications to end.
    void showAndFetch()
    {
        show();
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
    }

    platform::ui::Window window;
    ViewController *homeScreen = new ViewController;
    VKMoreViewController more;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    QObject observer;
    int refreshes = 0;
};

TEST_F(VKMoreViewControllerTest, ViewBesideTheSidebarHoldsTheGroupedTable)
{
    EXPECT_EQ(more.tableView(), nullptr);
    show();
    // The view starts at x 170 and its 598 width reaches the window's right edge: 170+598 = 768.
    EXPECT_EQ(more.view()->geometry(), QRect(170, 44, 598, 960));
    EXPECT_EQ(more.view()->palette().color(QPalette::Window).alpha(), 0);
    ASSERT_NE(more.tableView(), nullptr);
    EXPECT_EQ(more.tableView()->tableStyle(), platform::ui::TableView::Style::Grouped);
    EXPECT_EQ(more.tableView()->geometry(), more.view()->rect());

    const struct {
        IndexPath row;
        int height;
        QString text;
    } rows[] = {{{0, 0}, 280, {}},
                {{1, 0}, 40, QStringLiteral("登录注册")},
                {{1, 1}, 40, QStringLiteral("立即更新到最新版本")},
                {{2, 0}, 47, {}},
                {{2, 1}, 40, QStringLiteral("更多推荐应用")}};
    for (const auto &row : rows) {
        EXPECT_EQ(more.tableView()->rectForRowAtIndexPath(row.row).height(), row.height) << row.row.section;
        if (!row.text.isEmpty())
            EXPECT_EQ(rowText(row.row.section, row.row.row), row.text);
    }
    EXPECT_EQ(cell(1, 1)->selectionStyle(), platform::ui::TableViewCell::SelectionStyle::None);
    EXPECT_FALSE(cell(1, 0)->drawsGroupBox());
    EXPECT_EQ(cell(2, 1)->accessoryType(), platform::ui::TableViewCell::AccessoryType::DisclosureIndicator);

    // The action strip heads section 1: three buttons in the grey box.
    QWidget *box = more.midSectionHeaderView()->findChild<QWidget *>("moreActionBox");
    EXPECT_EQ(box->geometry(), QRect(33, 10, 532, 44));
    EXPECT_EQ(box->parentWidget()->geometry(), QRect(15, 0, 598, 70));
    const QRect share = box->findChild<QWidget *>("btn_more_share")->geometry();
    EXPECT_EQ(share.topLeft(), QPoint(6, 5));
    // Feedback starts 13 points past share's right edge.
    EXPECT_EQ(box->findChild<QWidget *>("btn_more_feedback")->x(), share.right() + 1 + 13);
    EXPECT_EQ(box->findChild<QWidget *>("btn_more_please")->pos(), QPoint(407, 5));
    testsupport::Screenshots::save(&window, "more", "panel-logged-out");

    // The update row never reacts.
    tapRow(1, 1);
    EXPECT_EQ(window.findChild<QWidget *>("alertView"), nullptr);
    EXPECT_EQ(screenchecks::analyticsEvents().size(), 0);
}

// Cases the local server answers "app/relations" with; the strip is 100 a
// started row of six plus 47, and a failed fetch is tried again at the next
// appearance, while a list once held is never fetched again.
TEST_F(VKMoreViewControllerTest, TheStripFollowsTheFetchedListUntilOneIsHeld)
{
    // A dropped first fetch leaves the strip at its 47-point title-only height.
    server.setFault(kRelationsPath, testsupport::Fault::Drop);
    showAndFetch();
    EXPECT_EQ(server.requestsTo(kRelationsPath).size(), 1u);
    EXPECT_EQ(stripHeight(), 47);
    hide();

    // Height is 47 plus 100 per started row of six: 0 entries give 47, 6 give 147, and 7 start a
    // second row, giving 247.
    const struct {
        int entries;
        int height;
    } cases[] = {{0, 47}, {6, 147}, {7, 247}};
    for (const auto &c : cases) {
        // A new controller per case, because a held list is never fetched again.
        VKMoreViewController fresh;
        server.reset();
        server.setAnswer(kRelationsPath, 200, relationsAnswer(c.entries));
        View::addSubview(homeScreen->view(), fresh.view());
        fresh.setOnScreen(true);
        fresh.tableView()->reloadData();
        // moreApps() becomes set once a list is held.
        ASSERT_TRUE(testsupport::waitFor([&] { return fresh.moreApps().has_value(); })) << c.entries;
        EXPECT_EQ(fresh.tableView()->rectForRowAtIndexPath({2, 0}).height(), c.height) << c.entries;
        fresh.setOnScreen(false);
    }

    // The failed panel tries again, keeps the answer, and asks no more.
    server.reset();
    // The original controller, whose fetch failed, fetches again when it next appears.
    server.setAnswer(kRelationsPath, 200, relationsAnswer(7));
    show();
    ASSERT_TRUE(testsupport::waitFor([&] { return more.moreApps().has_value(); }));
    EXPECT_EQ(stripHeight(), 247);
    hide();
    show();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Only the retry is counted after the reset; the third showing asks nothing because a list is
    // held.
    EXPECT_EQ(server.requestsTo(kRelationsPath).size(), 1u);
}

TEST_F(VKMoreViewControllerTest, AConfirmedLogOutDropsTheLoginAndTheTokenFromRequests)
{
    // logIn stores a name and token, so the row reads as log out.
    LoginState::logIn(QStringLiteral("reader"), QStringLiteral("token"));
    show();
    EXPECT_EQ(rowText(1, 0), QStringLiteral("登出"));

    // "取消" changes nothing.
    tapRow(1, 0);
    ASSERT_NE(window.findChild<QWidget *>("alertView"), nullptr);
    EXPECT_EQ(alertButton(0)->text(), QStringLiteral("取消"));
    EXPECT_EQ(alertButton(1)->text(), QStringLiteral("确定"));
    // Cancel leaves the login and posts no refresh.
    alertButton(0)->click();
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(rowText(1, 0), QStringLiteral("登出"));
    EXPECT_EQ(refreshes, 0);

    tapRow(1, 0);
    testsupport::Screenshots::save(&window, "more", "log-out-alert");
    // Confirming clears vesklogin and the keychain token, posts one refresh and relabels the row.
    alertButton(1)->click();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("vesklogin"));
    EXPECT_FALSE(platform::services::Keychain::get("access_token").has_value());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(rowText(1, 0), QStringLiteral("登录注册"));
    EXPECT_EQ(screenchecks::countEvents("moreClickLogout"), 1);

    // A later call through the shared API client must not carry oauth_token.
    server.clearRequests();
    bool answered = false;
    VKAPIClient::sharedAPIClient().getOperationWithCount(
        4, [&](const QByteArray &, const auto &) { answered = true; }, [&](const auto &) { answered = true; });
    ASSERT_TRUE(testsupport::waitFor([&] { return answered; }));
    const auto sent = server.requestsTo(QStringLiteral("/api/operation/get_top"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].query.contains("oauth_token"));
}

TEST_F(VKMoreViewControllerTest, ASignInFromTheRowTurnsItIntoLogOut)
{
    show();
    // Logged out, the row logs moreClickLogin and presents the login controller as a direct child
    // of the window, with a dim view.
    tapRow(1, 0);
    EXPECT_EQ(screenchecks::countEvents("moreClickLogin"), 1);
    LoginViewController *login = nullptr;
    // The login controller is found through the owning controller of each direct child of the
    // window.
    for (QWidget *view : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (auto *found = qobject_cast<LoginViewController *>(ViewController::owning(view)))
            login = found;
    ASSERT_NE(login, nullptr);
    EXPECT_NE(View::viewWithTag(&window, LoginViewController::kDimViewTag), nullptr);
    EXPECT_FALSE(login->read_flag());
    EXPECT_FALSE(login->detail());

    login->view()->findChild<platform::ui::TextField *>("loginNameField")->setText("tujian");
    login->view()->findChild<platform::ui::TextField *>("loginPasswordField")->setText("tujian123");
    QTest::mouseClick(login->view()->findChild<QWidget *>("loginButton"), Qt::LeftButton);
    // advance(0) runs the timers due now, letting the login proceed.
    Clock::advance(0);
    ASSERT_TRUE(testsupport::waitFor([] { return LoginState::isLoggedIn(); }));
    EXPECT_EQ(rowText(1, 0), QStringLiteral("登出"));
    // A further second of manual time lets the dim view leave.
    Clock::advance(1000);
    ASSERT_TRUE(testsupport::waitFor([&] { return !View::viewWithTag(&window, LoginViewController::kDimViewTag); }));
    testsupport::Screenshots::save(&window, "more", "panel-logged-in");

    // Off screen the panel no longer listens.
    hide();
    // Off screen the panel ignores the refresh, so the row keeps its log-out text.
    LoginState::logOut();
    NotificationCenter::defaultCenter().post(kRefreshMoreTableviewNotification);
    EXPECT_EQ(rowText(1, 0), QStringLiteral("登出"));
}

// The coach mark shows only when it has not been seen and no grid annotation is on the window.
TEST_F(VKMoreViewControllerTest, TheCoachMarkShowsOnceAndNotOverTheGridsMark)
{
    const struct {
        bool seen;
        bool gridMark;
        bool shown;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        if (c.seen)
            UserDefaults::standard().setObject(VKMoreViewController::kHideCommandGuideKey, QStringLiteral("YES"));
        else
            UserDefaults::standard().remove(VKMoreViewController::kHideCommandGuideKey);
        // Tracked weakly and deleted at the end of each case so the next case starts without it.
        QPointer<QWidget> gridMark;
        if (c.gridMark) {
            gridMark = new QWidget;
            View::setTag(gridMark, GridView::kAnnotationTag);
            window.addSubview(gridMark);
        }
        VKMoreViewController panel;
        View::addSubview(homeScreen->view(), panel.view());
        panel.tableView()->reloadData();
        QWidget *mark = window.findChild<QWidget *>("commandGuide");
        EXPECT_EQ(mark != nullptr, c.shown) << c.seen << c.gridMark;
        if (mark) {
            EXPECT_EQ(View::tag(mark), VKMoreViewController::kAnnotationTag);
            EXPECT_EQ(mark->geometry(), QRect(0, 0, 768, 1024));
            testsupport::Screenshots::save(&window, "more", "coach-mark");
            // A tap anywhere on the full-window mark removes it and records it as seen.
            QTest::mouseClick(mark, Qt::LeftButton, {}, {400, 500});
            EXPECT_EQ(window.findChild<QWidget *>("commandGuide"), nullptr);
            EXPECT_EQ(UserDefaults::standard().stringForKey(VKMoreViewController::kHideCommandGuideKey), "YES");
        }
        delete gridMark.data();
    }
}

TEST_F(VKMoreViewControllerTest, OfflineTheNetworkActionsShowTheToastAndOpenNothing)
{
    show();
    Reachability::setOverride(NetworkStatus::NotReachable);

    // Offline, the row still logs its event but shows the toast on the window and opens no list.
    tapRow(2, 1);
    EXPECT_EQ(screenchecks::countEvents("moreClickRecApp"), 1);
    EXPECT_TRUE(screenchecks::showsOfflineToast(&window));
    EXPECT_EQ(window.findChild<VKMoreAppTableViewController *>(), nullptr);

    // The feedback button's toast appears on the panel, and nothing is logged until the device is
    // back online.
    tapStripButton("btn_more_feedback");
    EXPECT_TRUE(screenchecks::showsOfflineToast(more.view()));
    EXPECT_EQ(window.findChild<BaseModalView *>(), nullptr);
    EXPECT_EQ(window.findChild<platform::ui::TextView *>(), nullptr);
    EXPECT_EQ(screenchecks::countEvents("moreClickFeedback"), 0);

    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    tapStripButton("btn_more_feedback");
    EXPECT_EQ(screenchecks::countEvents("moreClickFeedback"), 1);
    EXPECT_NE(window.findChild<platform::ui::TextView *>(), nullptr);
}

TEST_F(VKMoreViewControllerTest, TheAboutCardsLinkAloneOpensTheMakersPage)
{
    show();
    auto *card = static_cast<VKMoreViewHeaderCell *>(cell(0, 0));
    EXPECT_EQ(card->currentVC(), homeScreen);
    // A click on the card away from the link presents nothing.
    QTest::mouseClick(card, Qt::LeftButton, {}, {300, 200});
    EXPECT_EQ(homeScreen->presentedViewController(), nullptr) << "the rest of the card does nothing";

    QTest::mouseClick(card->linkButton(), Qt::LeftButton, {}, {20, 15});
    auto *browser = qobject_cast<TovaBrowserViewController *>(homeScreen->presentedViewController());
    ASSERT_NE(browser, nullptr);
    // The address is built from the server's base URL, and the page must exist in the server's
    // content.
    EXPECT_EQ(browser->urlToLoad(), QUrl(server.baseUrl() + QStringLiteral("/files/web/maker.html")));
    EXPECT_TRUE(browser->isModal());
    EXPECT_TRUE(browser->enabledSafari());
    EXPECT_TRUE(QFile::exists(server.contentDir() + QStringLiteral("/files/web/maker.html")));
    homeScreen->dismissViewController(false);
}

// Online the row opens a new full list each time, which asks for its applications.
TEST_F(VKMoreViewControllerTest, OnlineTheListRowOpensTheFullListEachTime)
{
    show();
    // Each tap makes a new list with its own out_relations request, so the request count equals
    // the tap count.
    for (int taps = 1; taps <= 2; ++taps) {
        tapRow(2, 1);
        EXPECT_EQ(screenchecks::countEvents("moreClickRecApp"), taps);
        EXPECT_FALSE(screenchecks::showsOfflineToast(&window));
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return int(server.requestsTo(QStringLiteral("/api/app/out_relations")).size()) == taps; }));
        // Flushes deferred deletes, then hides any open list so the next tap starts clean.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto *list : window.findChildren<QWidget *>())
            if (auto *controller = qobject_cast<VKMoreAppTableViewController *>(ViewController::owning(list)))
                controller->hideWithAnimation();
    }
}

TEST_F(VKMoreViewControllerTest, SharingTwiceKeepsOneMenuInOnePopover)
{
    show();
    tapStripButton("btn_more_share");
    // The first tap creates the share menu and its popover; later taps reuse both.
    ShareKitViewController *menu = more.shareMenu();
    platform::ui::Popover *popover = more.popover();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->contentViewController(), menu);
    EXPECT_EQ(popover->popoverContentSize(), QSize(280, 114));
    EXPECT_EQ(popover->popoverArrowDirection(), platform::ui::PopoverArrowDirection::Up);
    EXPECT_NE(qobject_cast<platform::ui::PopoverStandardBackground *>(popover->backgroundView()), nullptr);
    EXPECT_EQ(menu->rowTitles(), (QStringList{QStringLiteral("去AppStore评价"), QStringLiteral("通过新浪微博分享"),
                                              QStringLiteral("通过邮件分享")}));
    const QString link = server.baseUrl() + QStringLiteral("/files/web/product.html");
    EXPECT_TRUE(menu->shareText().startsWith(QStringLiteral("Hi~\n\n我在iPad上下载了#栾舟途笺#App")));
    EXPECT_TRUE(menu->shareText().endsWith(link + QStringLiteral("，快来下载看看吧！")));
    EXPECT_TRUE(menu->sinaText().endsWith(QStringLiteral("下载戳这里 ") + link));
    EXPECT_FALSE(menu->shareImage().isNull());
    EXPECT_EQ(menu->currentVC(), homeScreen);
    // The arrow's tip stands on the share button shortened by 8 points.
    QWidget *button = more.midSectionHeaderView()->findChild<QWidget *>("btn_more_share");
    // The popover's top equals the share button's bottom less 8, in window coordinates.
    const QPoint buttonBottom = button->mapTo(&window, QPoint(0, button->height() - 8));
    EXPECT_EQ(window.findChild<QWidget *>("popover")->geometry().top(), buttonBottom.y());
    testsupport::Screenshots::save(&window, "more", "share-popover");
    EXPECT_EQ(screenchecks::countEvents("goodappClick"), 1);

    // Tapping the overlay far from the popover dismisses it.
    QTest::mouseClick(window.findChild<QWidget *>("popoverOverlay"), Qt::LeftButton, {}, {700, 1000});
    EXPECT_FALSE(popover->isPopoverVisible());
    tapStripButton("btn_more_share");
    EXPECT_EQ(more.shareMenu(), menu);
    EXPECT_EQ(more.popover(), popover);
    EXPECT_TRUE(popover->isPopoverVisible());
    // Counts menus under both the window and the panel, so a second menu anywhere is caught.
    EXPECT_EQ(window.findChildren<ShareKitViewController *>().size()
                  + more.findChildren<ShareKitViewController *>().size(),
              1);
}

TEST_F(VKMoreViewControllerTest, AskingForAGuideComposesTheRequestOnlineAndSendsNothingOffline)
{
    show();
    Reachability::setOverride(NetworkStatus::NotReachable);
    tapStripButton("btn_more_please");
    // advance(0) runs the handling deferred by the tap.
    Clock::advance(0);
    EXPECT_TRUE(screenchecks::showsOfflineToast(&window));
    EXPECT_EQ(window.findChild<WBSendView *>(), nullptr);
    EXPECT_TRUE(server.requestsTo("/oauth2/authorize").empty());

    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    // Signs in through the fixture with a temporary engine before the second tap; both taps log
    // moreClickWant, giving 2.
    ASSERT_TRUE(signIn(*std::make_unique<WBEngine>(appKey(), appSecret())));
    tapStripButton("btn_more_please");
    Clock::advance(0);
    auto *panel = window.findChild<WBSendView *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<platform::ui::TextView *>("contentTextView")->text(),
              QStringLiteral("天灵灵，地灵灵，万能的@栾舟网 途笺编辑快快帮我变出#栾舟途笺#之..."));
    EXPECT_NE(panel->findChild<QWidget *>("contentImageView"), nullptr);
    EXPECT_EQ(screenchecks::countEvents("moreClickWant"), 2);
}

} // namespace
