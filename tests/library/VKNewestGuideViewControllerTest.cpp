/*
 * Tests the newest-guides screen: the header of four topic buttons, how a served answer replaces
 * the archived topics, the offline path, and what a tap on a guide tile or topic button logs and
 * opens. The fixture also inherits ServedGuides, which supplies server, record and catalogued. It
 * pins reachability to WiFi and the clock to a manual time, then puts an empty home controller
 * inside a navigation controller on a visible window. Tests build the screen with makeScreen, seed
 * what an earlier run stored with archive(), and use waitForNetworkIdle to know the server's
 * answer has landed. TearDown undoes the override and empties the shared controller stack.
 */
#include "library/VKNewestGuideViewController.h"
#include "core/DataManager.h"
#include "core/VKOperation.h"
#include "library/DetailViewController.h"
#include "library/GridView.h"
#include "library/OperationViewController.h"
#include "library/ScreenChecks.h"
#include "library/ServedGuides.h"
#include "library/VKGuideView.h"
#include "library/VKOperationButton.h"
#include "platform/foundation/Clock.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/HangDeadline.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::NavigationController;
using platform::ui::View;
using screenchecks::analyticsEvents;
using screenchecks::showsOfflineToast;

namespace {

// The sample server's promoted topics, in order.
const QStringList kServedTitles = {"本周推荐：巴黎", "欧洲城市漫步", "编辑部的旅行故事", "旅行装备清单",
                                   "亚洲美食之旅"};

// Builds a bare operation carrying only the fields the tests vary; openType is a QVariant, so
// callers pass a plain number such as 2 or a VKOperation constant.
std::shared_ptr<VKOperation> topic(const QVariant &openType, const QString &title, const QStringList &ids = {},
                                   const QString &url = {})
{
    auto operation = std::make_shared<VKOperation>();
    operation->openType = openType;
    operation->operationTitle = title;
    operation->operationIds = ids;
    operation->operationUrl = url;
    return operation;
}

// Keeps list order, so a whole list of topics compares against expected titles in one EXPECT_EQ.
QStringList titlesOf(const VKOperationList &operations)
{
    QStringList titles;
    for (const auto &operation : operations)
        titles << operation->operationTitle;
    return titles;
}

// Compares pixels through QImage, since QPixmap has no equality of its own; true means the button
// still shows the default picture rather than a served one.
bool showsPlaceholder(const VKOperationButton *button)
{
    return button->image().toImage() == platform::ui::Images::named(QStringLiteral("dafault_operation_home")).toImage();
}

class VKNewestGuideViewControllerTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override
    {
        // Tests start online unless they override this themselves; TearDown resets it so an
        // offline test cannot leave later tests offline.
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        // The manual clock moves only on Clock::advance, so the offline toast's lifetime is
        // stepped exactly: 2000 ms is enough to clear it in the offline test.
        Clock::useManual(1'700'000'000'000);
        // home is the screen's parent and home controller; topic taps push onto its navigation
        // controller.
        home = new platform::ui::ViewController;
        window.setRootViewController(new NavigationController(home));
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        Reachability::setOverride(std::nullopt);
        // The controller stack is shared across the process and detail panels land in it, so
        // without this topPanel could see a panel opened by an earlier test.
        VKGuideData::sharedInstance().getControllersArray().clear();
    }

    // The newest list on the home screen, its view loaded.
    VKNewestGuideViewController *makeScreen()
    {
        auto *screen = new VKNewestGuideViewController(home);
        screen->setHomeViewController(home);
        // Adding the view under home's view puts the screen in the visible window, where the toast
        // checks and the screenshot look for it.
        View::addSubview(home->view(), screen->view());
        return screen;
    }
    static VKOperationList archived()
    {
        // Reads the same store the screen itself reads on start and writes after a good answer.
        return DataManager::sharedManager().unarchiveRecords<VKOperation>(VKNewestGuideViewController::kArchiveName);
    }
    static void archive(const VKOperationList &operations)
    {
        // Overwrites the store before a screen exists, so the screen finds these as the topics a
        // previous run kept.
        DataManager::sharedManager().archiveRecords(operations, VKNewestGuideViewController::kArchiveName);
    }
    static VKOperationList earlierTopics(int count)
    {
        VKOperationList operations;
        for (int i = 1; i <= count; ++i)
            operations << topic(2, QStringLiteral("旧专题%1").arg(i));
        return operations;
    }
    // The titles the four buttons carry; empty for a button without topic.
    static QStringList buttonTitles(VKNewestGuideViewController *screen)
    {
        QStringList titles;
        for (int i = 0; i < VKNewestGuideViewController::kTopicCount; ++i) {
            const auto operation = screen->topicButton(i)->operation();
            // A button without an operation yields an empty string, so the list always holds
            // kTopicCount entries with absent topics at the end.
            titles << (operation ? operation->operationTitle : QString());
        }
        return titles;
    }
    DetailViewController *topPanel() const
    {
        // The last entry of the shared stack is taken as a navigation controller whose top is the
        // detail panel the latest guide tap opened; with an empty stack there is no panel and null
        // comes back.
        auto &stack = VKGuideData::sharedInstance().getControllersArray();
        if (stack.isEmpty())
            return nullptr;
        return qobject_cast<DetailViewController *>(
            qobject_cast<NavigationController *>(stack.last().get())->topViewController());
    }

    platform::ui::Window window;
    platform::ui::ViewController *home = nullptr;
};

TEST_F(VKNewestGuideViewControllerTest, HeaderHoldsFourTopicButtonsTheTitleAndTheLine)
{
    VKNewestGuideViewController *screen = makeScreen();
    QWidget *header = screen->tableHeaderView();
    // Buttons sit in two rows of two: x at 32 and 307 (32 + 255 wide + a 20 gap), y at 16 and 206
    // (16 + 170 high + 20), all inside a 598 by 420 header.
    EXPECT_EQ(header->size(), QSize(598, 420));
    const QList<QRect> frames = {{32, 16, 255, 170}, {307, 16, 255, 170}, {32, 206, 255, 170}, {307, 206, 255, 170}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        VKOperationButton *button = screen->topicButton(i);
        // Checks both the static frame formula and the laid-out geometry, so the two cannot drift
        // apart.
        EXPECT_EQ(VKNewestGuideViewController::topicButtonFrame(i), frames.at(i));
        EXPECT_EQ(button->geometry(), frames.at(i));
        EXPECT_EQ(button->parentWidget(), header);
        EXPECT_EQ(button->layer().fillColor, QColor(Qt::white));
        EXPECT_EQ(button->layer().cornerRadius, 10);
        EXPECT_EQ(button->layer().borderWidth, 1);
        // Border alpha 77 of 255 makes a faint black outline.
        EXPECT_EQ(button->layer().borderColor, QColor(0, 0, 0, 77));
    }
    auto *title = header->findChild<QLabel *>("newestTitleLabel");
    EXPECT_EQ(title->text(), QStringLiteral("最新途笺"));
    EXPECT_EQ(title->geometry(), QRect(42, 396, 400, 20));
    EXPECT_EQ(title->font(), platform::ui::Fonts::systemFont(18));
    // The line runs from y 418 with height 2, ending at the header's 420 bottom, and overhangs by
    // 3 on the left and about -1 on the right of the 598 width.
    EXPECT_EQ(header->findChild<QWidget *>("newestLine")->geometry(), QRect(-3, 418, 600, 2));
}

// One pass of the fill test: how many topics the sample server answers with and how many a
// previous run archived.
struct FillRow {
    int served;  // topics the server holds
    int earlier; // topics archived by an earlier run
};

TEST_F(VKNewestGuideViewControllerTest, TopicsFillTheFirstButtonsAndTheRestKeepWhatTheyHad)
{
    // Covers an empty server, fewer than four, exactly four and more than four topics, with and
    // without an archive. E.g. {3, 4}: four archived titles show first, then the first three
    // become served titles while the fourth keeps its archived one.
    for (const FillRow row : {FillRow{0, 0}, FillRow{1, 0}, FillRow{3, 0}, FillRow{5, 0}, FillRow{0, 4}, FillRow{3, 4},
                              FillRow{4, 4}, FillRow{5, 2}}) {
        SCOPED_TRACE(testing::Message() << row.served << " served, " << row.earlier << " earlier");
        // The fixture runs SetUp once for the whole loop, so server, request log and archive are
        // reset for each pass.
        server.setTopicCount(row.served);
        server.clearRequests();
        archive(earlierTopics(row.earlier));
        // The screen asks for count 4, so a server holding 5 still answers with only 4.
        const int answered = std::min(row.served, 4);

        VKNewestGuideViewController *screen = makeScreen();
        // Before the answer, the buttons show the archived titles, padded with empty strings up to
        // four.
        QStringList shown = titlesOf(earlierTopics(row.earlier));
        while (shown.size() < 4)
            shown << QString();
        EXPECT_EQ(buttonTitles(screen), shown) << "the archive shows before the answer";

        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        const auto asked = server.requestsTo("/api/operation/get_top");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().query.value("count"), "4");
        // Served titles overwrite only the first answered buttons; later buttons keep their
        // archived title but show the placeholder picture, as the loop below checks.
        for (int i = 0; i < answered; ++i)
            shown[i] = kServedTitles.at(i);
        EXPECT_EQ(buttonTitles(screen), shown);
        // operations() holds only what was served, not the archived topics left on later buttons.
        EXPECT_EQ(titlesOf(screen->operations()), kServedTitles.mid(0, answered));
        EXPECT_EQ(titlesOf(archived()), kServedTitles.mid(0, answered)) << "the answer replaces the archive, empty too";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(showsPlaceholder(screen->topicButton(i)), i >= answered) << "button " << i;
        delete screen;
    }
}

TEST_F(VKNewestGuideViewControllerTest, TheArchiveKeepsEveryFieldOfTheAnswer)
{
    VKNewestGuideViewController *screen = makeScreen();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Every field, not only the title, has to survive the archive's round trip.
    const VKOperationList served = screen->operations();
    const VKOperationList kept = archived();
    ASSERT_EQ(kept.size(), 4);
    for (int i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept.at(i)->openType.toInt(), served.at(i)->openType.toInt());
        EXPECT_EQ(kept.at(i)->operationTitle, served.at(i)->operationTitle);
        EXPECT_EQ(kept.at(i)->operationContent, served.at(i)->operationContent);
        EXPECT_EQ(kept.at(i)->operationIds, served.at(i)->operationIds);
        EXPECT_EQ(kept.at(i)->operationUrl, served.at(i)->operationUrl);
        EXPECT_EQ(kept.at(i)->operationPic, served.at(i)->operationPic);
        EXPECT_EQ(kept.at(i)->operationBigPic, served.at(i)->operationBigPic);
    }
    // The second served topic carries six ids, and their order survives the archive.
    EXPECT_EQ(kept.at(1)->operationIds, QStringList({"1", "2", "999", "3", "4", "5"}));

    // The next run shows them before the server answers.
    VKNewestGuideViewController *next = makeScreen();
    // No wait is made here, so only the archive can have supplied these titles.
    EXPECT_EQ(buttonTitles(next), kServedTitles.mid(0, 4));
}

TEST_F(VKNewestGuideViewControllerTest, AFailedFetchKeepsTheArchivedTopicsAndSaysNothing)
{
    archive(earlierTopics(2));
    // A failed fetch leaves the archive neither cleared nor rewritten, and unlike the offline case
    // no toast appears.
    server.setFault("/api/operation/get_top", testsupport::Fault::Error500);
    VKNewestGuideViewController *screen = makeScreen();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(buttonTitles(screen), QStringList({"旧专题1", "旧专题2", "", ""}));
    EXPECT_EQ(titlesOf(archived()), QStringList({"旧专题1", "旧专题2"}));
    EXPECT_FALSE(showsOfflineToast(&window));
}

TEST_F(VKNewestGuideViewControllerTest, OfflineTheViewSaysSoAndOnlyTheReloadShowsTheArchive)
{
    archive(earlierTopics(3));
    // Offline at creation, the screen shows the toast and leaves every button empty instead of
    // reading the archive.
    Reachability::setOverride(NetworkStatus::NotReachable);
    VKNewestGuideViewController *screen = makeScreen();
    EXPECT_TRUE(showsOfflineToast(&window));
    EXPECT_EQ(buttonTitles(screen), QStringList({"", "", "", ""})) << "the archive is not read either";

    // Offline, it is reloadGuideData that reads the archive and installs the header on the grid
    // view, and it sends no request.
    screen->reloadGuideData();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(screen->gridView()->tableHeaderView(), screen->tableHeaderView());
    EXPECT_EQ(buttonTitles(screen), QStringList({"旧专题1", "旧专题2", "旧专题3", ""}));
    EXPECT_TRUE(server.requestsTo("/api/operation/get_top").empty()) << "nothing is sent offline";

    // The toast goes; a button without topic brings it back offline, and does nothing online.
    Clock::advance(2000);
    ASSERT_FALSE(showsOfflineToast(&window));
    // clickButton is called directly on the fourth, empty button; offline this shows the toast
    // again.
    screen->clickButton(screen->topicButton(3));
    EXPECT_TRUE(showsOfflineToast(&window));
    Clock::advance(2000);
    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    // Back online, a real mouse click on the same empty button neither shows the toast nor logs an
    // opimageClick event.
    QTest::mouseClick(screen->topicButton(3), Qt::LeftButton);
    EXPECT_FALSE(showsOfflineToast(&window));
    EXPECT_EQ(screenchecks::countEvents("opimageClick"), 0);
}

TEST_F(VKNewestGuideViewControllerTest, ShowsTheNewestGuidesUnderTheTopicsAndLogsAGuidesPlace)
{
    VKNewestGuideViewController *screen = makeScreen();
    screen->reloadGuideData();
    // The grid's guides and the topics arrive separately, so both are waited for: at least five
    // guides so that the fifth can be tapped, then network idle.
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->gridView()->guideArray().size() >= 5; },
                                testsupport::kHangDeadlineMs));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(screen->gridView()->tableHeaderView(), screen->tableHeaderView());
    EXPECT_EQ(buttonTitles(screen), kServedTitles.mid(0, 4));
    // With a real answer, all four buttons carry served pictures rather than the placeholder.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(showsPlaceholder(screen->topicButton(i))) << "picture " << i;
    testsupport::Screenshots::save(&window, "library", "newest-with-topics");

    const auto fifth = screen->gridView()->guideArray().at(4);
    // The grid may hold hidden tiles or tiles for other guides, so the tapped tile is the visible
    // one showing the fifth guide.
    const QList<VKGuideView *> tiles = screen->gridView()->findChildren<VKGuideView *>();
    const auto tile = std::find_if(tiles.cbegin(), tiles.cend(), [&fifth](VKGuideView *shown) {
        return shown->isVisible() && shown->guide() == fifth;
    });
    ASSERT_NE(tile, tiles.cend());
    screen->gridViewDidShowGuideDetailView(*tile);
    // The logged place is 1-based: index 4 in guideArray is logged as "5", and a detail panel
    // opens for that same guide.
    EXPECT_EQ(analyticsEvents().last(), qMakePair(QStringLiteral("newGuideClick"), QStringLiteral("5")));
    EXPECT_EQ(topPanel()->guide(), fifth);

    VKGuideView unlisted({0, 0, 185, 237});
    // Guide 999 is not in the grid's list, so tapping this tile built outside the grid must log
    // nothing more.
    unlisted.setGuide(record(999));
    screen->gridViewDidShowGuideDetailView(&unlisted);
    EXPECT_EQ(screenchecks::countEvents("newGuideClick"), 1) << "a guide the list does not show";
}

TEST_F(VKNewestGuideViewControllerTest, ATileTapLogsItsTitleAndOpensItsTopic)
{
    // Registers 61, the one id the topic below lists.
    catalogued(61);
    VKNewestGuideViewController *screen = makeScreen();
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    const auto operation = topic(VKOperation::OpenTopicScreen, QStringLiteral("点开的专题"), {"61"});
    // Set only after the served answer has landed, so the fetch cannot overwrite this operation on
    // the first button.
    screen->topicButton(0)->setOperation(operation);

    QTest::mouseClick(screen->topicButton(0), Qt::LeftButton);
    // The event carries the topic's title and is logged exactly once for one tap.
    EXPECT_EQ(analyticsEvents().count(qMakePair(QStringLiteral("opimageClick"), QStringLiteral("点开的专题"))), 1);
    auto *pushed = qobject_cast<OperationViewController *>(home->navigationController()->topViewController());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->operation(), operation);
    EXPECT_FALSE(pushed->pushFlag());
}

} // namespace
