/*
 * Exercises DetailViewController as DetailPanelOpener opens it. The tests cover layout on the
 * backdrop and the panel stack, header text per download state, tab switching with its empty
 * views, comment paging triggered by scrolling past a mark, stacking panels for related guides,
 * and the ways panels close. sized and withRelated build guides from the served catalogue. Because
 * pressing the comment tab starts the request, each test primes serveComments before the press and
 * waits for network idle before counting rows.
 */
#include "library/DetailPanelFixture.h"

#include "platform/ui/Animation.h"
#include "support/HangDeadline.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"
#include "support/Wheel.h"

using platform::ui::NavigationController;
using platform::ui::View;
using screenchecks::analyticsEvents;
using screenchecks::countEvents;

namespace {

class DetailViewControllerTest : public DetailPanelTest {
protected:
    // A guide with a size, released at noon (UTC) so every zone reads the same day.
    std::shared_ptr<VKGuide> sized(int id)
    {
        // Starts from record(id), then sets the fields the header shows.
        auto guide = record(id);
        guide->guideSize = 12.5;
        // The fixed time keeps the header's date identical in every time zone.
        guide->guideUpdateTime = 1699963200;
        guide->guideDownloadCount = 321;
        return guide;
    }
    // A catalogued guide listing the others as related.
    std::shared_ptr<VKGuide> withRelated(int id, const QList<int> &related)
    {
        // Catalogues each related id first, so every listed guide exists when the main one names
        // it.
        for (int other : related)
            catalogued(other);
        auto guide = catalogued(id);
        guide->guideSize = 8;
        // Related ids are stored as strings.
        for (int other : related)
            guide->otherGuideArray << QString::number(other);
        return guide;
    }
    // Scrolls the table so its bottom edge lies `beyond` points past the paging mark.
    static void scrollPastPagingMark(DetailViewController *panel, double beyond)
    {
        platform::ui::TableView *table = panel->tableView();
        // The paging mark lies 50 points above the content's bottom. For example, a content height
        // of 1000 and a table height of 949 give y = 1 + beyond.
        const double y = table->contentSize().height() - 50 - table->height() + beyond;
        table->setContentOffset({0, y});
    }
};

TEST_F(DetailViewControllerTest, LaysOutTheGuideOnTheBackdropAndTheStack)
{
    DetailOpener opener;
    const auto guide = sized(41);
    DetailViewController *panel = DetailPanelOpener::open(guide, &opener);
    ASSERT_NE(panel, nullptr);

    ASSERT_NE(backdrop(), nullptr);
    EXPECT_EQ(backdrop()->geometry(), window.rect());
    // The backdrop covers the whole window at 0.8 alpha.
    EXPECT_DOUBLE_EQ(View::alpha(backdrop()), 0.8);
    QWidget *panelView = View::viewWithTag(&window, DetailViewController::kPanelTag);
    ASSERT_NE(panelView, nullptr);
    EXPECT_EQ(panelView->geometry(), QRect(0, 0, 768, 1024)) << "slid in from x 768";
    ASSERT_EQ(stack().size(), 1);
    auto *navigation = qobject_cast<NavigationController *>(stack().last().get());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->topViewController(), panel);
    EXPECT_EQ(panel->backView(), backdrop());
    EXPECT_EQ(panel->delegate(), &opener);
    EXPECT_EQ(countEvents("otherDetail"), 1);

    // The modal view spans x 99 to 767, which leaves a 99-point strip on the left that
    // detailTapView covers.
    EXPECT_EQ(panel->view()->findChild<QWidget *>("detailModalView")->geometry(), QRect(99, 0, 668, 1024));
    // The table starts below the 55-point header; 55 + 949 leaves 20 points at the bottom.
    EXPECT_EQ(panel->tableView()->geometry(), QRect(0, 55, 668, 949));
    EXPECT_EQ(panel->view()->findChild<QWidget *>("detailTapView")->geometry(), QRect(0, 0, 768, 1024));
    EXPECT_EQ(labelText(panel, "detailNameLabel"), QStringLiteral("途笺 41"));
    EXPECT_EQ(labelText(panel, "detailEnNameLabel"), QStringLiteral("Guide 41"));
    // The left label joins the release day and the download count set by sized.
    EXPECT_EQ(panel->headerView()->leftLabel()->text(), QStringLiteral("发布日期: 2023-11-14 下载次数: 321"));
    EXPECT_EQ(rightText(panel), QStringLiteral("12.5MB"));
    EXPECT_EQ(panel->tableView()->rectForRowAtIndexPath({0, 0}).height(), 420);
    EXPECT_EQ(panel->tabBar()->tabButton(DetailTabBar::AboutTab)->geometry(), QRect(19, 0, 130, 52));
    EXPECT_EQ(panel->tabBar()->tabButton(DetailTabBar::RelationTab)->title(), QStringLiteral("相关途笺"));
    EXPECT_TRUE(panel->tabBar()->tabButton(DetailTabBar::AboutTab)->isSelected());
    // detailTagState is 0 for the about tab, 1 for comments and 2 for related guides.
    EXPECT_EQ(panel->detailTagState(), 0);
    EXPECT_EQ(tabRows(panel), 2) << "brief and author";
    // bottomView is the empty view, which stays hidden on the about tab.
    EXPECT_FALSE(panel->bottomView()->isVisible());
    testsupport::Screenshots::save(&window, "detail", "tab-brief");

    // Tab titles are grey, black when selected or while held down.
    platform::ui::Button *about = panel->tabBar()->tabButton(DetailTabBar::AboutTab);
    platform::ui::Button *comments = panel->tabBar()->tabButton(DetailTabBar::CommentTab);
    EXPECT_EQ(about->titleColor(about->state()), QColor(Qt::black));
    EXPECT_EQ(comments->titleColor(comments->state()), QColor(128, 128, 128));
    QTest::mousePress(comments, Qt::LeftButton);
    EXPECT_EQ(comments->titleColor(comments->state()), QColor(Qt::black));
    // Releasing at (-10, -10), outside the button, drops the pressed colour without selecting the
    // tab.
    QTest::mouseRelease(comments, Qt::LeftButton, {}, {-10, -10});
    EXPECT_EQ(comments->titleColor(comments->state()), QColor(128, 128, 128));
    EXPECT_TRUE(about->isSelected()) << "a release outside switches nothing";
}

TEST_F(DetailViewControllerTest, RightLabelAndDownloadButtonFollowTheGivenState)
{
    struct Case {
        int state;
        QString right;
        const char *image;
    };
    // Every state other than None and Downloaded prefixes the size on the right label and shows
    // the downing image.
    const Case cases[] = {
        {GuideDownloadStateNone, "12.5MB", "btn_detail_down"},
        {GuideDownloadStateDownloaded, "12.5MB", "btn_detail_open"},
        {GuideDownloadStateDownloading, "等待下载/12.5MB", "btn_detail_downing"},
        {GuideDownloadStatePaused, "等待下载/12.5MB", "btn_detail_downing"},
        {GuideDownloadStateTileDownloading, "等待下载/12.5MB", "btn_detail_downing"},
        {GuideDownloadStateWaiting, "等待下载/12.5MB", "btn_detail_downing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        auto guide = sized(42);
        guide->state = c.state;
        // A null delegate is accepted.
        DetailViewController *panel = DetailPanelOpener::open(guide, nullptr);
        EXPECT_EQ(rightText(panel), c.right);
        EXPECT_TRUE(showsImage(downloadButton(panel), c.image));
        EXPECT_TRUE(downloadButton(panel)->isEnabled());
        // tap closes the panel before the next case opens another.
        panel->tap();
    }
}

TEST_F(DetailViewControllerTest, TabsSwitchRowsAndTheEmptyView)
{
    // Served before the press, because the press itself starts the request.
    serveComments(0);
    DetailViewController *panel = DetailPanelOpener::open(withRelated(43, {}), nullptr);
    DetailTabBar *tabs = panel->tabBar();

    press(tabs->tabButton(DetailTabBar::CommentTab));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(panel->detailTagState(), 1);
    EXPECT_TRUE(tabs->tabButton(DetailTabBar::CommentTab)->isSelected());
    EXPECT_FALSE(tabs->tabButton(DetailTabBar::AboutTab)->isSelected());
    // With no comments, the add-comment row is the only row.
    EXPECT_EQ(tabRows(panel), 1) << "the add-comment row alone";
    EXPECT_TRUE(panel->bottomView()->isVisible());
    EXPECT_EQ(panel->bottomView()->label()->text(), QStringLiteral("当前途笺还没有评论"));
    EXPECT_TRUE(panel->bottomView()->line()->isVisible());
    EXPECT_FALSE(panel->canAddMore()) << "the empty view does not arm paging";
    testsupport::Screenshots::save(&window, "detail", "tab-comments-empty");

    // Pressing the tab that is already chosen sends neither an event nor a request.
    press(tabs->tabButton(DetailTabBar::CommentTab));
    EXPECT_EQ(countEvents("detailSwitchToComment"), 1) << "the chosen tab again does nothing";
    ASSERT_EQ(commentRequests().size(), 1u);

    press(tabs->tabButton(DetailTabBar::RelationTab));
    EXPECT_EQ(panel->detailTagState(), 2);
    // With no related guides there are no rows, and the empty view shows without its line.
    EXPECT_EQ(tabRows(panel), 0);
    EXPECT_EQ(panel->bottomView()->label()->text(), QStringLiteral("当前途笺没有相关途笺"));
    EXPECT_TRUE(panel->bottomView()->isVisible());
    EXPECT_FALSE(panel->bottomView()->line()->isVisible());
    testsupport::Screenshots::save(&window, "detail", "tab-related-empty");

    press(tabs->tabButton(DetailTabBar::AboutTab));
    EXPECT_EQ(panel->detailTagState(), 0);
    EXPECT_EQ(tabRows(panel), 2);
    EXPECT_FALSE(panel->bottomView()->isVisible());

    const QStringList expected{"detailSwitchToComment", "detailSwitchToRelateGuide", "detailSwitchToAbout"};
    QStringList switches;
    // Keeps only the switch events, in the order sent, to check that each press logged once.
    for (const auto &[name, label] : analyticsEvents())
        if (name.startsWith("detailSwitch"))
            switches << name;
    EXPECT_EQ(switches, expected);
}

TEST_F(DetailViewControllerTest, FilledTabsShowTheirRows)
{
    serveComments(3);
    DetailViewController *panel = DetailPanelOpener::open(withRelated(44, {45, 46, 47}), nullptr);
    press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Three comments plus the add-comment row make four rows.
    ASSERT_EQ(tabRows(panel), 4);
    EXPECT_FALSE(panel->bottomView()->isVisible());
    // The newest id, 100, comes first.
    EXPECT_EQ(panel->guideCommentArray().first()->commentId, 100);
    EXPECT_EQ(panel->tableView()->rectForRowAtIndexPath({1, 0}).height(), 58);
    testsupport::Screenshots::save(&window, "detail", "tab-comments");

    press(panel->tabBar()->tabButton(DetailTabBar::RelationTab));
    EXPECT_EQ(tabRows(panel), 3);
    EXPECT_FALSE(panel->bottomView()->isVisible());
    EXPECT_EQ(panel->relationGuideArray().size(), 3);
    testsupport::Screenshots::save(&window, "detail", "tab-related");
}

// What has neither a writer nor a text makes no row, but still counts towards
// a full page; a text without a writer makes a row.
TEST_F(DetailViewControllerTest, EntriesWithNeitherWriterNorTextMakeNoRow)
{
    // Ten entries make a full page; entry 3 is not an object, entry 6 has neither writer nor text,
    // and entry 8 has text but no writer.
    QJsonArray page;
    for (int i = 0; i < 10; ++i)
        page.append(QJsonObject{{"id", 100 - i}, {"uid", 7}, {"username", "读者"}, {"content", "好"}});
    page[3] = 5;
    page[6] = QJsonObject{{"id", 94}, {"addtime", 1699963200}};
    page[8] = QJsonObject{{"id", 92}, {"content", "无名"}, {"addtime", 1699963200}};
    server.setAnswer(QStringLiteral("/api/guide_com/get_list"), 200,
                     QJsonDocument(QJsonObject{{"status", 1}, {"data", page}}).toJson());
    DetailViewController *panel = DetailPanelOpener::open(sized(48), nullptr);
    press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Entries 3 and 6 are dropped, leaving 8 comments; 8 rows plus the add-comment row make 9, and
    // the 10 entries still arm paging.
    EXPECT_EQ(panel->guideCommentArray().size(), 8);
    EXPECT_EQ(tabRows(panel), 9);
    EXPECT_TRUE(panel->canAddMore());
}

TEST_F(DetailViewControllerTest, TheCommentTabAsksForTheFirstPageEachTime)
{
    serveComments(3);
    DetailViewController *panel = DetailPanelOpener::open(sized(48), nullptr);
    // Each round presses into the tab again and then leaves it, so each press must ask anew.
    for (int round = 0; round < 2; ++round) {
        press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        press(panel->tabBar()->tabButton(DetailTabBar::AboutTab));
    }
    const auto requests = commentRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &request : requests) {
        EXPECT_EQ(request.query.value("guide_id"), "48");
        // A first-page request carries neither max_id nor count.
        EXPECT_FALSE(request.query.contains("max_id"));
        EXPECT_FALSE(request.query.contains("count"));
    }
    EXPECT_EQ(panel->guideCommentArray().size(), 3) << "replaced, not appended";
}

TEST_F(DetailViewControllerTest, AFullPageArmsPagingAndAScrollPastTheMarkLoadsOlderComments)
{
    struct Case {
        int pageSize;
        bool arms;
    };
    // A page of 10 arms paging; 9 does not.
    for (const Case c : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(c.pageSize);
        serveComments(c.pageSize);
        // Clearing the requests lets each case count its own.
        server.clearRequests();
        DetailViewController *panel = DetailPanelOpener::open(sized(49), nullptr);
        press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        EXPECT_EQ(panel->canAddMore(), c.arms);

        // Scrolling exactly to the mark sends nothing; the bottom must pass it.
        scrollPastPagingMark(panel, 0);
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        EXPECT_EQ(commentRequests().size(), 1u) << "exactly at the mark nothing is asked";

        // The first page holds ids 100 to 91, and the older page holds 90 to 81.
        serveComments(10, 90);
        scrollPastPagingMark(panel, 1);
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        const auto requests = commentRequests();
        ASSERT_EQ(requests.size(), c.arms ? 2u : 1u);
        if (c.arms) {
            EXPECT_EQ(requests.back().query.value("max_id"), QStringLiteral("90")) << "below the last id, 91";
            EXPECT_FALSE(requests.back().query.contains("count"));
            // Twenty comments plus the add-comment row make 21 rows.
            EXPECT_EQ(panel->guideCommentArray().size(), 20);
            EXPECT_EQ(tabRows(panel), 21);
            EXPECT_TRUE(panel->canAddMore()) << "another full page";
            EXPECT_EQ(countEvents("detailCommentClickMore"), 1);
        }
        panel->tap();
    }
}

// An older page that repeats comments already shown adds each of them once;
// a page that brings nothing new ends the paging.
TEST_F(DetailViewControllerTest, AServerThatRepeatsItselfEndsThePagingWithEachCommentOnce)
{
    struct Case {
        const char *name;
        int olderPageFirstId;
        qsizetype commentsAfterIt;
        bool armed;
    };
    // Serving the same page again (ids 100 to 91) adds nothing, leaving 10 and disarming paging.
    // Serving ids 95 to 86 repeats 95 to 91 and adds 90 to 86, giving 15 and staying armed.
    for (const Case c : {Case{"the same page again", 100, 10, false}, Case{"half of it again", 95, 15, true}}) {
        SCOPED_TRACE(c.name);
        serveComments(10);
        server.clearRequests();
        DetailViewController *panel = DetailPanelOpener::open(sized(51), nullptr);
        press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
        ASSERT_TRUE(testsupport::waitForNetworkIdle());

        serveComments(10, c.olderPageFirstId);
        ASSERT_TRUE(testsupport::wheelToEnd(panel->tableView()));
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        ASSERT_EQ(commentRequests().size(), 2u);
        EXPECT_EQ(panel->guideCommentArray().size(), c.commentsAfterIt);
        EXPECT_EQ(tabRows(panel), c.commentsAfterIt + 1);
        EXPECT_EQ(panel->canAddMore(), c.armed);

        // Further down, a page of nothing new at most, and then no more asking.
        for (int turn = 0; turn < 2; ++turn) {
            // Returning to the top lets the wheel cross the mark again.
            panel->tableView()->setContentOffset({0, 0});
            ASSERT_TRUE(testsupport::wheelToEnd(panel->tableView()));
            ASSERT_TRUE(testsupport::waitForNetworkIdle());
        }
        EXPECT_EQ(commentRequests().size(), c.armed ? 3u : 2u);
        EXPECT_EQ(panel->guideCommentArray().size(), c.commentsAfterIt);
        EXPECT_FALSE(panel->canAddMore());
        panel->tap();
    }
}

TEST_F(DetailViewControllerTest, AFirstPageAnsweredAfterLeavingTheTabChangesNeitherViewNorPaging)
{
    serveComments(10);
    DetailViewController *panel = DetailPanelOpener::open(sized(50), nullptr);
    press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
    // Leaving the tab before the answer arrives stores the comments but neither arms paging nor
    // replaces the related tab's empty view.
    press(panel->tabBar()->tabButton(DetailTabBar::RelationTab));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(panel->guideCommentArray().size(), 10);
    EXPECT_FALSE(panel->canAddMore());
    EXPECT_TRUE(panel->bottomView()->isVisible()) << "the related tab's empty view stays";
    EXPECT_EQ(panel->bottomView()->label()->text(), QStringLiteral("当前途笺没有相关途笺"));
    EXPECT_EQ(tabRows(panel), 0);

    // An empty first page that arrives after moving to the about tab must not show the empty view
    // over the brief.
    serveComments(0);
    press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
    press(panel->tabBar()->tabButton(DetailTabBar::AboutTab));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_FALSE(panel->bottomView()->isVisible()) << "an empty page does not show over the brief";
}

TEST_F(DetailViewControllerTest, OfflineCommentTabShowsTheToastOnThePanelAndKeepsTheList)
{
    serveComments(3);
    DetailViewController *panel = DetailPanelOpener::open(sized(51), nullptr);
    press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    press(panel->tabBar()->tabButton(DetailTabBar::AboutTab));

    // Offline, pressing the tab shows the toast on the panel and sends no request; the three kept
    // comments plus the add-comment row stay.
    platform::net::Reachability::setOverride(platform::net::NetworkStatus::NotReachable);
    press(panel->tabBar()->tabButton(DetailTabBar::CommentTab));
    EXPECT_TRUE(screenchecks::showsOfflineToast(panel->view()));
    EXPECT_EQ(commentRequests().size(), 1u);
    EXPECT_EQ(tabRows(panel), 4) << "the comments kept show under their tab";
}

TEST_F(DetailViewControllerTest, ARelatedGuideStacksItsPanelWithoutABackdrop)
{
    DetailOpener opener;
    DetailViewController *first = DetailPanelOpener::open(withRelated(52, {53, 54}), &opener);
    press(first->tabBar()->tabButton(DetailTabBar::RelationTab));
    // Returning nullopt suppresses the row selection; row {1, 1} is the second related guide, id
    // 54, and choosing it opens that guide's panel instead.
    EXPECT_EQ(first->willSelectRowAtIndexPath(first->tableView(), {1, 1}), std::nullopt);

    ASSERT_EQ(stack().size(), 2);
    auto *navigation = qobject_cast<NavigationController *>(stack().last().get());
    auto *related = qobject_cast<DetailViewController *>(navigation->topViewController());
    ASSERT_NE(related, nullptr);
    EXPECT_EQ(related->guide()->guideId.value(), 54);
    EXPECT_EQ(related->delegate(), &opener);
    // A stacked panel gets no backdrop of its own, so the window keeps exactly one.
    EXPECT_EQ(related->backView(), nullptr);
    EXPECT_EQ(View::tag(navigation->view()), DetailViewController::kPanelTag);
    EXPECT_EQ(navigation->view()->geometry(), QRect(0, 0, 768, 1024));
    const auto views = window.findChildren<QWidget *>();
    EXPECT_EQ(std::count_if(views.cbegin(), views.cend(),
                            [](QWidget *view) { return View::tag(view) == DetailViewController::kBackdropTag; }),
              1);
    // With animation off, the slide ends at once, so loading is allowed again immediately.
    EXPECT_TRUE(first->isTimerCanLoad());
    EXPECT_EQ(screenchecks::analyticsEvents().last(),
              qMakePair(QStringLiteral("detailRelateGuideClick"), QStringLiteral("1")));
    testsupport::Screenshots::save(&window, "detail", "stacked-panels");
}

TEST_F(DetailViewControllerTest, TwoQuickClicksOnARelatedGuideOpenOnePanel)
{
    DetailViewController *first = DetailPanelOpener::open(withRelated(55, {56}), nullptr);
    press(first->tabBar()->tabButton(DetailTabBar::RelationTab));
    // With animation on, the slide takes time, so the second click during it is ignored and the
    // stack holds only two entries.
    platform::ui::Animation::setEnabled(true);
    first->willSelectRowAtIndexPath(first->tableView(), {1, 0});
    first->willSelectRowAtIndexPath(first->tableView(), {1, 0});
    EXPECT_FALSE(first->isTimerCanLoad());
    EXPECT_EQ(stack().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isTimerCanLoad(); }, testsupport::kHangDeadlineMs))
        << "again when the slide ends";
    // With animation off again, the third click opens a panel at once.
    platform::ui::Animation::setEnabled(false);
    first->willSelectRowAtIndexPath(first->tableView(), {1, 0});
    EXPECT_EQ(stack().size(), 3);
}

// By its close button or by Escape, which closes only the panel on top.
TEST_F(DetailViewControllerTest, ClosingTheTopPanelKeepsTheBackdropAndTheLastTakesIt)
{
    const struct {
        const char *by;
        std::function<void(DetailViewController *)> close;
    } closers[] = {
        {"close button",
         [](DetailViewController *panel) {
             press(panel->view()->findChild<platform::ui::Button *>("detailCloseButton"));
         }},
        {"Escape", [this](DetailViewController *) { QTest::keyClick(window.windowHandle(), Qt::Key_Escape); }},
    };
    for (const auto &closer : closers) {
        SCOPED_TRACE(closer.by);
        DetailViewController *first = DetailPanelOpener::open(withRelated(57, {58}), nullptr);
        press(first->tabBar()->tabButton(DetailTabBar::RelationTab));
        first->willSelectRowAtIndexPath(first->tableView(), {1, 0});
        auto *related = qobject_cast<DetailViewController *>(
            qobject_cast<NavigationController *>(stack().last().get())->topViewController());

        // Closing the top panel leaves the one below it on the stack and on the backdrop.
        closer.close(related);
        EXPECT_NE(backdrop(), nullptr) << "the panel below still lies on it";
        ASSERT_EQ(stack().size(), 1);
        EXPECT_EQ(stack().first().get(), first->navigationController());

        // Closing the last panel removes the backdrop and every panel-tagged view.
        closer.close(first);
        EXPECT_EQ(backdrop(), nullptr);
        EXPECT_TRUE(stack().isEmpty());
        EXPECT_EQ(View::viewWithTag(&window, DetailViewController::kPanelTag), nullptr);
    }
}

TEST_F(DetailViewControllerTest, ClosingALowerPanelTakesOnlyItsOwnEntry)
{
    DetailViewController *first = DetailPanelOpener::open(withRelated(59, {60}), nullptr);
    press(first->tabBar()->tabButton(DetailTabBar::RelationTab));
    first->willSelectRowAtIndexPath(first->tableView(), {1, 0});
    QObject *above = stack().last().get();
    // Closing the lower panel removes only its own entry; the panel above and the backdrop remain.
    first->clickCloseButton();
    ASSERT_EQ(stack().size(), 1);
    EXPECT_EQ(stack().first().get(), above);
    EXPECT_NE(backdrop(), nullptr);
}

TEST_F(DetailViewControllerTest, TheStripClosesEveryStackedPanelAtOnce)
{
    DetailViewController *first = DetailPanelOpener::open(withRelated(61, {62}), nullptr);
    press(first->tabBar()->tabButton(DetailTabBar::RelationTab));
    first->willSelectRowAtIndexPath(first->tableView(), {1, 0});
    auto *related = qobject_cast<DetailViewController *>(
        qobject_cast<NavigationController *>(stack().last().get())->topViewController());

    // The point (40, 500) lies in the strip left of the modal view, which starts at x 99.
    QTest::mouseClick(related->view()->findChild<QWidget *>("detailTapView"), Qt::LeftButton, {}, {40, 500});
    EXPECT_TRUE(stack().isEmpty());
    EXPECT_EQ(backdrop(), nullptr);
    EXPECT_EQ(View::viewWithTag(&window, DetailViewController::kPanelTag), nullptr);
}

// A panel laid as a push notification lays it: on a dim view of its own, off the stack.
TEST_F(DetailViewControllerTest, APushPanelBesideAListPanelLeavesTheStackAlone)
{
    DetailViewController *listPanel = DetailPanelOpener::open(sized(63), nullptr);
    QPointer<QWidget> dim = window.addDimView(0, 0.6);
    auto *pushPanel = new DetailViewController;
    pushPanel->setGuide(sized(64));
    pushPanel->setBackView(dim);
    auto *navigation = new NavigationController(pushPanel);
    // The push panel sits on its own dim view and is never added to the stack.
    View::addSubview(dim, navigation->view());
    navigation->view()->setGeometry(0, 20, 768, 1024);

    pushPanel->clickCloseButton();
    // qWait(0) lets deferred removals run before the checks.
    QTest::qWait(0);
    EXPECT_EQ(stack().size(), 1);
    EXPECT_EQ(stack().first().get(), listPanel->navigationController());
    EXPECT_NE(backdrop(), nullptr);
    // The QPointer becomes null if the dim view was deleted; otherwise it must have lost its
    // parent.
    EXPECT_TRUE(dim.isNull() || dim->parentWidget() == nullptr) << "its own dim view went";

    QPointer<QWidget> secondDim = window.addDimView(0, 0.6);
    auto *again = new DetailViewController;
    again->setGuide(sized(65));
    again->setBackView(secondDim);
    QPointer<NavigationController> secondNavigation = new NavigationController(again);
    View::addSubview(secondDim, secondNavigation->view());
    // A strip click on the push panel also closes every stacked panel.
    QTest::mouseClick(again->view()->findChild<QWidget *>("detailTapView"), Qt::LeftButton, {}, {40, 500});
    QTest::qWait(0);
    EXPECT_TRUE(stack().isEmpty()) << "the strip closes the stacked panels too";
    EXPECT_EQ(backdrop(), nullptr);
    EXPECT_TRUE(secondDim.isNull() || secondDim->parentWidget() == nullptr);
    EXPECT_TRUE(secondNavigation.isNull());
}

} // namespace
