/*
 * Checks how OperationOpener turns an operation's open type into nothing, a guide detail panel, a
 * topic screen, an in-app browser or an address opened outside. It covers both origins: a tile on
 * a home screen inside a navigation controller, and a push on the window itself. opened() looks
 * for each screen where its origin puts it: for a tile, the shared controllers stack, home's
 * navigation stack and its presented screen; for a push, the overlay on the window. close() shuts
 * each screen as a person would and checks that nothing is left, so every loop pass starts from an
 * empty screen.
 */
#include "library/OperationOpener.h"
#include "core/TovaBrowserViewController.h"
#include "core/VKOperation.h"
#include "library/DetailViewController.h"
#include "library/OperationViewController.h"
#include "library/ScreenChecks.h"
#include "library/ServedGuides.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/BrowserAddresses.h"
#include "support/LogCapture.h"
#include "support/OpenedOutside.h"
#include "support/PushOverlay.h"

#include <gtest/gtest.h>

using platform::ui::NavigationController;
using testsupport::PushOverlay;

namespace {

// Where an operation is opened from: a home tile or a push message.
enum class Origin { Tile, Push };
// The single outcome each row expects.
enum class Opens { Nothing, Panel, TopicScreen, Browser, Outside };

const Origin kOrigins[] = {Origin::Tile, Origin::Push};

const char *nameOf(Origin origin)
{
    // Used in traces so a failure names its origin.
    return origin == Origin::Tile ? "from a tile" : "from a push";
}

// An operation with a fixed title, the given open type, guide ids and address; the open type is a
// QVariant so rows can pass ints, text or nothing.
std::shared_ptr<VKOperation> topic(const QVariant &openType, const QStringList &ids = {}, const QString &url = {})
{
    auto operation = std::make_shared<VKOperation>();
    operation->openType = openType;
    operation->operationTitle = QStringLiteral("专题");
    operation->operationIds = ids;
    operation->operationUrl = url;
    return operation;
}

// What an opening left on screen, wherever its origin puts it.
struct Opened {
    DetailViewController *panel = nullptr;
    OperationViewController *topicScreen = nullptr;
    TovaBrowserViewController *browser = nullptr;
    // A push opens into an overlay; for a tile this stays empty.
    PushOverlay overlay;

    // An overlay's dim view alone counts as something shown, even with no screen on it.
    bool nothing() const { return !panel && !topicScreen && !browser && !overlay.dim; }
};

// A panel delegate standing in for the newest screen.
class TileScreen : public DetailViewControllerDelegate {};

class OperationOpenerTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override
    {
        home = new platform::ui::ViewController;
        window.setRootViewController(new NavigationController(home));
        window.makeKeyAndVisible();
    }
    // Clears the shared controllers stack, which holds any tile panel, so panels do not carry into
    // the next test.
    void TearDown() override { VKGuideData::sharedInstance().getControllersArray().clear(); }

    void open(Origin origin, const std::shared_ptr<VKOperation> &operation)
    {
        // A tile opens against home with the tile screen as panel delegate; a push is given only
        // the window.
        if (origin == Origin::Tile)
            OperationOpener::openFromTile(operation, home, &tileScreen);
        else
            OperationOpener::openFromPush(operation, &window);
    }
    Opened opened(Origin origin) const
    {
        // At most one of panel, topic screen and browser is expected to be set.
        Opened found;
        if (origin == Origin::Push) {
            // find takes a non-const window, while this helper is const.
            found.overlay = PushOverlay::find(const_cast<platform::ui::Window *>(&window));
            found.panel = qobject_cast<DetailViewController *>(found.overlay.screen);
            found.topicScreen = qobject_cast<OperationViewController *>(found.overlay.screen);
            found.browser = qobject_cast<TovaBrowserViewController *>(found.overlay.screen);
            return found;
        }
        // A tile's panel is the top screen of the last navigation controller on the shared stack.
        const auto &stack = VKGuideData::sharedInstance().getControllersArray();
        if (!stack.isEmpty())
            found.panel = qobject_cast<DetailViewController *>(
                qobject_cast<NavigationController *>(stack.last().get())->topViewController());
        found.topicScreen = qobject_cast<OperationViewController *>(home->navigationController()->topViewController());
        // A tile's browser is presented from home, while its topic screen is pushed onto home's
        // navigation stack.
        found.browser = qobject_cast<TovaBrowserViewController *>(home->presentedViewController());
        return found;
    }
    // Closes what opened as a person would; a push's overlay goes with it.
    void close(const Opened &shown)
    {
        if (shown.panel)
            shown.panel->clickCloseButton();
        if (shown.topicScreen)
            shown.topicScreen->clickBackButton();
        if (shown.browser)
            shown.browser->dismiss();
        // After any close, the overlay must be gone, nothing presented, and home alone on its
        // stack.
        EXPECT_EQ(PushOverlay::find(&window).dim, nullptr) << "closing takes the overlay away";
        EXPECT_EQ(home->presentedViewController(), nullptr);
        EXPECT_EQ(home->navigationController()->viewControllers().size(), 1);
    }

    platform::ui::Window window;
    platform::ui::ViewController *home = nullptr;
    TileScreen tileScreen;
    // Records addresses handed outside the program; rows compare and clear it.
    testsupport::OpenedOutside openedOutside;
};

struct OpenRow {
    const char *name;
    QVariant openType;
    QStringList ids;
    Opens opens;
};

TEST_F(OperationOpenerTest, EachOpenTypeOpensItsScreenWhereItsOriginPutsIt)
{
    catalogued(61);
    catalogued(62);
    // The download list's record of guide 61 is paused, and a panel must show that state, not the
    // catalogue's.
    auto listed = record(61);
    listed->state = GuideDownloadStatePaused;
    VKDownloadData::sharedInstance().getDownloadGuideList() = {listed};
    const QString url = server.baseUrl() + "/files/web/topic-3.html";
    // Types 1 and 2 need ids: type 1 shows the first guide in a panel, even when the type arrives
    // as text "1". Type 2 lists catalogued guides only, so 999 is dropped and two views remain.
    // Types 0, 5 and none open nothing.
    const OpenRow rows[] = {
        {"type 0", 0, {"61"}, Opens::Nothing},
        {"type 1", 1, {"61", "62"}, Opens::Panel},
        {"type 1 as text", "1", {"61"}, Opens::Panel},
        {"type 2", 2, {"61", "62", "999"}, Opens::TopicScreen},
        {"type 3", 3, {}, Opens::Browser},
        {"type 4", 4, {}, Opens::Outside},
        {"type 5", 5, {"61"}, Opens::Nothing},
        {"no type", QVariant(), {"61"}, Opens::Nothing},
    };
    for (const OpenRow &row : rows) {
        for (Origin origin : kOrigins) {
            SCOPED_TRACE(std::string(row.name) + " " + nameOf(origin));
            openedOutside.clear();
            // Events accumulate over the loop, so the count is taken before and compared after.
            const int panelsBefore = screenchecks::countEvents("otherDetail");
            const auto operation = topic(row.openType, row.ids, url);
            open(origin, operation);

            const Opened shown = opened(origin);
            EXPECT_EQ(shown.panel != nullptr, row.opens == Opens::Panel);
            EXPECT_EQ(shown.topicScreen != nullptr, row.opens == Opens::TopicScreen);
            EXPECT_EQ(shown.browser != nullptr, row.opens == Opens::Browser);
            EXPECT_EQ(openedOutside, row.opens == Opens::Outside ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
            EXPECT_EQ(screenchecks::countEvents("otherDetail") - panelsBefore, row.opens == Opens::Panel ? 1 : 0);
            const auto &stack = VKGuideData::sharedInstance().getControllersArray();
            // Only a tile's panel lands on the shared stack; a push's panel lives on its overlay.
            EXPECT_EQ(stack.size(), origin == Origin::Tile && shown.panel ? 1 : 0) << "only a tile's panel is stacked";
            if (origin == Origin::Push && !shown.nothing()) {
                const bool panel = shown.panel != nullptr;
                // A panel dims the whole window at alpha 153 and sits at (0, 20, 768, 1024). For
                // other screens the two frames swap and the alpha is 128.
                EXPECT_EQ(shown.overlay.dim->geometry(), panel ? window.rect() : QRect(0, 20, 768, 1024));
                EXPECT_EQ(shown.overlay.dimAlpha(), panel ? 153 : 128);
                EXPECT_EQ(shown.overlay.screenView->geometry(), panel ? QRect(0, 20, 768, 1024) : window.rect());
            }
            if (shown.panel) {
                EXPECT_EQ(shown.panel->guide()->guideId.value(), 61);
                EXPECT_EQ(shown.panel->guide()->state, GuideDownloadStatePaused) << "the download list's state";
                EXPECT_FALSE(shown.panel->guide()->deleteMode);
                // A tile's panel reports back to the tile screen; a push's has no delegate.
                EXPECT_EQ(shown.panel->delegate(),
                          origin == Origin::Tile ? static_cast<DetailViewControllerDelegate *>(&tileScreen) : nullptr);
                if (origin == Origin::Push)
                    EXPECT_EQ(shown.panel->backView(), shown.overlay.dim);
            }
            if (shown.topicScreen) {
                EXPECT_EQ(shown.topicScreen->operation(), operation);
                EXPECT_EQ(shown.topicScreen->pushFlag(), origin == Origin::Push);
                EXPECT_EQ(shown.topicScreen->guideViews().size(), 2);
            }
            if (shown.browser) {
                EXPECT_EQ(shown.browser->urlToLoad(), QUrl(url));
                EXPECT_TRUE(shown.browser->isModal() && shown.browser->enabledSafari());
                EXPECT_EQ(shown.browser->pushFlag(), origin == Origin::Push);
            }
            // Closing each time keeps the next row and origin from finding this one's screens.
            close(shown);
        }
    }
}

TEST_F(OperationOpenerTest, AGuideTopicWithoutACataloguedFirstGuideOpensNothingAndSaysSo)
{
    catalogued(61);
    // 2^32 + 61 cut to 32 bits would be guide 61, which the catalogue holds.
    const QStringList cases[] = {{}, {""}, {"", "61"}, {"999", "61"}, {"4294967357"}};
    for (const QStringList &ids : cases) {
        for (Origin origin : kOrigins) {
            SCOPED_TRACE(ids.join(',').toStdString() + " " + nameOf(origin));
            testsupport::LogCapture log;
            open(origin, topic(VKOperation::OpenGuideDetail, ids));
            EXPECT_TRUE(opened(origin).nothing());
            EXPECT_EQ(screenchecks::countEvents("otherDetail"), 0);
            EXPECT_EQ(log.countContaining("names no catalogue guide"), 1);
        }
    }
}

TEST_F(OperationOpenerTest, WebTopicsReachBrowserOrDesktopOnlyWithAWebAddress)
{
    // Each address is paired with the address the browser must load, empty when the address is
    // refused.
    for (const auto &[url, loads] : testsupport::browserAddresses()) {
        for (Origin origin : kOrigins) {
            SCOPED_TRACE(url.toStdString() + " " + nameOf(origin));
            testsupport::LogCapture log;
            open(origin, topic(VKOperation::OpenInAppBrowser, {}, url));
            const Opened shown = opened(origin);
            ASSERT_EQ(shown.browser != nullptr, !loads.isEmpty());
            // A push that refuses its address must not leave an overlay with no screen.
            EXPECT_EQ(shown.overlay.dim != nullptr, origin == Origin::Push && shown.browser) << "no empty overlay";
            if (shown.browser)
                EXPECT_EQ(shown.browser->urlToLoad(), loads);
            close(shown);

            openedOutside.clear();
            open(origin, topic(VKOperation::OpenOutside, {}, url));
            // Outside, an address goes only as it is: no scheme is added there.
            EXPECT_EQ(openedOutside, !loads.isEmpty() && loads == QUrl(url) ? QList<QUrl>{loads} : QList<QUrl>{});
            EXPECT_TRUE(opened(origin).nothing());
            // The same log must never contain these words from the addresses, across both
            // attempts.
            EXPECT_EQ(log.countContaining("secret") + log.countContaining("passwd") + log.countContaining("cookie"), 0)
                << "refusals name the scheme only";
        }
    }
}

} // namespace
