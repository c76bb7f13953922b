/*
 * Tests WBSendView, the compose panel: its static room count and picture sizing, its layout inside
 * an active window, and sending through the fixture's server, with each outcome recorded as a word
 * in SendRecorder.events. Further tests cover switching the account, the pop-in animation it
 * shares with WBAuthorizeWebView, and Escape handling. Fixture tests create each view through
 * shown(), which attaches the recorder as delegate. Because a view may delete itself, it is held
 * in a QPointer and checked for null after deferred deletes are flushed.
 */
#include "WeiboFixture.h"

#include "account/weibo/WBAuthorizeWebView.h"
#include "account/weibo/WBSendView.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/HangDeadline.h"
#include "support/Screenshots.h"

#include <QLabel>

using platform::foundation::Clock;
using platform::ui::Button;

namespace {

// Records each delegate call as one word, in order, and keeps the last failure. The QObject base
// lets a view hold it as a QObject.
class SendRecorder : public QObject, public WBSendViewDelegate {
public:
    void sendViewDidFinishSending(WBSendView *) override { events << "finished"; }
    void didFailWithError(WBSendView *, const WBError &failure) override
    {
        events << "failed";
        error = failure;
    }
    void sendViewNotAuthorized(WBSendView *) override { events << "notAuthorized"; }
    void sendViewAuthorizeExpired(WBSendView *) override { events << "expired"; }
    void sendViewDidDisappear(WBSendView *) override { events << "disappeared"; }
    void toWeiBo() override { events << "toWeiBo"; }
    QStringList events;
    WBError error;
};

// Searches all descendants by objectName. The tests treat null as "this part was not built".
template <class Widget>
Widget *child(QWidget *root, const char *name)
{
    return root->findChild<Widget *>(QLatin1String(name));
}

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(60, 140, 200));
    return image;
}

} // namespace

TEST(WBSendViewCounter, TheRoomLeftWeighsWideCharactersWhole)
{
    // The room starts at 140. A wide character weighs one and a narrow one half, and halves round
    // up: one "a" leaves 139, 280 leave 0, and 281 weigh 140.5, taking 141 and leaving -1.
    const std::pair<QString, int> cases[] = {
        {"", 140},
        {"a", 139},
        {QString(280, u'a'), 0},
        {QString(281, u'a'), -1},
        {QString(140, QChar(0x9014)), 0},
        {QString(141, QChar(0x9014)), -1},
        {"é", 139}, // two UTF-8 bytes: half
        {"😀", 139}, // two surrogate halves: half each
        {QString(QChar(0x0800)), 139},
    };
    for (const auto &[text, room] : cases)
        EXPECT_EQ(WBSendView::roomLeft(text), room) << text.size();
}

TEST(WBSendViewPicture, KeepsItsProportions)
{
    // The rows fit a width of 120 when the picture is wider than tall (400×300 → 120×90) and
    // otherwise a height of 80 (300×400 → 60×80, 500×500 → 80×80).
    EXPECT_EQ(WBSendView::pictureSize({400, 300}), QSize(120, 90));
    EXPECT_EQ(WBSendView::pictureSize({300, 400}), QSize(60, 80));
    EXPECT_EQ(WBSendView::pictureSize({500, 500}), QSize(80, 80));
}

class WBSendViewTest : public WeiboFixture {
protected:
    // The window must be active before any view shows, or the focus checks below fail.
    void SetUp() override
    {
        window.makeKeyAndVisible();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHangDeadlineMs));
    }

    // The view starts without a parent; show(true) puts it into the window, which the layout test
    // checks.
    WBSendView *shown(const QString &text, const QImage &image = {})
    {
        auto *view = new WBSendView(appKey(), appSecret(), text, image);
        view->setDelegate(&recorder);
        view->show(true);
        return view;
    }

    platform::ui::Window window;
    SendRecorder recorder;
};

TEST_F(WBSendViewTest, LaysOutThePanelAndCountsAsTheUserTypes)
{
    QPointer<WBSendView> view = shown("途笺", picture(400, 300));
    EXPECT_EQ(view->parentWidget(), &window);
    EXPECT_EQ(child<QWidget>(view, "panelView")->geometry(), QRect(160, 288, 448, 448));
    EXPECT_EQ(child<QWidget>(view, "contentTextView")->geometry(), QRect(13, 60, 422, 263));
    EXPECT_EQ(child<QWidget>(view, "contentImageView")->geometry(), QRect(164, 328, 120, 90));
    EXPECT_EQ(child<QWidget>(view, "logout")->geometry(), QRect(10, 388, 100, 50));
    EXPECT_EQ(child<Button>(view, "sendButton")->geometry(), QRect(385, 13, 48, 30));
    auto *counter = child<QLabel>(view, "wordCountLabel");
    // Two wide characters take 2, leaving 138.
    EXPECT_EQ(counter->text(), "138");
    testsupport::Screenshots::save(&window, "account", "weibo-compose");

    auto *text = child<platform::ui::TextView>(view, "contentTextView");
    EXPECT_TRUE(text->hasFocus()) << "the panel takes the keys as it shows";
    // Typing is added to the opening text: 2 + 280 × 0.5 = 142, so -2, and Send turns off while
    // the room is negative.
    QTest::keyClicks(text, QString(280, u'x'));
    EXPECT_EQ(counter->text(), "-2");
    EXPECT_FALSE(child<Button>(view, "sendButton")->isEnabled());
    // Clearing empties the text and re-enables Send, so an empty send can still be tried.
    QTest::mouseClick(child<Button>(view, "clearTextButton"), Qt::LeftButton);
    EXPECT_EQ(counter->text(), "140");
    EXPECT_TRUE(child<Button>(view, "sendButton")->isEnabled());

    // Empty: the alert, and nothing is sent.
    QTest::mouseClick(child<Button>(view, "sendButton"), Qt::LeftButton);
    // The alert is a child of the window, not of the view. The panel stays fully opaque and
    // nothing is uploaded.
    QWidget *alert = window.findChild<QWidget *>("alertView");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(platform::ui::View::alpha(view), 1.0);
    EXPECT_TRUE(server.requestsTo("/2/statuses/upload.json").empty());
    view->hide(false);
}

// Opened with the text to share, the caret follows it, so what the user types goes after it.
TEST_F(WBSendViewTest, TheCaretStandsAfterTheTextItOpensWith)
{
    QPointer<WBSendView> view = shown("我想要途笺");
    auto *text = child<platform::ui::TextView>(view, "contentTextView");
    // The opening text has 5 characters, so the caret sits after the last one.
    EXPECT_EQ(text->textCursor().position(), 5);
    QTest::keyClicks(text, "!");
    EXPECT_EQ(text->text(), "我想要途笺!");
    view->hide(false);
}

TEST_F(WBSendViewTest, WithoutAPictureThereIsNoSwitchOfAccount)
{
    QPointer<WBSendView> view = shown("text");
    // With no picture neither the image view nor the account switch is created.
    EXPECT_EQ(child<QWidget>(view, "contentImageView"), nullptr);
    EXPECT_EQ(child<QWidget>(view, "logout"), nullptr);
    view->hide(false);
}

TEST_F(WBSendViewTest, OutcomesGoToTheDelegateWhichHidesThePanel)
{
    // The login is stored, so a temporary engine is enough and every view shown afterwards finds
    // it; TearDown removes it.
    ASSERT_TRUE(signIn(*std::make_unique<WBEngine>(appKey(), appSecret())));
    // Clicks Send, checks that the panel is transparent while waiting, and waits for one new
    // delegate event.
    const auto send = [this](WBSendView *view) {
        const qsizetype before = recorder.events.size();
        QTest::mouseClick(child<Button>(view, "sendButton"), Qt::LeftButton);
        EXPECT_EQ(platform::ui::View::alpha(view), 0.0) << "invisible while it waits";
        return QTest::qWaitFor([this, before] { return recorder.events.size() > before; },
                               testsupport::kHangDeadlineMs);
    };
    QPointer<WBSendView> view = shown("途笺 分享", picture(80, 60));
    ASSERT_TRUE(send(view));
    // The recorder never hides the view, so it still exists and the test hides it.
    EXPECT_EQ(recorder.events.last(), "finished");
    EXPECT_TRUE(view) << "the delegate hides it";
    view->hide(false);

    // Sending the same text and picture again is expected to fail with Weibo code 20019. Both
    // posts carry a picture, so both go to upload.json.
    view = shown("途笺 分享", picture(80, 60));
    ASSERT_TRUE(send(view));
    EXPECT_EQ(recorder.events.last(), "failed");
    EXPECT_EQ(recorder.error.weiboErrorCode(), 20019);
    view->hide(false);
    EXPECT_EQ(server.requestsTo("/2/statuses/upload.json").size(), 2u);

    // Moves the manual clock far past the stored login's lifetime. The first send reports expiry,
    // the next finds no login at all, and neither text-only post reaches update.json.
    Clock::useManual(Clock::nowMs() + 200000LL * 1000 * 1000);
    view = shown("late");
    ASSERT_TRUE(send(view));
    EXPECT_EQ(recorder.events.last(), "expired");
    view->hide(false);
    view = shown("later");
    ASSERT_TRUE(send(view));
    EXPECT_EQ(recorder.events.last(), "notAuthorized");
    view->hide(false);
    EXPECT_TRUE(server.requestsTo("/2/statuses/update.json").empty());
}

TEST_F(WBSendViewTest, APanelWithoutItsDelegateHidesItselfAfterAnOutcome)
{
    // The delegate is deleted before the send, so the outcome has no one to receive it. The view
    // then hides and deletes itself, which flushing DeferredDelete makes visible.
    auto *gone = new SendRecorder;
    QPointer<WBSendView> view = new WBSendView(appKey(), appSecret(), "text", {});
    view->setDelegate(gone);
    view->show(false);
    delete gone;
    QTest::mouseClick(child<Button>(view, "sendButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST_F(WBSendViewTest, SwitchingTheAccountSignsOutAndAsksForWeiboAgain)
{
    // A manual clock lets Clock::advance drive the hide timing.
    Clock::useManual(Clock::nowMs());
    ASSERT_TRUE(signIn(*std::make_unique<WBEngine>(appKey(), appSecret())));
    QPointer<WBSendView> view = shown("text", picture(30, 40));
    // The switch reports toWeiBo at once and signs out, but the panel stays visible until 800 ms
    // have passed. It then reports disappeared and schedules its own deletion.
    QTest::mouseClick(child<Button>(view, "logout"), Qt::LeftButton);
    EXPECT_EQ(recorder.events, QStringList{"toWeiBo"});
    EXPECT_FALSE(WBEngine(appKey(), appSecret()).isLoggedIn());
    EXPECT_TRUE(view->isVisible());
    Clock::advance(800);
    EXPECT_EQ(recorder.events, (QStringList{"toWeiBo", "disappeared"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST_F(WBSendViewTest, TheComposePanelAndTheAuthorisePagePopInFromNothingAtAThirdOfTheirSize)
{
    QPointer<WBSendView> compose;
    QPointer<WBAuthorizeWebView> page;
    // Each case shows its panel and returns the widget whose pop-in is checked.
    const struct {
        const char *what;
        std::function<QWidget *()> show; // gives the panel that pops in
    } cases[] = {
        {"compose panel",
         [&] {
             compose = shown("途笺");
             return child<QWidget>(compose, "panelView");
         }},
        {"authorise page",
         [&] {
             page = new WBAuthorizeWebView;
             page->show(true);
             return page->panelView();
         }},
    };
    // Animations are on for this test only, and the destructor turns them off again even when an
    // ASSERT returns early.
    struct AnimationsOn {
        AnimationsOn() { platform::ui::Animation::setEnabled(true); }
        ~AnimationsOn() { platform::ui::Animation::setEnabled(false); }
    } animationsOn;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *panel = c.show();
        ASSERT_NE(panel, nullptr);
        // While it pops in a picture of the panel stands in for it, scaled about its centre.
        QRectF start(0, 0, panel->width() * 0.3, panel->height() * 0.3);
        start.moveCenter(QRectF(panel->geometry()).center());
        QWidget *standIn = nullptr;
        // The picture widget is looked for among the panel's visible siblings at exactly the start
        // rectangle, which is 0.3 of the panel's size and centred on it.
        for (QWidget *sibling : panel->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (sibling != panel && sibling->isVisible() && sibling->geometry() == start.toRect())
                standIn = sibling;
        ASSERT_NE(standIn, nullptr) << "the first frame is a third of the panel's size";
        QImage drawn(standIn->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QImage clear = drawn;
        // The first frame renders to the same bytes as a transparent image, so the pop-in starts
        // from nothing.
        standIn->render(&drawn, {}, {}, QWidget::RenderFlags());
        EXPECT_EQ(drawn, clear) << "and wholly transparent";
        // Once the animation ends, the real panel shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, testsupport::kHangDeadlineMs));
    }
    compose->hide(false);
    page->hide(false);
}

// The empty-send alert lies over the panel: Escape closes the alert first, as
// its cancel button, then the panel, as "关闭".
TEST_F(WBSendViewTest, EscapeClosesTheAlertAndThenThePanel)
{
    // Empty text makes Send open the alert.
    QPointer<WBSendView> view = shown("");
    QTest::mouseClick(child<Button>(view, "sendButton"), Qt::LeftButton);
    ASSERT_NE(window.findChild<QWidget *>("alertView"), nullptr);
    child<platform::ui::TextView>(view, "contentTextView")->setFocus();

    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(window.findChild<QWidget *>("alertView"), nullptr);
    EXPECT_TRUE(view->isVisible());
    // Closing the alert reports nothing to the delegate.
    EXPECT_TRUE(recorder.events.isEmpty());
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    // The second Escape closes the panel, which deletes itself and reports only disappeared.
    EXPECT_TRUE(QTest::qWaitFor([&view] { return view.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(recorder.events, QStringList{"disappeared"});
}
