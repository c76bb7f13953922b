/*
 * Drives VKMoreAppTableViewController, the full list of other applications, against a local server
 * answering at kPath. Reachability is forced to Wi-Fi and the clock is manual, so timed auto-hides
 * fire only on Clock::advance. Each test opens a fresh controller through open() and may wait for
 * the network to go idle. It then finds widgets under the window by object name. isGone flushes
 * deferred deletes before it checks, so its answer only means something after a close.
 */
#include "library/VKMoreAppTableViewController.h"
#include "core/Toast.h"
#include "library/VKMoreAppCell.h"
#include "platform/foundation/Clock.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Images.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/EventLoopWait.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/OpenedOutside.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using platform::foundation::Clock;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::View;
using testsupport::Fault;

namespace {

// Endpoint the list fetches; answers and faults are installed on the local server for this exact
// path.
const QString kPath = QStringLiteral("/api/app/out_relations");
// A successful status with no entries; the list answers it by closing itself after 800 ms of
// manual time.
const QByteArray kEmptyList = R"({"status": 1, "data": []})";

// Builds a one-entry success answer with the link inserted without escaping, so a link must not
// contain quotes or backslashes.
QByteArray oneApplication(const QString &link = QStringLiteral("http://127.0.0.1:1/app.html"))
{
    return QStringLiteral(R"({"status": 1, "data": [{"title": "应用", "link": "%1", "description": "一行"}]})")
        .arg(link)
        .toUtf8();
}

// Compares rendered pixels, not pointers: true while the icon still shows the named placeholder
// image.
bool showsPlaceholder(const QLabel *icon)
{
    return icon->pixmap().toImage() == platform::ui::Images::named(QStringLiteral("moreAppIcon")).toImage();
}

// The list opened over a window of its own, fetching from the local server, on the manual clock.
class VKMoreAppTableViewControllerTest : public ::testing::Test {
protected:
    // Wi-Fi keeps the list off its offline path, and the manual clock starts at a fixed
    // millisecond value so timers advance only when told.
    void SetUp() override
    {
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        Clock::useManual(1'700'000'000'000);
        window.makeKeyAndVisible();
    }
    // Restores the default text measure and real reachability so later suites see platform values.
    void TearDown() override
    {
        platform::ui::TextMeasure::setFunction({});
        Reachability::setOverride(std::nullopt);
    }

    // Opens the list and, unless told not to, waits for its answer.
    void open(bool awaitAnswer = true)
    {
        // The controller is not owned by the test; list goes null once it destroys itself on
        // close, which isGone relies on.
        list = new VKMoreAppTableViewController;
        list->show();
        // Skipping the wait lets a test see the activity toast while the request is outstanding.
        if (awaitAnswer)
            ASSERT_TRUE(testsupport::waitForNetworkIdle());
    }
    QWidget *find(const char *name) const { return window.findChild<QWidget *>(name); }
    QWidget *panel() const { return find("moreAppPanel"); }
    TableView *table() const { return window.findChild<TableView *>("moreAppTable"); }
    // The activity toast is looked up by tag on the panel's parent, so this is false whenever the
    // panel is absent.
    bool showsActivity() const { return panel() && View::viewWithTag(panel()->parentWidget(), Toast::kActivityTag); }
    // Clicks at fixed points inside the close button and the mask; the close button is inert while
    // a request is pending and after a failed fetch.
    void clickClose() { QTest::mouseClick(find("moreAppCloseButton"), Qt::LeftButton, {}, {26, 15}); }
    void clickMask() { QTest::mouseClick(find("moreAppMask"), Qt::LeftButton, {}, {20, 20}); }
    // Open: the panel lies on the window; closed: the controller and its views have gone.
    bool isOpen() const { return panel() != nullptr; }
    // The closed controller waits for a posted deferred deletion, so without this flush list would
    // still be non-null right after a close.
    bool isGone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !list && !panel() && !find("moreAppMask");
    }
    VKMoreAppCell *cell(int row) const
    {
        // Section 0 is the only section; the cast assumes every cell is a VKMoreAppCell.
        return static_cast<VKMoreAppCell *>(table()->cellForRowAtIndexPath({0, row}));
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // Declared after server, so the base URL exists when the setting is built; the setting is
    // restored when the fixture ends.
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    platform::ui::Window window;
    QPointer<VKMoreAppTableViewController> list;
    // Records URLs handed to the outside opener instead of launching them.
    testsupport::OpenedOutside openedOutside;
};

} // namespace

TEST_F(VKMoreAppTableViewControllerTest, ShowsTheServersApplicationsInAPanelOverTheMask)
{
    // Opening without the wait shows the activity toast; waiting for the answer removes it.
    open(false);
    EXPECT_TRUE(showsActivity());
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_FALSE(showsActivity());

    EXPECT_EQ(find("moreAppMask")->geometry(), QRect(0, 0, 768, 1024));
    EXPECT_DOUBLE_EQ(View::alpha(find("moreAppMask")), 0.5);
    // The 563x640 panel is centred on the 768x1024 window: (768-563)/2 = 102 and (1024-640)/2 =
    // 192.
    EXPECT_EQ(panel()->geometry(), QRect(102, 192, 563, 640));
    EXPECT_EQ(find("moreAppBack")->geometry(), QRect(0, 0, 563, 640));
    EXPECT_EQ(find("moreAppCloseButton")->geometry(), QRect(17, 16, 52, 30));
    EXPECT_EQ(find("moreAppContainer")->geometry(), QRect(10, 53, 541, 570));
    // The table starts 15 points above and left of the container and is 30 wider and 15 taller:
    // 541+30 = 571, 570+15 = 585.
    EXPECT_EQ(table()->geometry(), QRect(-15, -15, 571, 585));
    EXPECT_EQ(table()->tableStyle(), TableView::Style::Grouped);

    // The sample's four applications; the last comes without an icon and keeps the placeholder.
    ASSERT_EQ(table()->numberOfRowsInSection(0), 4);
    // No answer was set, so these titles come from the server's default sample.
    const QStringList titles{"途笺手机版", "旅行账本", "City Phrasebook", "城市地铁"};
    for (int row = 0; row < 4; ++row) {
        auto *icon = cell(row)->findChild<QLabel *>("appIconView");
        EXPECT_EQ(cell(row)->findChild<QLabel *>("appNameLabel")->text(), titles[row]);
        EXPECT_EQ(icon->geometry(), QRect(40, 7, 57, 57));
        // The first three icons load asynchronously, so the test waits for the placeholder to be
        // replaced.
        if (row < 3)
            EXPECT_TRUE(testsupport::waitFor([icon] { return !showsPlaceholder(icon); })) << row;
        else
            EXPECT_TRUE(showsPlaceholder(icon));
    }
    // Waits for the icon fetches to finish so the screenshot is stable.
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    const QString shot = testsupport::Screenshots::save(&window, "more", "other-apps");
    EXPECT_FALSE(shot.isEmpty());
}

TEST_F(VKMoreAppTableViewControllerTest, RowsAreAsHighAsTheirDescription)
{
    // Twenty points a line, one line per "|"-separated part.
    platform::ui::TextMeasure::setFunction([](const QString &text, const QFont &, double, auto, double, int) {
        return QSizeF(430, text.isEmpty() ? 0 : 20 * (text.count('|') + 1));
    });
    // Row height is consistent with label height plus 38 with a 71 minimum: 40 gives 78, 80 gives
    // 118, while 20+38 = 58 stays at 71.
    const struct {
        const char *description;
        int labelHeight;
        int rowHeight;
    } cases[] = {
        {"", 0, 71},
        {"一行", 20, 71},
        {"一|二", 40, 78},
        {"一|二|三|四", 80, 118},
    };
    QString data;
    for (const auto &test : cases)
        data += QStringLiteral(R"({"title": "t", "link": "http://h/", "description": "%1"},)").arg(test.description);
    // Drops the trailing comma so the joined entries form a valid JSON list.
    data.chop(1);
    server.setAnswer(kPath, 200, QStringLiteral(R"({"status": 1, "data": [%1]})").arg(data).toUtf8());
    open();

    ASSERT_EQ(table()->numberOfRowsInSection(0), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(cases[row].description);
        EXPECT_EQ(table()->rectForRowAtIndexPath({0, row}).height(), cases[row].rowHeight);
        const QWidget *label = cell(row)->findChild<QLabel *>("appIntroductionLabel");
        EXPECT_EQ(label->geometry(), QRect(105, 30, 430, cases[row].labelHeight));
    }
}

// Only http and https links reach the outside opener; every other scheme and the empty link are
// ignored.
TEST_F(VKMoreAppTableViewControllerTest, ARowOpensOnlyWebLinksOutside)
{
    const struct {
        const char *link;
        bool opens;
    } cases[] = {
        {"http://127.0.0.1:1/a.html", true}, {"https://127.0.0.1:1/b.html", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},       {"tujianapp://open", false},          {"", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.link);
        openedOutside.clear();
        server.setAnswer(kPath, 200, oneApplication(test.link));
        open();
        QWidget *row = cell(0);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        EXPECT_EQ(openedOutside, test.opens ? QList<QUrl>{QUrl(test.link)} : QList<QUrl>{});
        // A tap leaves no row selected and the list open, whether or not the link was opened.
        EXPECT_FALSE(table()->indexPathForSelectedRow());
        EXPECT_TRUE(isOpen());
        // Closing before the next case keeps a single list on the window.
        clickClose();
        ASSERT_TRUE(isGone());
    }
}

TEST_F(VKMoreAppTableViewControllerTest, EachWayOutClosesOnce)
{
    const struct {
        const char *name;
        std::function<void()> close;
    } cases[] = {
        {"close button", [this] { clickClose(); }},
        {"mask", [this] { clickMask(); }},
        {"Escape", [this] { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    // An answer is set first, because the close button does nothing while a request is pending.
    server.setAnswer(kPath, 200, oneApplication());
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        open();
        test.close();
        EXPECT_TRUE(isGone());
    }
}

// The empty answer hides the activity toast and arms an auto-hide at exactly 800 ms: 799 leaves
// the list open, and the 800th closes it.
TEST_F(VKMoreAppTableViewControllerTest, AnEmptyListClosesItselfAfterEightTenths)
{
    server.setAnswer(kPath, 200, kEmptyList);
    open();
    EXPECT_FALSE(showsActivity());
    Clock::advance(799);
    EXPECT_TRUE(isOpen());
    Clock::advance(1);
    EXPECT_TRUE(isGone());
}

// A mask tap at 400 ms closes the list first; when the timer falls due at 800, the list must not
// close again or leave views behind.
TEST_F(VKMoreAppTableViewControllerTest, AMaskTapDuringTheAutoHideClosesOnce)
{
    server.setAnswer(kPath, 200, kEmptyList);
    open();
    Clock::advance(400);
    clickMask();
    EXPECT_FALSE(isOpen());
    // The auto-hide comes due while the closed list still waits to be deleted.
    Clock::advance(400);
    EXPECT_TRUE(isGone());
    Clock::advance(1000);
    EXPECT_EQ(window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 0);
}

// Status 0, a 500 page and a dropped connection all end with an empty table and no activity.
// Neither the close button nor time closes the list; only the mask does.
TEST_F(VKMoreAppTableViewControllerTest, AFailureLeavesItOpenAndEmptyWithTheMaskAsTheWayOut)
{
    const struct {
        const char *name;
        Fault fault;
        QByteArray answer;
    } cases[] = {
        {"status 0", Fault::None, R"({"status": 0, "data": []})"},
        {"server error page", Fault::Error500, {}},
        {"dropped connection", Fault::Drop, {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // Clears the previous case's faults and answers.
        server.reset();
        if (test.fault == Fault::None)
            server.setAnswer(kPath, 200, test.answer);
        else
            server.setFault(kPath, test.fault);
        open();
        EXPECT_FALSE(showsActivity());
        EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
        clickClose();
        Clock::advance(1000);
        ASSERT_TRUE(isOpen());
        clickMask();
        EXPECT_TRUE(isGone());
    }
}

TEST_F(VKMoreAppTableViewControllerTest, AnAnswerAfterTheCloseReachesNothing)
{
    server.setAnswer(kPath, 200, oneApplication());
    server.setFault(kPath, Fault::Stall);
    open(false);
    // Waits until the request has reached the server, so the close happens mid-request.
    ASSERT_TRUE(testsupport::waitFor([this] { return !server.requestsTo(kPath).empty(); }));
    // While the answer is awaited the close button does nothing; the mask closes.
    clickClose();
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(showsActivity());
    clickMask();
    EXPECT_TRUE(isGone());
    // Releasing the stall delivers the answer after the controller has gone; it must add no view
    // to the window.
    server.setFault(kPath, Fault::None);
    EXPECT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 0);
}
