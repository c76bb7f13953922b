/*
 * Tests BaseModalView, the feedback and error-report form laid over a window on a dimmed backdrop.
 * Each test opens a form through the fixture, types into its text view and sends. The fixture's
 * local server records every request. The form's content field, the toast shown on the panel, the
 * tracking request and the close timing are then checked. The timing runs on the manual clock, so
 * toasts and closing only move when a test advances it. The form is held in a QPointer and
 * deferred deletes are flushed on demand, so a test can tell when the form is really destroyed.
 */
#include "library/BaseModalView.h"
#include "account/LoginState.h"
#include "core/DeviceHelpers.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedHardwareAddress.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using platform::foundation::Clock;
using platform::ui::View;
using testsupport::Fault;

namespace {

// The endpoint every send posts to; requestsTo filters the server's log by it.
const QString kFeedbackPath = QStringLiteral("/api/app_feedback/add");
// The toast shown as soon as send() starts; the answer's toast replaces it.
const QString kSending = QStringLiteral("正在发送...");
// The toast for a transport failure, as opposed to a server answer that reports failure.
const QString kNoNetwork = QStringLiteral("貌似网络有点不好，检查一下吧...");

// A form shown over a window of its own, posting to the local server, on the
// manual clock, logged out unless a test logs in.
class BaseModalViewTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the temporary home and the SERVER setting are in place
    // when the defaults are reloaded. The manual clock starts at 1,000,000 ms, and timers only
    // fire on Clock::advance.
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        Clock::useManual(1'000'000);
        window.makeKeyAndVisible();
        window.activateWindow();
        // Focus checks and the Escape key need the window active. Without this wait, the keyboard
        // input would not reach the text view.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHangDeadlineMs));
    }
    // Some cases log in, and logging out here keeps that login from reaching the next test.
    void TearDown() override { LoginState::logOut(); }

    // The 660x458 rect is the panel size, which later checks place at (54, 213) on the window.
    BaseModalView *open(const QString &title)
    {
        form = new BaseModalView(QRect(0, 0, 660, 458));
        form->setTitleText(title);
        return form;
    }
    void type(const QString &text) { form->textView()->insertPlainText(text); }
    QWidget *sendButton() const { return View::viewWithTag(form->panel(), BaseModalView::kSendButtonTag); }
    // The message of the panel's toast; empty when none shows.
    QString toast() const
    {
        // Guards both a destroyed form, where the QPointer is null, and a form whose panel is gone
        // after a backdrop tap while sending.
        QWidget *box = form && form->panel() ? View::viewWithTag(form->panel(), Toast::kToastTag) : nullptr;
        QLabel *label = box ? box->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }
    // Sends and waits for the answer's toast.
    void sendAndAwaitAnswer()
    {
        // send() puts up the sending toast synchronously, so it can be checked before any answer
        // arrives.
        form->send();
        ASSERT_EQ(toast(), kSending);
        ASSERT_TRUE(QTest::qWaitFor([this] { return toast() != kSending; }, testsupport::kHangDeadlineMs));
    }
    bool onWindow() const
    {
        // Closing reparents the backdrop off the window at once, while the form itself goes later,
        // so this reads false before the form is null.
        return form && form->backGroundView() && form->backGroundView()->parentWidget() == &window;
    }
    std::vector<testsupport::RecordedRequest> tracks() const
    {
        std::vector<testsupport::RecordedRequest> found;
        // Tracking requests are found by a substring of their path rather than an exact path.
        for (const auto &request : server.requests()) {
            if (request.path.contains("mobile_action_addtrack"))
                found.push_back(request);
        }
        return found;
    }
    // The closed form is released with a deferred delete. Flushing those events here is what lets
    // form become null during the test.
    static void deleteLeftovers() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // Members are built in declaration order, so this setting can read the server's base URL only
    // because server is declared above it.
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    platform::ui::Window window;
    QPointer<BaseModalView> form;
};

// Both modes share the same layout and differ only in the placeholder. After checking the layout,
// each case closes the form with its cancel button.
TEST_F(BaseModalViewTest, ShowsEitherModeOverTheWindow)
{
    const struct {
        QString title;
        QString placeholder;
        const char *screenshot;
    } cases[] = {
        {BaseModalView::kFeedbackTitle, QStringLiteral("请留下您的宝贵建议..."), "feedback"},
        {BaseModalView::kErrorReportTitle,
         QStringLiteral("这本途笺有错误？快开动您的火眼金睛给我们指出来吧，我们会尽快核实并更新..."), "error-report"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.screenshot);
        open(test.title)->show();
        ASSERT_TRUE(onWindow());
        QWidget *backdrop = form->backGroundView();
        // The backdrop covers the whole 768x1024 window in near-black at alpha 153 of 255.
        EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 768, 1024));
        EXPECT_EQ(backdrop->palette().color(QPalette::Window), QColor(5, 5, 5, 153));
        // Centred on the window below the status bar, 80 points higher.
        EXPECT_EQ(form->panel()->geometry(), QRect(54, 213, 660, 458));
        auto *artwork = form->panel()->findChild<platform::ui::ImageView *>("feedbackArtwork");
        ASSERT_NE(artwork, nullptr);
        EXPECT_EQ(artwork->geometry(), QRect(0, 0, 660, 458));
        EXPECT_EQ(form->panel()->findChild<QWidget *>("feedbackCancelButton")->pos(), QPoint(23, 18));
        ASSERT_NE(sendButton(), nullptr);
        EXPECT_EQ(sendButton()->pos(), QPoint(580, 18));
        EXPECT_FALSE(sendButton()->isEnabled());
        EXPECT_EQ(form->textView()->geometry(), QRect(14, 60, 628, 379));
        EXPECT_EQ(form->textView()->placeholderText(), test.placeholder);
        EXPECT_TRUE(form->textView()->hasFocus());
        testsupport::Screenshots::save(&window, "detail", test.screenshot);

        // (300, 440) lies inside the panel, and a tap there must not reach the backdrop's close.
        QTest::mouseClick(form->panel(), Qt::LeftButton, {}, {300, 440});
        EXPECT_TRUE(onWindow()) << "a tap on the panel stays there";
        // Emitting the control's tapped signal directly runs the cancel path without a mouse
        // event.
        emit qobject_cast<platform::ui::Control *>(form->panel()->findChild<QWidget *>("feedbackCancelButton"))
            ->tapped();
        EXPECT_EQ(form->backGroundView()->parentWidget(), nullptr) << "off the window at once";
        deleteLeftovers();
        EXPECT_TRUE(form.isNull());
    }
}

TEST_F(BaseModalViewTest, EscapeTypedInTheTextClosesTheFormAsItsCancelButtonDoes)
{
    open(BaseModalView::kErrorReportTitle)->show();
    ASSERT_TRUE(form->textView()->hasFocus());
    // The key goes to the window, and the focused text view must turn Escape into the same close
    // as the cancel button.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(onWindow());
    deleteLeftovers();
    EXPECT_TRUE(form.isNull());
}

TEST_F(BaseModalViewTest, SendIsEnabledExactlyWhileThereIsText)
{
    open(BaseModalView::kFeedbackTitle)->show();
    // With no text, send() does nothing: not even the sending toast appears.
    form->send();
    EXPECT_EQ(toast(), QString()) << "nothing to send";

    // Two spaces enable send, so blank text counts as content. Deleting both disables it again.
    QTest::keyClicks(form->textView(), "  ");
    EXPECT_TRUE(sendButton()->isEnabled());
    QTest::keyClick(form->textView(), Qt::Key_Backspace);
    QTest::keyClick(form->textView(), Qt::Key_Backspace);
    EXPECT_FALSE(sendButton()->isEnabled());
    QTest::keyClicks(form->textView(), " ");
    EXPECT_TRUE(sendButton()->isEnabled());

    sendAndAwaitAnswer();
    EXPECT_EQ(toast(), QStringLiteral("发送成功")) << "spaces are content";
    ASSERT_EQ(server.requestsTo(kFeedbackPath).size(), 1u);
    // The content field ends with the single space typed, so no trimming happens.
    EXPECT_TRUE(server.requestsTo(kFeedbackPath).front().form.value("content").endsWith("|内容： "));
}

TEST_F(BaseModalViewTest, PostedTextByModeAndUser)
{
    // Every post starts with this head, built from fixed device and system texts and the
    // BUNDLE_VERSION setting.
    const QString head = QStringLiteral("设备名称：iPad|系统版本：6.100000|应用版本：%1|")
                             .arg(platform::services::Settings::value("BUNDLE_VERSION"));
    // Arg markers, form separators and a line break go out as typed.
    const QString text = QStringLiteral("第3页 %1 写错了 & 50%+1=2\n谢谢");
    // The feedback mode leaves out page and date even when they are set. The error report always
    // adds the guide name, update date and page, writing "(null)" for an unset one. A logged-out
    // user is sent as 游客.
    const struct {
        const char *what;
        QString title;
        QString user; // empty: logged out
        std::optional<QString> page;
        std::optional<QString> date;
        QString expected;
    } cases[] = {
        {"feedback, logged out",
         BaseModalView::kFeedbackTitle,
         {},
         "7",
         "2013-05-01",
         head + QStringLiteral("用户：游客|内容：") + text},
        {"feedback, logged in",
         BaseModalView::kFeedbackTitle,
         "tujian",
         {},
         {},
         head + QStringLiteral("用户：tujian|内容：") + text},
        {"error report", BaseModalView::kErrorReportTitle, "tujian", "7", "2013-05-01",
         head + QStringLiteral("途笺名称:东京|更新日期:2013-05-01|页码:7|用户：tujian|内容：") + text},
        {"error report without page and date",
         BaseModalView::kErrorReportTitle,
         {},
         {},
         {},
         head + QStringLiteral("途笺名称:东京|更新日期:(null)|页码:(null)|用户：游客|内容：") + text},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        server.clearRequests();
        if (test.user.isEmpty())
            LoginState::logOut();
        else
            LoginState::logIn(test.user, "token-1");
        open(test.title);
        form->setGuideName(QStringLiteral("东京"));
        if (test.page)
            form->setPageNum(*test.page);
        if (test.date)
            form->setUpdateTime(*test.date);
        form->show();
        type(text);
        sendAndAwaitAnswer();
        const auto posts = server.requestsTo(kFeedbackPath);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts.front().form.value("content"), test.expected);
        EXPECT_EQ(posts.front().form.value("client_id"), QStringLiteral("xpfq_shgxh"));
        // The device id is the one getDeviceId gives, or empty when it has none.
        EXPECT_EQ(posts.front().form.value("device_id"), getDeviceId().value_or(QString()));
        // Hides this case's form before the next case opens its own.
        form->hide();
    }
}

TEST_F(BaseModalViewTest, WithoutDeviceIdTheDeviceFieldIsEmpty)
{
    // Pointing the device id at an interface that does not exist leaves getDeviceId empty. The
    // device_id field is still posted, with an empty value.
    testsupport::ScopedSetting interface("NETWORK_INTERFACE", "no-such-if0");
    open(BaseModalView::kFeedbackTitle)->show();
    type(QStringLiteral("好用"));
    sendAndAwaitAnswer();
    const auto posts = server.requestsTo(kFeedbackPath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts.front().form.contains("device_id"));
    EXPECT_EQ(posts.front().form.value("device_id"), QString());
}

TEST_F(BaseModalViewTest, AnyAnswerShowsItsToastTracksAndClosesTwoSecondsLater)
{
    // A known hardware address gives getDeviceId a value, which the tracking check below
    // dereferences.
    testsupport::ScopedHardwareAddress hardwareAddress;
    const struct {
        const char *what;
        std::optional<QByteArray> answer; // none: an HTML page
        QString toast;
    } cases[] = {
        {"status 1", R"({"status":1,"data":[]})", QStringLiteral("发送成功")},
        {"status 0", R"({"status":0})", QStringLiteral("发送失败")},
        {"no status", R"({"data":[]})", QStringLiteral("发送失败")},
        {"HTML page", std::nullopt, QStringLiteral("发送失败")},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        server.clearRequests();
        // The fault is set on every pass, which clears the HTML fault of an earlier case before an
        // answer is set.
        server.setFault(kFeedbackPath, test.answer ? Fault::None : Fault::Html);
        if (test.answer)
            server.setAnswer(kFeedbackPath, 200, *test.answer);
        open(BaseModalView::kFeedbackTitle)->show();
        type(QStringLiteral("地图打不开"));
        form->send();
        // While sending, the text view is hidden and the backdrop goes fully transparent.
        EXPECT_EQ(View::alpha(form->textView()), 0.0) << "the content goes while sending";
        EXPECT_EQ(form->backGroundView()->palette().color(QPalette::Window).alpha(), 0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return toast() != kSending; }, testsupport::kHangDeadlineMs));
        EXPECT_EQ(toast(), test.toast);

        ASSERT_TRUE(QTest::qWaitFor([this] { return !tracks().empty(); }, testsupport::kHangDeadlineMs));
        ASSERT_EQ(tracks().size(), 1u);
        // The same "errorcheck" track is sent for the feedback mode, with an empty aboutid.
        EXPECT_EQ(tracks().front().form.value("appid"), "5");
        EXPECT_EQ(tracks().front().form.value("deviceID"), *getDeviceId());
        EXPECT_EQ(tracks().front().form.value("type"), "errorcheck");
        EXPECT_EQ(tracks().front().form.value("aboutid"), "");

        // On the clock, the toast lasts 1500 ms and the form leaves at 2000 ms. At 1499 ms the
        // toast is still there and at 1500 ms it is gone. At 1999 ms the form is on the window and
        // at 2000 ms it is off.
        Clock::advance(1499);
        EXPECT_EQ(toast(), test.toast);
        Clock::advance(1);
        EXPECT_EQ(toast(), QString());
        Clock::advance(499);
        EXPECT_TRUE(onWindow());
        Clock::advance(1);
        EXPECT_FALSE(onWindow());
        deleteLeftovers();
        EXPECT_TRUE(form.isNull());
    }
}

// A failure to get any answer differs from an answer reporting failure. The form keeps its text
// and restores the send button, the text view and the backdrop colour. It then stays open with no
// timer and sends no track.
TEST_F(BaseModalViewTest, TransportFailureBringsTheTextBackToSendAgain)
{
    const QString text = QStringLiteral("第12页的电话号码不对");
    const struct {
        const char *what;
        bool serverDown;
    } cases[] = {{"connection cut mid-answer", false}, {"server gone", true}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        server.clearRequests();
        // The stopped server is not restarted in this test, so that case ends before the resend.
        if (test.serverDown)
            server.stop();
        else
            server.setFault(kFeedbackPath, Fault::Drop);
        open(BaseModalView::kErrorReportTitle)->show();
        type(text);
        sendAndAwaitAnswer();
        EXPECT_EQ(toast(), kNoNetwork);
        EXPECT_TRUE(onWindow());
        EXPECT_EQ(form->textView()->text(), text);
        EXPECT_EQ(View::alpha(form->textView()), 1.0);
        EXPECT_EQ(View::alpha(sendButton()), 1.0);
        EXPECT_TRUE(sendButton()->isEnabled());
        EXPECT_EQ(form->backGroundView()->palette().color(QPalette::Window), QColor(5, 5, 5, 153));
        Clock::advance(5000);
        EXPECT_TRUE(onWindow()) << "stays until the user closes it";
        if (test.serverDown)
            continue;
        EXPECT_TRUE(testsupport::waitForNetworkIdle());
        EXPECT_TRUE(tracks().empty());

        // With the fault cleared, a second send of the kept text succeeds, which makes two posts
        // in all.
        server.setFault(kFeedbackPath, Fault::None);
        sendAndAwaitAnswer();
        EXPECT_EQ(toast(), QStringLiteral("发送成功"));
        ASSERT_EQ(server.requestsTo(kFeedbackPath).size(), 2u);
        EXPECT_TRUE(server.requestsTo(kFeedbackPath).back().form.value("content").endsWith(text));
        form->hide();
    }
}

TEST_F(BaseModalViewTest, BackdropTapWhileSendingClosesAndTheLateAnswerStillTracks)
{
    testsupport::ScopedHardwareAddress hardwareAddress;
    // A stalled fault holds back the answer, so the form is still sending when the backdrop is
    // tapped.
    server.setFault(kFeedbackPath, Fault::Stall);
    open(BaseModalView::kErrorReportTitle)->show();
    type(QStringLiteral("封面图片错了"));
    form->send();
    // Waiting until the post reaches the server makes sure the request is in flight before the
    // form is closed.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !server.requestsTo(kFeedbackPath).empty(); }, testsupport::kHangDeadlineMs));

    // (20, 20) lies outside the panel, whose top-left is (54, 213), so the tap lands on the
    // backdrop.
    QTest::mouseClick(form->backGroundView(), Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(form->backGroundView()->parentWidget(), nullptr);
    deleteLeftovers();
    ASSERT_FALSE(form.isNull()) << "the form waits for its answer";
    // The panel is gone at once, but the form stays alive to handle the late answer.
    EXPECT_EQ(form->panel(), nullptr);

    // Clearing the fault lets the held answer through. The form then sends its track and deletes
    // itself.
    server.setFault(kFeedbackPath, Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tracks().empty(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(tracks().front().form.value("type"), "errorcheck");
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            deleteLeftovers();
            return form.isNull();
        },
        testsupport::kHangDeadlineMs));
    // Advancing past the 2000 ms close delay shows that no backdrop comes back on the window after
    // the late answer.
    Clock::advance(3000);
    EXPECT_EQ(window.findChild<QWidget *>("feedbackBackdrop"), nullptr);
}

} // namespace
