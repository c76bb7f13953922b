/*
 * Tests the hooks of ViewController, NavigationController and Window through HookRecorder
 * controllers, each of which appends "name:hook" entries to a shared log. The fixture starts every
 * test as the program does, with a navigation controller holding home as the window's root. It
 * then clears the log, so only hooks caused by the test are seen. The tests cover push and pop
 * order, hooks held back for navigation off screen, modal presentation, a panel over a dim view,
 * and the analytics record of a named page's time on screen.
 */
#include "HookRecorder.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/DeferredDeletes.h"
#include "support/Files.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;
using testsupport::runDeferredDeletes;

namespace {

using Log = HookLog;
using Recorder = HookRecorder;

// A screen whose time on screen the analytics record.
class NamedPage : public ViewController {
protected:
    // Overriding pageName gives this screen a name; the home Recorder keeps the inherited one and
    // records nothing in the analytics test.
    QString pageName() const override { return QStringLiteral("详情页"); }
};

class ViewControllerTest : public ::testing::Test {
protected:
    // The window with a navigation controller holding "home", as the program starts.
    void SetUp() override
    {
        home = new Recorder("home", log);
        navigation = new NavigationController(home);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        // Loading and showing home already ran its appear hooks, so the log is cleared here and
        // each test's log starts empty.
        log.clear();
    }

    // Returns the log so far and leaves it empty, so each check sees only the hooks of the step
    // just before it.
    Log takeLog() { return std::exchange(log, {}); }

    // Declared before window, so it is destroyed after it and stays valid while the window and its
    // controllers are torn down.
    Log log;
    Window window;
    Recorder *home = nullptr;
    NavigationController *navigation = nullptr;
};

} // namespace

TEST_F(ViewControllerTest, WindowShowsRootAndIsKey)
{
    EXPECT_EQ(Window::keyWindow(), &window);
    EXPECT_EQ(window.size(), QSize(768, 1024));
    EXPECT_EQ(window.rootViewController(), navigation);
    EXPECT_TRUE(home->isOnScreen());
    EXPECT_EQ(home->view()->geometry(), window.rect());
    // The view was loaded only once, by SetUp; none of the checks above loads it again.
    EXPECT_EQ(home->loads, 1);
}

TEST_F(ViewControllerTest, PushAndPopRunTheHooksInOrder)
{
    auto *detail = new Recorder("detail", log);
    // The QPointer turns null when the popped controller is deleted, which happens only when
    // runDeferredDeletes runs.
    QPointer<Recorder> watched = detail;
    navigation->pushViewController(detail, true);

    // Both will-hooks run before either did-hook, and in each pair the outgoing controller comes
    // first.
    EXPECT_EQ(takeLog(), (Log{"home:willDisappear", "detail:willAppear", "home:didDisappear", "detail:didAppear"}));
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(detail->navigationController(), navigation);
    EXPECT_EQ(detail->view()->geometry(), navigation->view()->rect());
    // The covered controller's view is hidden, not removed.
    EXPECT_FALSE(home->view()->isVisible());

    navigation->popViewController(true);
    EXPECT_EQ(takeLog(), (Log{"detail:willDisappear", "home:willAppear", "detail:didDisappear", "home:didAppear"}));
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController *>{home});
    EXPECT_TRUE(home->view()->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(watched.isNull());

    // Popping at the root is ignored and runs no hooks.
    navigation->popViewController(false); // at the root: nothing
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ViewControllerTest, NavigationOffScreenDefersHooksUntilLaidOnTheWindow)
{
    auto *panel = new Recorder("panel", log);
    NavigationController panelNavigation(panel);
    // The navigation controller is not in a window yet, so neither its creation nor this push runs
    // any hooks.
    panelNavigation.pushViewController(new Recorder("second", log), false);
    EXPECT_TRUE(takeLog().empty());

    window.addSubview(&panelNavigation);
    // Only the top controller gets appear hooks; panel, under second, stays silent.
    EXPECT_EQ(takeLog(), (Log{"second:willAppear", "second:didAppear"}));
    // The top view follows the navigation view's frame.
    panelNavigation.view()->setGeometry(0, 20, 600, 700);
    // The top view sits at the navigation view's own origin, 0,0, with its 600 x 700 size, and not
    // at 0,20.
    EXPECT_EQ(panelNavigation.topViewController()->view()->geometry(), QRect(0, 0, 600, 700));

    // Removal by tag: hooks run and the controller keeps its view.
    View::setTag(panelNavigation.view(), 54321);
    QWidget *view = panelNavigation.view();
    EXPECT_TRUE(View::removeViewWithTag(&window, 54321));
    EXPECT_EQ(takeLog(), (Log{"second:willDisappear", "second:didDisappear"}));
    // Removing the view ran its disappear hooks but neither deleted the view nor took it from its
    // controller.
    EXPECT_EQ(panelNavigation.view(), view);
}

TEST_F(ViewControllerTest, ModalPresentationCoversTheWindowUntilDismissed)
{
    // Both styles must end in the same state: covering the whole window with alpha 1 once
    // presented.
    for (auto style :
         {ViewController::TransitionStyle::CrossDissolve, ViewController::TransitionStyle::CoverVertical}) {
        auto *reader = new Recorder("reader", log);
        QPointer<Recorder> watched = reader;
        reader->setModalTransitionStyle(style);
        bool presented = false;
        // Even with animation asked for, the completion has run by the time presentViewController
        // returns, as the next check shows.
        home->presentViewController(reader, true, [&] { presented = true; });

        EXPECT_TRUE(presented);
        EXPECT_EQ(takeLog(), (Log{"home:willDisappear", "reader:willAppear", "home:didDisappear", "reader:didAppear"}));
        EXPECT_EQ(home->presentedViewController(), reader);
        EXPECT_EQ(reader->view()->geometry(), window.rect());
        EXPECT_EQ(View::alpha(reader->view()), 1.0);
        // The presented view is the topmost widget at a point inside the window.
        EXPECT_EQ(window.childAt(100, 100), reader->view());

        // The presented controller may dismiss itself.
        reader->dismissViewController(true);
        EXPECT_EQ(takeLog(), (Log{"reader:willDisappear", "home:willAppear", "reader:didDisappear", "home:didAppear"}));
        EXPECT_EQ(home->presentedViewController(), nullptr);
        runDeferredDeletes();
        EXPECT_TRUE(watched.isNull());
        EXPECT_EQ(window.childAt(100, 100), home->view());
    }
}

TEST_F(ViewControllerTest, PanelSlidesInOverATappableDimView)
{
    Control *dim = window.addDimView(18888, 0.8);
    auto *panel = new NavigationController(new Recorder("panel", log));
    View::setTag(panel->view(), 54321);
    panel->view()->move(768, 0);
    window.addSubview(panel);
    bool slid = false;
    // slid is checked straight after start(), so the test relies on the animation and its
    // completion finishing within start().
    Animation(0.3).frame(panel->view(), window.rect()).start([&] { slid = true; });

    EXPECT_TRUE(slid);
    EXPECT_EQ(View::viewWithTag(&window, 54321)->geometry(), window.rect());
    EXPECT_EQ(View::viewWithTag(&window, 18888), dim);
    EXPECT_EQ(dim->geometry(), window.rect());
    EXPECT_DOUBLE_EQ(View::alpha(dim), 0.8);

    // Moving the panel aside uncovers the dim view at x=50, where the click lands.
    panel->view()->move(100, 0);
    int taps = 0;
    QObject::connect(dim, &Control::tapped, [&] { ++taps; });
    QTest::mouseClick(dim, Qt::LeftButton, {}, QPoint(50, 500));
    EXPECT_EQ(taps, 1);
    delete panel;
}

TEST_F(ViewControllerTest, ANamedScreenRecordsItsTimeOnScreenAndAnUnnamedOneNothing)
{
    testsupport::TempHome temp;
    // A manual clock starting at 1000 ms; advancing it by 2500 while the page is on screen gives a
    // duration of exactly 2500.
    platform::foundation::Clock::useManual(1000);
    navigation->pushViewController(new NamedPage, false);
    platform::foundation::Clock::advance(2500);
    navigation->popViewController(false);
    // The real clock is restored before results are read, so a failed assertion below cannot leave
    // later tests on manual time.
    platform::foundation::Clock::useReal();

    QList<QJsonObject> lines;
    // analytics.jsonl holds one JSON object per line; empty lines, such as the one after the last
    // newline, are skipped.
    for (const QByteArray &line :
         testsupport::readFile(platform::foundation::Folders::caches() + "/analytics.jsonl").split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    ASSERT_EQ(lines.size(), 1) << "the unnamed home screen under it records nothing";
    EXPECT_EQ(lines[0]["kind"], "page");
    EXPECT_EQ(lines[0]["name"], "详情页");
    EXPECT_EQ(lines[0]["durationMs"].toInteger(), 2500);
}
