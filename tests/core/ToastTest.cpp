/*
 * Checks how Toast shows, sizes, places, times and replaces its message boxes and its activity box
 * on a host view. The host is a key window whose centre the cases put at (384, 512). Each test
 * reaches the shown boxes through their tags, using Toast::kToastTag and Toast::kActivityTag. A
 * manual clock makes the timed hides fire only when a test advances it, and Animation is switched
 * on only where a fade has to be seen in progress.
 */
#include "core/Toast.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using platform::foundation::Clock;
using platform::ui::Animation;
using platform::ui::View;
using platform::ui::Window;

namespace {

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock starts at a fixed nonzero time, so a toast's hide timer fires only
        // inside Clock::advance and each test can land exactly on its deadline.
        Clock::useManual(1'000'000);
        window.makeKeyAndVisible();
    }

    // Returns null once the tagged view is gone or has given up its tag, which is how the tests
    // detect that a box was hidden.
    QWidget *toast() { return View::viewWithTag(&window, Toast::kToastTag); }
    QWidget *activity() { return View::viewWithTag(&window, Toast::kActivityTag); }
    // Counts every descendant of the window that carries the tag, including boxes on child forms,
    // so a leftover second toast would show up here even when toast() finds only one.
    int count(int tag)
    {
        const auto views = window.findChildren<QWidget *>();
        return int(std::count_if(views.begin(), views.end(), [tag](QWidget *v) { return View::tag(v) == tag; }));
    }
    // Hides whatever toast is up first, so the new box is the only one with the tag and toast()
    // returns it.
    QSize toastSize(const QString &message)
    {
        Toast::hideToast(&window);
        Toast::makeToast(&window, message, 1.0, "center", false);
        return toast()->size();
    }
    // Uses the same fixed message every time, so only the position changes between calls and the
    // centres can be compared.
    QPointF toastCentre(const QVariant &position)
    {
        Toast::hideToast(&window);
        Toast::makeToast(&window, "你好", 1.0, position, false);
        return QRectF(toast()->geometry()).center();
    }

    Window window;
};

} // namespace

TEST_F(ToastTest, PlacesTheToastByPosition)
{
    // The expected centres come from half the box height: a box whose top edge sits 10 points
    // below the host's top has its centre at half + 10.
    const qreal half = toastSize("你好").height() / 2.0;
    struct Case {
        QVariant position;
        QPointF centre;
    };
    // Position strings are matched without regard to case, and a point is taken as the box centre
    // as given. Any other string, or a value that is neither a string nor a point, falls back to
    // the bottom placement.
    const Case cases[] = {
        {"center", {384, 512}},
        {"CENTER", {384, 512}},
        {"Center", {384, 512}},
        {"top", {384, half + 10}},
        {"bottom", {384, 1024 - half - 10}},
        {"bottomcenter", {384, 448}},
        {QPointF(100.5, 200), {100.5, 200}},
        {QPoint(300, 40), {300, 40}},
        // Anything else falls back to the bottom.
        {"middle", {384, 1024 - half - 10}},
        {42, {384, 1024 - half - 10}},
    };
    for (const Case &c : cases) {
        const QPointF centre = toastCentre(c.position);
        // A tolerance of half a point allows for the widget geometry being whole pixels, for
        // example the centre given as 100.5.
        EXPECT_NEAR(centre.x(), c.centre.x(), 0.5) << c.position.toString().toStdString();
        EXPECT_NEAR(centre.y(), c.centre.y(), 0.5) << c.position.toString().toStdString();
    }
}

TEST_F(ToastTest, SizesTheBoxToTheMessageWithinTheHost)
{
    const QString line = "发送成功";
    const QSize one = toastSize(line);
    const QFontMetrics metrics(toast()->findChild<QLabel *>()->font());
    // The box pads its label by 60 points across and 50 down. The tolerance of 2 allows for
    // rounding in the label's layout.
    EXPECT_NEAR(one.width(), metrics.horizontalAdvance(line) + 60, 2);
    EXPECT_NEAR(one.height(), metrics.height() + 50, 2);
    EXPECT_EQ(toast()->findChild<QLabel *>()->text(), line);

    // Wrapping caps the label at 80% of the host width: int(768 * 0.8) = 614, plus the 60 padding
    // gives 674. Being wider than 500 shows that the long line really widened the box toward that
    // cap before it wrapped.
    const QSize wrapped = toastSize(QString("貌似网络有点不好，检查一下吧 ").repeated(10));
    EXPECT_LE(wrapped.width(), int(768 * 0.8) + 60);
    EXPECT_GT(wrapped.width(), 500);
    EXPECT_GT(wrapped.height(), 2 * metrics.height() + 50);

    // A message too tall for the host is clipped to 80% of its height: int(1024 * 0.8) = 819, plus
    // 50 padding gives 869.
    const QSize clipped = toastSize(QString("很长的消息 ").repeated(3000));
    EXPECT_EQ(clipped.height(), int(1024 * 0.8) + 50);
}

TEST_F(ToastTest, HidesAfterItsDuration)
{
    Toast::makeToast(&window, "发送成功", 1.5, "center", false);
    EXPECT_DOUBLE_EQ(View::alpha(toast()), 1.0);
    // A duration of 1.5 seconds becomes a 1500 ms deadline. At 1499 ms the box is still there, and
    // the 1 ms more hides it, so the boundary is exact.
    Clock::advance(1499);
    EXPECT_NE(toast(), nullptr);
    Clock::advance(1);
    EXPECT_EQ(toast(), nullptr);

    // A host that goes away first takes its pending hide with it.
    auto host = std::make_unique<QWidget>();
    host->resize(300, 300);
    Toast::makeToast(host.get(), "x", 1.0, "center", false);
    // The host is destroyed while its hide is still pending. The later advance passes the deadline
    // and must not touch the freed host; the test passes by not crashing.
    host.reset();
    Clock::advance(1000);
}

TEST_F(ToastTest, NewToastReplacesTheHiddenOneAndTheOldTimerHidesIt)
{
    Toast::makeToast(&window, "first", 1.0, "center", false);
    Clock::advance(500);
    // The hide here does not cancel the first toast's 1000 ms timer, which is still pending at 500
    // ms.
    Toast::hideToast(&window);
    Toast::makeToast(&window, "second", 1.5, "center", false);
    ASSERT_EQ(count(Toast::kToastTag), 1);
    EXPECT_EQ(toast()->findChild<QLabel *>()->text(), "second");

    // The first toast's timer hides whatever toast is there when it fires.
    Clock::advance(500);
    // At 500 + 500 = 1000 ms the first toast's timer fires and removes the second box, although
    // that one asked for 1.5 s.
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToastTest, AToastOverAnyViewOfTheWindowReplacesTheOneShowing)
{
    // The toast on this child form also counts as the one showing in the window, so the window's
    // toast below replaces it and only one tagged box remains.
    auto *form = new QWidget(&window); // a form laid over the window shows its own toast
    form->setGeometry(100, 100, 400, 400);
    Toast::makeToast(form, "注册成功", 1.5, "center", false);
    Toast::makeToast(&window, "登录成功", 1.5, "center", false);
    ASSERT_EQ(count(Toast::kToastTag), 1);
    EXPECT_EQ(toast()->findChild<QLabel *>()->text(), "登录成功");
    EXPECT_EQ(toast()->parentWidget(), &window);
}

TEST_F(ToastTest, ToastFadingOutIsNoLongerTheOneToHide)
{
    // With animations on, each hide starts a fade instead of removing the box at once.
    Animation::setEnabled(true);
    Toast::makeToast(&window, "first", 1.0, "center", false);
    Toast::hideToast(&window);
    Toast::makeToast(&window, "second", 1.0, "center", false);
    Toast::hideToast(&window);
    // Animations are switched off before the third toast, so it appears at once and no new fade is
    // started.
    Animation::setEnabled(false);

    // Both are still fading out; a third is the only toast left to find.
    Toast::makeToast(&window, "third", 1.0, "center", false);
    EXPECT_EQ(count(Toast::kToastTag), 1);
    EXPECT_EQ(toast()->findChild<QLabel *>()->text(), "third");
}

// As on screen: a toast that comes while another is in sight, fully or fading
// out after its time, shows only once the other has gone.
TEST_F(ToastTest, TwoToastsAreNeverInSightTogether)
{
    // A box counts as in sight only while it still exists, is visible and has a nonzero alpha. A
    // box fading out therefore still counts until its alpha reaches zero.
    const auto inSight = [](const QPointer<QWidget> &toast) {
        return toast && toast->isVisible() && View::alpha(toast) > 0;
    };
    const struct {
        const char *what;
        std::function<void(QWidget *form)> beforeTheSecond;
    } cases[] = {
        {"the first in full sight, hidden by the caller", [](QWidget *form) { Toast::hideToast(form); }},
        {"the first fading out after its time",
         [](QWidget *form) {
             // Advancing by the toast's 0.5 s duration starts its timed hide. The fade itself then
             // runs on the real event loop, which is why the tag check needs waitFor.
             Clock::advance(500);
             // It gives up its tag as its fade begins.
             EXPECT_TRUE(testsupport::waitFor([form] { return !View::viewWithTag(form, Toast::kToastTag); }));
         }},
    };
    Animation::setEnabled(true);
    const auto animationsOff = qScopeGuard([] { Animation::setEnabled(false); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<QWidget>(&window); // the registration form over the login screen
        form->setGeometry(100, 100, 400, 400);
        form->show();
        Toast::makeToast(form.get(), "注册成功", 0.5, "center", false);
        const QPointer<QWidget> first = View::viewWithTag(form.get(), Toast::kToastTag);
        // The first box fades in, so the test waits for full alpha before hiding it. Otherwise the
        // case would measure a fade-in rather than a box in full sight.
        ASSERT_TRUE(QTest::qWaitFor([&] { return View::alpha(first) == 1; }, testsupport::kHangDeadlineMs));
        c.beforeTheSecond(form.get());
        ASSERT_TRUE(inSight(first));

        QElapsedTimer waited;
        waited.start();
        Toast::makeToast(&window, "登录成功", 1.5, "center", false);
        const QPointer<QWidget> second = toast();
        // The second box exists at once, but it is held out of sight while the first is still
        // showing.
        EXPECT_FALSE(inSight(second)) << "not while the first shows";
        bool together = false;
        // The loop samples every millisecond until the second box is fully shown and the first is
        // destroyed. It records any moment when both were in sight, and it stops at the hang
        // deadline.
        while (!(View::alpha(second) == 1 && !first)) {
            together = together || (inSight(first) && inSight(second));
            ASSERT_LT(waited.elapsed(), testsupport::kHangDeadlineMs);
            QTest::qWait(1);
        }
        EXPECT_FALSE(together);
        // This hide is a cleanup, so the next case starts with no toast on the window.
        Toast::hideToast(&window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !second; }, testsupport::kHangDeadlineMs));
    }
}

// A form that turns or pops away is stood in for by its picture: a toast on
// it must not stay in sight in that picture, after the next has come.
TEST_F(ToastTest, APictureOfTheViewBeneathLeavesTheToastsOut)
{
    QWidget form(&window);
    form.setGeometry(100, 100, 400, 400);
    View::setBackgroundColor(&form, Qt::white);
    form.show();
    const QColor white(Qt::white);
    for (const auto &show : std::initializer_list<std::function<void()>>{
             [&] { Toast::makeToast(&form, "注册成功", 0.5, "center", false); },
             [&] { Toast::makeToastActivity(&form); }}) {
        show();
        // The newest child of the form is the box just made by show(), whichever kind it is.
        const QPointer<QWidget> shown = form.findChildren<QWidget *>().last();
        ASSERT_TRUE(QTest::qWaitFor([&] { return View::alpha(shown) == 1; }, testsupport::kHangDeadlineMs));
        // The pixel at (200, 200) is the middle of the form, where the box sits. A picture of the
        // form must show the white background there, while the box itself stays visible on screen.
        EXPECT_EQ(View::picture(&form).toImage().pixelColor(200, 200), white);
        EXPECT_TRUE(shown->isVisible()) << "still shown on the form itself";
    }
}

TEST_F(ToastTest, EmptyMessageShowsNothingButStillHides)
{
    Toast::makeToast(&window, "shown", 5.0, "center", false);
    // An empty message adds no box, yet its 1 s timer still fires and hides the earlier 5 s toast
    // at 1000 ms.
    Toast::makeToast(&window, "", 1.0, "center", false);
    EXPECT_EQ(count(Toast::kToastTag), 1);
    Clock::advance(1000);
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToastTest, ShadowOnlyWhenAsked)
{
    for (bool shadow : {false, true}) {
        Toast::hideToast(&window);
        Toast::makeToast(&window, "发送成功", 1.0, "center", shadow);
        // The shadow is present exactly when it was asked for, as a graphics effect on the box.
        // Grabbing the window then checks that painting with the effect still produces an image.
        EXPECT_EQ(toast()->graphicsEffect() != nullptr, shadow);
        EXPECT_FALSE(window.grab().isNull());
    }
}

TEST_F(ToastTest, ActivityBoxIsSingleAndHides)
{
    // Hiding when no activity box exists does nothing and must not fail.
    Toast::hideToastActivity(&window); // nothing to hide
    Toast::makeToastActivity(&window);
    Toast::makeToastActivity(&window);
    ASSERT_EQ(count(Toast::kActivityTag), 1);
    // The 100 by 100 box is centred in the host: (768 − 100) / 2 = 334 and (1024 − 100) / 2 = 462.
    // The second makeToastActivity call above leaves just one box.
    EXPECT_EQ(activity()->geometry(), QRect(334, 462, 100, 100));
    auto *spinner = activity()->findChild<platform::ui::ActivityIndicatorView *>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());

    Toast::hideToastActivity(&window);
    EXPECT_EQ(activity(), nullptr);
}
