/*
 * Tests the comment composer, a panel over a half-transparent mask with a text view and a send
 * button, opened for guide 2 of the fixture server. open() builds the controller with a guide and
 * a counting delegate and adds it to the fixture window. The helpers then find its parts by object
 * name anywhere in the window. The tests trace server answers through the toast, the delegate
 * count and whether the composer deletes itself. They also cover recovering from an expired login
 * through the login screen, closing while posts are in flight, and closing by a mask tap or
 * Escape. storedComments asks the server afterwards, which tells a comment the server kept apart
 * from one it merely answered for.
 */
#include "AccountScreenFixture.h"

#include "account/LoginState.h"
#include "account/VKNewCommentsViewController.h"
#include "core/VKGuide.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "support/DeferredDeletes.h"
#include "support/HangDeadline.h"
#include "support/Screenshots.h"

#include <QCoreApplication>

using platform::foundation::Clock;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::View;
using testsupport::Fault;

namespace {

// Guide 2 of the local server has no comments of its own.
constexpr int kGuideId = 2;
// The endpoint whose answers and faults the tests set and whose requests they count.
const QString kAddPath = QStringLiteral("/api/guide_com/add");
// The sending toast is what sendAndWait waits to see replaced; kSent and kFailed are the toasts
// that follow an answer.
const QString kSending = QStringLiteral("正在发送...");
const QString kSent = QStringLiteral("发送成功");
const QString kFailed = QStringLiteral("发送失败");

// Counts success callbacks; the table test resets told to 0 after each case.
class CountingDelegate : public QObject, public VKNewCommentsViewControllerDelegate {
public:
    void commentDidSuccessed() override { ++told; }
    int told = 0;
};

class VKNewCommentsViewControllerTest : public AccountScreenTest {
protected:
    void open()
    {
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = kGuideId;
        // composer is a QPointer, so the tests can see the controller delete itself (isNull)
        // without keeping it alive.
        composer = new VKNewCommentsViewController;
        composer->setGuide(guide);
        composer->setDelegate(&delegate);
        window.addSubview(composer.data());
    }
    template <class Widget = QWidget>
    Widget *part(const char *name) const
    {
        // Searches the whole window tree for the first widget with that object name and returns
        // null when there is none, which composerShown relies on.
        return window.findChild<Widget *>(QLatin1String(name));
    }
    platform::ui::TextView *textView() const { return part<platform::ui::TextView>("commentTextView"); }
    QWidget *sendButton() const { return part("commentSendButton"); }
    // As typed or pasted: the text view tells the composer.
    void type(const QString &text) { textView()->insertPlainText(text); }
    void send() { QTest::mouseClick(sendButton(), Qt::LeftButton); }
    bool composerShown() const { return part("commentComposer") != nullptr; }
    // Sends and waits until the post has been answered: the sending toast has gone.
    void sendAndWait()
    {
        send();
        // A failed ASSERT here returns only from this helper, and the calling test continues.
        ASSERT_TRUE(QTest::qWaitFor([&] { return toast(&window) != kSending; }, testsupport::kHangDeadlineMs));
    }
    void logInWithAToken() { LoginState::logIn(kSampleName, server.accessToken()); }
    // The contents of the comments the server stored for the guide, newest first.
    QStringList storedComments()
    {
        // Stays empty until the list callback runs. On a timeout the one-item "no answer" list
        // makes count and content checks fail visibly instead of reading as zero comments.
        std::optional<QStringList> contents;
        VKComment::getCommentListWith(
            kGuideId,
            [&](const VKCommentList &list) {
                contents.emplace();
                for (const auto &comment : list)
                    contents->append(comment->content);
            },
            nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return contents.has_value(); }, testsupport::kHangDeadlineMs));
        return contents.value_or(QStringList{QStringLiteral("no answer")});
    }
    LoginViewController *loginScreen() const
    {
        // Only the window's direct children are checked, and for each the owning view controller
        // is asked for; the first LoginViewController found is returned, or null.
        for (QWidget *view : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (auto *found = qobject_cast<LoginViewController *>(platform::ui::ViewController::owning(view)))
                return found;
        return nullptr;
    }

    CountingDelegate delegate;
    QPointer<VKNewCommentsViewController> composer;
};

} // namespace

TEST_F(VKNewCommentsViewControllerTest, LaysThePanelOverAMaskAndSendsOnlyWithText)
{
    open();
    EXPECT_EQ(composer->view()->geometry(), QRect(0, 0, 768, 1024));
    EXPECT_EQ(part("commentMask")->geometry(), QRect(0, 0, 768, 1024));
    EXPECT_DOUBLE_EQ(View::alpha(part("commentMask")), 0.5);
    EXPECT_EQ(part("commentPanel")->geometry(), QRect(53, 252, 661, 459));
    EXPECT_EQ(part("commentBackground")->geometry(), QRect(0, 0, 661, 459));
    EXPECT_EQ(textView()->geometry(), QRect(16, 60, 628, 366));
    EXPECT_EQ(textView()->placeholderText(), QStringLiteral("这本途笺怎么样？给我们个评价吧..."));
    // The text view takes focus as soon as the composer opens.
    EXPECT_TRUE(textView()->hasFocus());
    EXPECT_EQ(part("commentCloseButton")->geometry(), QRect(23, 18, 52, 30));
    EXPECT_EQ(sendButton()->geometry(), QRect(581, 18, 54, 31));
    testsupport::Screenshots::save(&window, "detail", "composer");

    // Send stays disabled until the text is nonempty; a lone space enables it and deleting it
    // disables it again.
    EXPECT_FALSE(sendButton()->isEnabled());
    QTest::keyClick(textView(), Qt::Key_Space);
    EXPECT_TRUE(sendButton()->isEnabled()) << "a space is text";
    QTest::keyClick(textView(), Qt::Key_Backspace);
    EXPECT_FALSE(sendButton()->isEnabled());
}

TEST_F(VKNewCommentsViewControllerTest, AnswersDecideWhetherItClosesWithWhichMessage)
{
    // httpStatus defaults to 200 for rows that leave it out. Status 1 with an empty data list
    // leaves the composer open with no message. Status 1 alone counts as sent, but inside a 503 it
    // counts as failed. On a dropped transport the server has stored the comment (stored 1) yet
    // the composer shows a failure.
    const struct {
        const char *what;
        const char *answer; // null: the server's own
        Fault fault;
        bool offline;
        QString message; // after the answer, empty: none
        bool closes;
        int delegateTold;
        int stored; // comments the server added
        int httpStatus = 200;
    } cases[] = {
        {"empty list", R"({"status":1,"data":[]})", Fault::None, false, {}, false, 0, 0},
        {"status 1 alone", R"({"status":1})", Fault::None, false, kSent, true, 1, 0},
        {"other status", R"({"status":0})", Fault::None, false, kFailed, true, 0, 0},
        {"status 1 in a 503", R"({"status":1})", Fault::None, false, kFailed, true, 0, 0, 503},
        {"stored", nullptr, Fault::None, false, kSent, true, 1, 1},
        // The server stores it; only its answer is cut off.
        {"transport", nullptr, Fault::Drop, false, kFailed, true, 0, 1},
        {"offline", nullptr, Fault::None, true, kFailed, true, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The server is reset before counting, so before is the baseline that stored is measured
        // against.
        server.reset();
        const qsizetype before = storedComments().size();
        logInWithAToken();
        open();
        if (c.answer)
            server.setAnswer(kAddPath, c.httpStatus, c.answer);
        server.setFault(kAddPath, c.fault);
        if (c.offline)
            Reachability::setOverride(NetworkStatus::NotReachable);
        const QString typed = QStringLiteral(" a&b=c+d 100%\n🗼");
        type(typed);
        sendAndWait();
        EXPECT_EQ(toast(&window), c.message);
        EXPECT_EQ(delegate.told, c.delegateTold);
        if (c.closes) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
            EXPECT_FALSE(composerShown());
            // The result message disappears 1500 ms after the answer on the program's clock.
            Clock::advance(1500);
            EXPECT_EQ(toast(&window), QString()) << "the message goes 1.5 s later";
        } else {
            ASSERT_FALSE(composer.isNull());
            EXPECT_TRUE(composerShown());
            EXPECT_EQ(textView()->text(), typed);
            // Composers that stay open are closed here, so each case can end by waiting for the
            // controller to go.
            composer->clickCloseButton();
        }
        const auto sent = server.requestsTo(kAddPath);
        if (c.offline) {
            EXPECT_TRUE(sent.empty()) << "offline nothing is sent";
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].form.value("content"), typed);
            EXPECT_EQ(sent[0].form.value("guide_id"), QString::number(kGuideId));
        }
        // The reachability override is cleared before storedComments asks the server again.
        Reachability::setOverride(std::nullopt);
        server.reset();
        EXPECT_EQ(storedComments().size() - before, c.stored);
        delegate.told = 0;
        LoginState::logOut();
        ASSERT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    }
}

// The server rejects the expired token and an alert offers button 0 (cancel) and button 1 (log
// in). Cancel keeps the text, and a second send brings the alert again. Logging in from it posts
// the same text once more with the new token, making three posts: two rejected and one stored.
TEST_F(VKNewCommentsViewControllerTest, AnExpiredLoginOffersTheLoginScreenAndPostsTheSameTextAgain)
{
    LoginState::logIn(kSampleName, QStringLiteral("expired-token"));
    open();
    const QString typed = QStringLiteral("第一行\n<b>x</b>");
    type(typed);
    sendAndWait();
    EXPECT_EQ(toast(&window), QString());
    auto *alert = part("alertView");
    ASSERT_NE(alert, nullptr);
    QStringList texts;
    for (auto *label : alert->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("您的登录状态已过期，请重新登录。"))) << texts.join(u'|').toStdString();

    // 取消 keeps the composer and its text.
    QTest::mouseClick(part("alertButton0"), Qt::LeftButton);
    EXPECT_EQ(loginScreen(), nullptr);
    EXPECT_EQ(textView()->text(), typed);

    sendAndWait();
    QTest::mouseClick(part("alertButton1"), Qt::LeftButton);
    login = loginScreen();
    ASSERT_NE(login, nullptr);
    // The login screen comes over a dim view tagged kDimViewTag, and its download flag is off.
    EXPECT_NE(View::viewWithTag(&window, LoginViewController::kDimViewTag), nullptr);
    EXPECT_FALSE(login->downloadFlag());
    EXPECT_TRUE(composerShown()) << "the composer waits underneath";
    // Qualified because this fixture's own one-argument type hides the base class's type, by C++
    // name hiding.
    AccountScreenTest::type(kSampleName, kSamplePassword);
    logIn();

    // The login itself sends the text again, with the new token.
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(delegate.told, 1);
    const auto sent = server.requestsTo(kAddPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].form.value("content"), typed);
    EXPECT_EQ(sent[2].form.value("oauth_token"), platform::services::Keychain::get("access_token").value_or(QString()));
    EXPECT_EQ(storedComments(), QStringList{typed});
}

// Two sends under a stall make two requests. The close hides the composer at once, but the
// controller is kept until both answers arrive, then reports each success and deletes itself.
TEST_F(VKNewCommentsViewControllerTest, ClosedWhileSendingItClosesOnceAndStillReportsTheAnswer)
{
    logInWithAToken();
    open();
    type(QStringLiteral("两次"));
    server.setFault(kAddPath, Fault::Stall);
    send();
    send();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.requestsTo(kAddPath).size() == 2u; }, testsupport::kHangDeadlineMs));
    QTest::mouseClick(part("commentCloseButton"), Qt::LeftButton);
    EXPECT_FALSE(composerShown());
    QCoreApplication::processEvents(); // the fade's end, however it is delivered
    // Pending events and deferred deletes are flushed first, so the next check cannot pass only
    // because a deletion had not run yet.
    testsupport::runDeferredDeletes();
    ASSERT_FALSE(composer.isNull()) << "kept while its posts are in flight";

    server.setFault(kAddPath, Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(toast(&window), kSent);
    EXPECT_EQ(delegate.told, 2);
    EXPECT_EQ(storedComments(), (QStringList{QStringLiteral("两次"), QStringLiteral("两次")}));
}

// Once the composer is closed, an expiry answer is reported as a failure toast; no alert appears
// and no login screen opens.
TEST_F(VKNewCommentsViewControllerTest, AnExpiryAnsweredAfterTheCloseIsAFailureWithoutALoginOffer)
{
    LoginState::logIn(kSampleName, QStringLiteral("expired-token"));
    open();
    type(QStringLiteral("迟到的评论"));
    server.setFault(kAddPath, Fault::Stall);
    send();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.requestsTo(kAddPath).size() == 1u; }, testsupport::kHangDeadlineMs));
    QTest::mouseClick(part("commentCloseButton"), Qt::LeftButton);

    server.setFault(kAddPath, Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(part("alertView"), nullptr) << "no login could post the closed composer's text";
    EXPECT_EQ(toast(&window), kFailed);
    EXPECT_EQ(loginScreen(), nullptr);
}

TEST_F(VKNewCommentsViewControllerTest, ATapOnTheMaskClosesAndOneOnThePanelDoesNot)
{
    open();
    // Taps land on whatever lies at the point, as a finger's would.
    const auto tapAt = [this](QPoint point) {
        QWidget *target = window.childAt(point);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, point));
    };
    // The panel spans x 53 to 714 and y 252 to 711 (252 + 459). All three points fall inside it,
    // and y 730 lies below it on the mask.
    for (const QPoint inside : {QPoint(60, 260), QPoint(400, 700), QPoint(700, 300)})
        tapAt(inside);
    EXPECT_TRUE(composerShown());
    tapAt({400, 730});
    EXPECT_FALSE(composerShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
}

TEST_F(VKNewCommentsViewControllerTest, EscapeTypedInTheTextClosesAsTheCloseButtonDoes)
{
    open();
    textView()->setFocus();
    type(QStringLiteral("草稿"));
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(composerShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    // Escape closes the composer without posting, even with a draft typed.
    EXPECT_TRUE(server.requestsTo(kAddPath).empty());
}
