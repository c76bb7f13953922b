/*
 * Tests LongPressGestureRecognizer on a widget driven by QTest mouse events and a manual Clock, so
 * the hold time passes by advancing time instead of waiting. The fixture starts the clock at 0,
 * shows a 200 by 200 Target and attaches the recognizer, whose action counts beginnings. Target
 * counts the releases that reach it, which shows whether the recognizer kept a release to itself.
 * The cases cover the 500 ms hold, moving too far, disabling, right clicks and a tap recognizer on
 * a parent.
 */
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::ui::LongPressGestureRecognizer;

namespace {

// Counts the releases that reach it.
class Target : public QWidget {
public:
    int releases = 0;

protected:
    // Accepting the press makes the widget take the mouse, so its matching release is delivered to
    // it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

class LongPressGestureRecognizerTest : public ::testing::Test {
protected:
    LongPressGestureRecognizerTest()
    {
        Clock::useManual(0);
        target.resize(200, 200);
        target.show();
        recognizer.addToView(&target);
    }

    Target target;
    int began = 0;
    LongPressGestureRecognizer recognizer{[this](LongPressGestureRecognizer *) { ++began; }};
};

TEST_F(LongPressGestureRecognizerTest, TheLeftButtonHeldHalfASecondBeginsOnceAndKeepsItsRelease)
{
    QTest::mousePress(&target, Qt::LeftButton, {}, {50, 50});
    // 499 ms is one short of the hold; the 500th millisecond begins the gesture at the press
    // point.
    Clock::advance(499);
    EXPECT_EQ(began, 0);
    Clock::advance(1);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(recognizer.state(), LongPressGestureRecognizer::State::Began);
    EXPECT_EQ(recognizer.location(), QPoint(50, 50));
    // The release after a begun press is kept from the target, and the recognizer goes back to
    // Possible.
    QTest::mouseRelease(&target, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(target.releases, 0);
    EXPECT_EQ(recognizer.state(), LongPressGestureRecognizer::State::Possible);

    // A short press is a click.
    QTest::mousePress(&target, Qt::LeftButton, {}, {50, 50});
    Clock::advance(200);
    QTest::mouseRelease(&target, Qt::LeftButton, {}, {50, 50});
    Clock::advance(1000);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(target.releases, 1);
}

TEST_F(LongPressGestureRecognizerTest, MovingTooFarOrADisabledRecogniserBeginsNothing)
{
    const struct {
        QPoint moveTo;
        bool enabled;
        int began;
    } rows[] = {{{58, 50}, true, 1}, {{61, 50}, true, 0}, {{50, 50}, false, 0}};
    for (const auto &row : rows) {
        began = 0;
        recognizer.setEnabled(row.enabled);
        QTest::mousePress(&target, Qt::LeftButton, {}, {50, 50});
        QTest::mouseMove(&target, row.moveTo);
        Clock::advance(500);
        EXPECT_EQ(began, row.began) << row.moveTo.x() << row.enabled;
        QTest::mouseRelease(&target, Qt::LeftButton, {}, row.moveTo);
    }
}

TEST_F(LongPressGestureRecognizerTest, ARightClickBeginsAtOnceOnlyWhenAsked)
{
    // By default a right click begins nothing however long one waits; once asked, the right press
    // itself begins the gesture with no wait.
    QTest::mouseClick(&target, Qt::RightButton, {}, {20, 20});
    Clock::advance(1000);
    EXPECT_EQ(began, 0);
    recognizer.setRecognizesRightClick(true);
    QTest::mousePress(&target, Qt::RightButton, {}, {20, 20});
    EXPECT_EQ(began, 1);
    QTest::mouseRelease(&target, Qt::RightButton, {}, {20, 20});
}

} // namespace

TEST_F(LongPressGestureRecognizerTest, ABegunLongPressIsNoTapForATapRecogniserAbove)
{
    QWidget parent;
    target.setParent(&parent);
    // The target is taken back before parent is destroyed, so the parent never deletes the
    // fixture's own member.
    const auto giveBack = qScopeGuard([this] { target.setParent(nullptr); });
    parent.resize(300, 300);
    parent.show();
    int taps = 0;
    platform::ui::TapGestureRecognizer tap([&taps](auto *) { ++taps; });
    tap.addToView(&parent);

    QTest::mousePress(&target, Qt::LeftButton, {}, {50, 50});
    Clock::advance(500);
    QTest::mouseRelease(&target, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(began, 1);
    // The begun long press must not also count as a tap for the parent's recognizer.
    EXPECT_EQ(taps, 0);

    QTest::mouseClick(&target, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(taps, 1) << "a short press still is";
}
