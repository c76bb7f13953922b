/*
 * Tests PanelStack, which puts panel view controllers on the window from its right edge with an
 * optional dim backdrop and keeps them as ordered entries. It takes them off again one at a time
 * or through closeAll, calling each appearance hook once. Each HookRecorder writes "name:hook"
 * entries into the shared log, which takeLog empties between checks. A backdrop shared by several
 * panels goes only when the last of them leaves. Panels are deleted later, so tests run deferred
 * deletes before checking their QPointers, and keyboard focus goes back to where it was before the
 * panels came.
 */
#include "platform/ui/PanelStack.h"
#include "HookRecorder.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/DeferredDeletes.h"
#include "support/HangDeadline.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;
using testsupport::runDeferredDeletes;

namespace {

using Log = HookLog;

class PanelStackTest : public ::testing::Test {
protected:
    // makeKeyAndVisible runs before each test, so pushed panels land on a shown window.
    void SetUp() override { window.makeKeyAndVisible(); }
    // Animation is one process-wide switch; turning it off here keeps one test's setting out of
    // the next.
    void TearDown() override { Animation::setEnabled(false); }

    // A 668-point panel at y 20.
    HookRecorder *panel(const char *name)
    {
        // The stack deletes the recorder once it leaves, as the isNull checks after
        // runDeferredDeletes show.
        auto *panel = new HookRecorder(name, log);
        panel->view()->setGeometry(0, 20, 668, 1004);
        return panel;
    }
    // Each backdrop is a dim view added straight onto the window, so leaving the window is how
    // tests see it removed.
    QWidget *backdrop() { return window.addDimView(0, 0); }
    // A QPointer goes null when its widget is deleted, so this is false both for a deleted view
    // and for one taken off the window.
    bool onWindow(const QPointer<QWidget> &view) const { return view && view->parentWidget() == &window; }
    // Hands back the log so far and leaves it empty.
    Log takeLog() { return std::exchange(log, {}); }

    Log log;
    Window window;
    PanelStack stack;
};

} // namespace

TEST_F(PanelStackTest, APushedPanelSlidesInFromTheRightEdgeAndOutToItWithItsHooksOnce)
{
    Animation::setEnabled(true);
    QPointer<HookRecorder> map = panel("map");
    QPointer<QWidget> dim = backdrop();
    bool in = false;
    stack.push(map, 100, dim, [&in] { in = true; });
    // With animation on, push places the view at the right edge, and the completion is called only
    // when the slide to x 100 has ended.
    EXPECT_EQ(map->view()->x(), Window::kWidth) << "starts past the right edge";
    EXPECT_TRUE(onWindow(map->view()));
    ASSERT_TRUE(QTest::qWaitFor([&in] { return in; }, testsupport::kHangDeadlineMs));
    // Only x moves: the y of 20 and the size set in panel() are kept.
    EXPECT_EQ(map->view()->geometry(), QRect(100, 20, 668, 1004)) << "its y kept";
    EXPECT_DOUBLE_EQ(View::alpha(dim), PanelStack::kBackdropAlpha);
    ASSERT_EQ(stack.entries().size(), 1);
    EXPECT_EQ(stack.entries().first().get(), map);
    EXPECT_EQ(takeLog(), (Log{"map:willAppear", "map:didAppear"}));

    Animation::setEnabled(false);
    // With animation off, slideOut ends at once: the panel leaves the stack and the window, back
    // at the right edge, and its backdrop goes too.
    stack.slideOut(map);
    EXPECT_FALSE(stack.contains(map));
    EXPECT_FALSE(onWindow(map->view()));
    EXPECT_EQ(map->view()->x(), Window::kWidth);
    EXPECT_FALSE(onWindow(dim)) << "the backdrop it was pushed with goes too";
    EXPECT_EQ(takeLog(), (Log{"map:willDisappear", "map:didDisappear"}));
    // Deletion is deferred, so the QPointer is null only after deferred deletes run.
    runDeferredDeletes();
    EXPECT_TRUE(map.isNull());
}

// A detail panel and the related panels over it share one backdrop; a map has its own.
TEST_F(PanelStackTest, TakingOnePanelOffKeepsASharedBackdropUntilTheLastGoes)
{
    QPointer<QWidget> shared = backdrop();
    QPointer<QWidget> own = backdrop();
    auto *first = panel("first");
    auto *related = panel("related");
    auto *map = panel("map");
    stack.push(first, 0, shared);
    stack.push(related, 0, shared);
    stack.push(map, 100, own);

    // Passing shared here does not remove it while related, pushed on it, is still stacked.
    stack.slideOut(first, shared);
    EXPECT_TRUE(onWindow(shared)) << "the related panel still lies on it";
    stack.slideOut(map);
    EXPECT_FALSE(onWindow(own));
    EXPECT_EQ(stack.entries().size(), 1);
    EXPECT_EQ(stack.entries().first().get(), related);
    stack.slideOut(related);
    EXPECT_FALSE(onWindow(shared)) << "the last one takes it, though pushed without holding it";
    EXPECT_TRUE(stack.entries().isEmpty());

    // A panel laid on a dim view of its own, never stacked, goes with it and deletes itself.
    QPointer<QWidget> dim = backdrop();
    QPointer<HookRecorder> loose = panel("loose");
    window.addSubview(loose.data());
    stack.slideOut(loose, dim);
    EXPECT_FALSE(onWindow(dim));
    runDeferredDeletes();
    EXPECT_TRUE(loose.isNull());
}

TEST_F(PanelStackTest, ClosingAllTakesTheChosenPanelsAndTheirBackdropsAtOnce)
{
    QPointer<QWidget> detailDim = backdrop();
    QPointer<QWidget> mapDim = backdrop();
    QPointer<HookRecorder> detail = panel("detail");
    QPointer<HookRecorder> map = panel("map");
    QPointer<HookRecorder> poi = panel("poi");
    stack.push(detail, 0, detailDim);
    stack.push(map, 100, mapDim);
    stack.push(poi, 0, nullptr);
    takeLog();
    Animation::setEnabled(true);

    // The predicate keeps detail, so map and poi close at once in stack order, even with animation
    // on; only map's backdrop goes, since poi was pushed with none.
    stack.closeAll([&detail](ViewController *panel) { return panel != detail; });
    EXPECT_FALSE(onWindow(map->view()));
    EXPECT_FALSE(onWindow(poi->view()));
    EXPECT_FALSE(onWindow(mapDim));
    EXPECT_EQ(takeLog(), (Log{"map:willDisappear", "map:didDisappear", "poi:willDisappear", "poi:didDisappear"}));
    ASSERT_EQ(stack.entries().size(), 1);
    EXPECT_TRUE(onWindow(detailDim));

    // With no predicate, every remaining panel and its backdrop go.
    stack.closeAll();
    EXPECT_TRUE(stack.entries().isEmpty());
    EXPECT_FALSE(onWindow(detail->view()));
    EXPECT_FALSE(onWindow(detailDim));
    runDeferredDeletes();
    EXPECT_TRUE(detail.isNull() && map.isNull() && poi.isNull());
}

TEST_F(PanelStackTest, APanelDeletedWhileItSlidesLeavesTheStackAndTheSlideEnds)
{
    Animation::setEnabled(true);
    QPointer<QWidget> dim = backdrop();
    auto *sliding = panel("in");
    int slid = 0;
    stack.push(sliding, 0, dim, [&slid] { ++slid; });
    // Deleting the panel mid-slide takes its entry out at once, and the completion still runs,
    // exactly once.
    delete sliding;
    EXPECT_TRUE(stack.entries().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&slid] { return slid == 1; }, testsupport::kHangDeadlineMs));
    stack.closeAll();

    QPointer<QWidget> outDim = backdrop();
    auto *leaving = panel("out");
    stack.push(leaving, 0, outDim);
    // Waits for the backdrop to finish fading in, so slideOut starts after a finished push.
    ASSERT_TRUE(QTest::qWaitFor([&] { return View::alpha(outDim) == PanelStack::kBackdropAlpha; },
                                testsupport::kHangDeadlineMs));
    stack.slideOut(leaving);
    // The panel is deleted while it slides out, yet its backdrop must still leave the window.
    delete leaving;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !onWindow(outDim); }, testsupport::kHangDeadlineMs))
        << "the slide still ends";
}

// Keys go back to the screen beneath once its panels go, as Escape and then Right in the reader expect.
TEST_F(PanelStackTest, TheKeyboardGoesBackToWhatHadItWhenThePanelsGo)
{
    // Focus checks need an active window.
    QApplication::setActiveWindow(&window);
    auto *reader = new QWidget(&window);
    reader->setFocusPolicy(Qt::StrongFocus);
    reader->show();
    reader->setFocus();
    auto *map = panel("map");
    auto *poi = panel("poi");
    auto *field = new QWidget(poi->view());
    field->setFocusPolicy(Qt::StrongFocus);
    stack.push(map, 100, nullptr);
    stack.push(poi, 0, nullptr);
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    delete field; // a form that had the keyboard went
    // The focused field is gone, so focus goes back to reader, which had it before map was pushed.
    stack.slideOut(poi);
    EXPECT_EQ(QApplication::focusWidget(), reader) << "the keyboard was nowhere";

    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->setFocus();
    // other took focus after the panels came, so closeAll leaves it there.
    stack.closeAll();
    EXPECT_EQ(QApplication::focusWidget(), other) << "a screen that took it since keeps it";

    auto *poiAgain = panel("poi");
    auto *input = new QWidget(poiAgain->view());
    input->setFocusPolicy(Qt::StrongFocus);
    // reader has focus when the first map is pushed, and input has it when closeAll runs.
    reader->setFocus();
    stack.push(panel("map"), 100, nullptr);
    stack.push(poiAgain, 0, nullptr);
    input->setFocus();
    stack.closeAll();
    EXPECT_EQ(QApplication::focusWidget(), reader) << "the oldest panel's opener";
}
