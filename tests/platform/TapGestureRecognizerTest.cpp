/*
 * Drives three tap recognisers on one view with synthetic mouse clicks and a manual clock, and
 * records which of them report. The fixture is every recogniser's delegate: it can refuse touches
 * in one chosen widget, and it decides per tap whether the single tap must wait for the one-finger
 * double tap. Each action appends its recogniser's name to seen_ and keeps the tap's location, so
 * the tests move time past the double-click interval with waitLonger and then compare seen_.
 */
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::foundation::Clock;
using platform::ui::TapGestureRecognizer;

namespace {

// The reader's three recognisers: one tap, one-finger double tap, two-finger
// double tap, the single tap waiting for the one-finger double tap to fail.
class TapGestureRecognizerTest : public ::testing::Test,
                                 public QObject,
                                 public platform::ui::TapGestureRecognizerDelegate {
protected:
    // Each action touches the members only when a tap is reported, so building the recognisers
    // here, before seen_ exists, only stores the closures.
    TapGestureRecognizerTest()
        : single_(record("single"))
        , doubleOne_(record("double1"))
        , doubleTwo_(record("double2"))
    {
        // The tests pass time only with Clock::advance, starting from 0, so whether a second tap
        // comes in time depends on those steps alone.
        Clock::useManual(0);
        view_.resize(200, 200);
        child_ = new QWidget(&view_);
        // The child spans 50 to 150 in the view, so a tap at (10, 10) in the child lies at (60,
        // 60) in the view, where the single tap must wait, while (10, 10) in the view itself lies
        // where it need not.
        child_->setGeometry(50, 50, 100, 100);
        view_.show();
        doubleOne_.setNumberOfTapsRequired(2);
        doubleTwo_.setNumberOfTapsRequired(2);
        doubleTwo_.setNumberOfTouchesRequired(2);
        // Only the one-finger double tap holds the single tap back; the two-finger double tap
        // never delays it.
        single_.requireGestureRecognizerToFail(&doubleOne_);
        for (auto *r : {&single_, &doubleOne_, &doubleTwo_}) {
            r->addToView(&view_);
            r->setDelegate(this);
        }
    }

    // refused_ stays null unless a test sets it, so by default every touch is accepted.
    bool shouldReceiveTouch(TapGestureRecognizer *, QWidget *touchedView) override { return touchedView != refused_; }
    // The single tap need not wait for taps left of x = 30 in the view.
    bool shouldRequireFailureOf(TapGestureRecognizer *recognizer, TapGestureRecognizer *other) override
    {
        EXPECT_EQ(recognizer, &single_);
        EXPECT_EQ(other, &doubleOne_);
        // Example: a tap at (10, 10) in the child is at x = 60 in the view, so this returns true
        // and the single tap waits; the same click on the view gives x = 10 and false.
        return recognizer->locationInView(&view_).x() >= 30;
    }

    // The action also checks that it only runs in the Ended state, and it rounds the location to
    // whole points so tests can compare it with a QPoint.
    TapGestureRecognizer::Action record(std::string name)
    {
        return [this, name](TapGestureRecognizer *r) {
            seen_.push_back(name);
            EXPECT_EQ(r->state(), TapGestureRecognizer::State::Ended);
            where_ = r->locationInView(&view_).toPoint();
        };
    }
    void click(QWidget *target, Qt::MouseButton button, QPoint at = {10, 10})
    {
        QTest::mouseClick(target, button, {}, at);
    }
    // As the window system reports one: press, release, double-click press, release.
    void doubleClick(QWidget *target, Qt::MouseButton button)
    {
        click(target, button);
        // The test expects 100 to fall inside the double-click interval, so the next press belongs
        // to the same double tap.
        Clock::advance(100);
        QTest::mouseDClick(target, button, {}, {10, 10});
        QTest::mouseRelease(target, button, {}, {10, 10});
    }
    // One past the interval, so no second tap can still come and any waiting single tap must
    // decide.
    void waitLonger() { Clock::advance(QApplication::doubleClickInterval() + 1); }

    QWidget view_;
    QWidget *child_;
    QWidget *refused_ = nullptr;
    TapGestureRecognizer single_;
    TapGestureRecognizer doubleOne_;
    TapGestureRecognizer doubleTwo_;
    std::vector<std::string> seen_;
    QPoint where_;
};

TEST_F(TapGestureRecognizerTest, ASingleTapWaitsUntilNoSecondTapCanFollow)
{
    // (5, 7) in the child is (55, 57) in the view, at x ≥ 30, so the single tap waits for the
    // double tap to fail before reporting.
    click(child_, Qt::LeftButton, {5, 7});
    EXPECT_TRUE(seen_.empty());
    waitLonger();
    EXPECT_EQ(seen_, std::vector<std::string>({"single"}));
    EXPECT_EQ(where_, QPoint(55, 57));
}

TEST_F(TapGestureRecognizerTest, AClickFromTheWindowSystemIsATap)
{
    // Such a click reaches the window before the widget under the pointer.
    QTest::mouseClick(view_.windowHandle(), Qt::LeftButton, {}, {60, 70});
    waitLonger();
    EXPECT_EQ(seen_, std::vector<std::string>({"single"}));
    // The view is the top-level window, so window coordinates and view coordinates are the same.
    EXPECT_EQ(where_, QPoint(60, 70));
}

TEST_F(TapGestureRecognizerTest, DoubleTapsAreToldApartByTheNumberOfFingers)
{
    // The expectations show the left button counting as one finger and the right as two, and the
    // single tap reporting neither double click.
    doubleClick(child_, Qt::LeftButton);
    waitLonger();
    doubleClick(child_, Qt::RightButton);
    waitLonger();
    EXPECT_EQ(seen_, std::vector<std::string>({"double1", "double2"}));
}

TEST_F(TapGestureRecognizerTest, ASingleTapFreedFromWaitingReportsAtOnceAndTakesTheDoubleTap)
{
    // At x = 10 the delegate frees the single tap, so it reports at the release with no time
    // passed.
    click(&view_, Qt::LeftButton);
    EXPECT_EQ(seen_, std::vector<std::string>({"single"})) << "before the double-click interval";
    waitLonger();
    // Freed from waiting, the single tap takes this double click as one tap, and the one-finger
    // double tap gets nothing.
    doubleClick(&view_, Qt::LeftButton);
    waitLonger();
    EXPECT_EQ(seen_, std::vector<std::string>({"single", "single"})) << "the double click reported once";

    // Where the delegate asks for the wait, double taps and single taps are as before.
    doubleClick(child_, Qt::LeftButton);
    waitLonger();
    click(child_, Qt::LeftButton);
    // The last click, in the child, still waits for the interval, so only three names appear
    // before waitLonger.
    EXPECT_EQ(seen_.size(), 3u);
    waitLonger();
    EXPECT_EQ(seen_, std::vector<std::string>({"single", "single", "double1", "single"}));
}

TEST_F(TapGestureRecognizerTest, PressesThatAreNotTapsAreIgnored)
{
    // Dragged too far.
    QTest::mousePress(child_, Qt::LeftButton, {}, {10, 10});
    // A 50-point move between press and release makes this no tap at all.
    QTest::mouseMove(child_, {60, 10});
    QTest::mouseRelease(child_, Qt::LeftButton, {}, {60, 10});
    // Two taps too far apart in time.
    click(&view_, Qt::LeftButton);
    waitLonger();
    click(&view_, Qt::LeftButton);
    waitLonger();
    // Refused by the delegate, and outside the view.
    refused_ = child_;
    click(child_, Qt::LeftButton);
    QWidget outside;
    // outside is not in view_, so none of the recognisers sees this click.
    click(&outside, Qt::LeftButton);
    waitLonger();
    EXPECT_EQ(seen_, std::vector<std::string>({"single", "single"}));
}

} // namespace

TEST_F(TapGestureRecognizerTest, ADisabledRecogniserTakesNoTapsAndDropsTheOneItFollowed)
{
    // Right-button presses count as two fingers, so only doubleTwo could take them.
    doubleTwo_.setEnabled(false);
    QTest::mousePress(&view_, Qt::RightButton, {}, {10, 10});
    QTest::mouseRelease(&view_, Qt::RightButton, {}, {10, 10});
    // The tap taken while disabled must not count as the first tap of a double tap after
    // re-enabling.
    doubleTwo_.setEnabled(true);
    QTest::mousePress(&view_, Qt::RightButton, {}, {10, 10});
    QTest::mouseRelease(&view_, Qt::RightButton, {}, {10, 10});
    EXPECT_TRUE(seen_.empty()) << "the taps before and after disabling are not one double tap";
    doubleTwo_.setEnabled(false);
    doubleClick(&view_, Qt::RightButton);
    EXPECT_TRUE(seen_.empty());
}
