/*
 * Exercises the registration form that flips in over the login panel. The fixture opens the form
 * through the login screen's register button, reads each row's text field through the table and
 * tags, and submits by clicking and waiting until the form is no longer registering. The tests
 * cover the form's layout and reuse, local checks that send nothing, server refusals, and a
 * successful registration. A success is followed by a timed notice, then an automatic login, a
 * stored token and logs free of secrets. Further tests follow keyboard focus and the Escape key
 * through the screens.
 */
#include "AccountScreenFixture.h"

#include "account/LoginState.h"
#include "account/RegisterView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"

#include <QScopeGuard>

using platform::foundation::Clock;
using platform::ui::View;

namespace {

// Path on the test server that registration requests are counted against.
const QString kRegisterPath = QStringLiteral("/api/user/register");

class RegisterViewTest : public AccountScreenTest {
protected:
    // Presents the login screen and opens the form from it; returns null if no child named
    // "registerView" appears.
    RegisterView *openForm()
    {
        present();
        click("loginRegisterButton");
        return child<RegisterView>("registerView");
    }
    // Finds the grouped table by its tag, then the text field in the cell for the given row of
    // section 0.
    platform::ui::TextField *rowField(RegisterView *form, int row) const
    {
        auto *table = static_cast<platform::ui::TableView *>(View::viewWithTag(form, RegisterView::kTableTag));
        return static_cast<platform::ui::TextField *>(
            View::viewWithTag(table->cellForRowAtIndexPath({0, row}), RegisterView::kRowFieldTag));
    }
    // Sets all four rows; a list shorter than four leaves the missing rows empty, so an empty list
    // clears the form.
    void fill(RegisterView *form, const QStringList &texts)
    {
        for (int row = 0; row < 4; ++row)
            rowField(form, row)->setText(texts.value(row));
    }
    // Clicks "立即注册" and waits for the answer, if anything was sent.
    void submit(RegisterView *form)
    {
        QTest::mouseClick(form->findChild<QWidget *>("registerSubmitButton"), Qt::LeftButton);
        // If the local checks stopped the submission, the form is not registering and the wait
        // ends at once; otherwise it waits for the server's answer or fails at the hang deadline.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isRegistering(); }, testsupport::kHangDeadlineMs));
    }
};

} // namespace

TEST_F(RegisterViewTest, FlipsInPlaceOfThePanelWithItsRows)
{
    RegisterView *form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(child("loginContentView")->isVisible());
    // The form is placed in the login screen's own view, where the hidden content panel was.
    EXPECT_EQ(form->parentWidget(), login->view());
    EXPECT_EQ(form->geometry(), QRect(120, 217, 528, 610));
    EXPECT_EQ(form->findChild<QWidget *>("registerSubmitButton")->geometry(), QRect(145, 350, 240, 41));
    auto *table = static_cast<platform::ui::TableView *>(View::viewWithTag(form, RegisterView::kTableTag));
    EXPECT_EQ(table->geometry(), QRect(17, 90, 494, 260));
    EXPECT_EQ(table->tableStyle(), platform::ui::TableView::Style::Grouped);
    EXPECT_FALSE(table->bounces());
    const QStringList labels{"邮箱", "用户名", "密码", "重复密码"};
    const QStringList placeholders{"请填写真实邮箱", "注册后无法更改", "不少于6位", "再次输入密码"};
    // Rows 2 and 3 (the passwords) hide their text; rows 0 and 1 do not.
    for (int row = 0; row < 4; ++row) {
        platform::ui::TextField *field = rowField(form, row);
        EXPECT_EQ(field->placeholder(), placeholders[row]);
        EXPECT_EQ(field->isSecureTextEntry(), row >= 2);
        EXPECT_TRUE(field->text().isEmpty());
        auto *label = static_cast<QLabel *>(View::viewWithTag(field->parentWidget(), RegisterView::kRowLabelTag));
        EXPECT_EQ(label->text(), labels[row]);
        // One group inset in the table, 10 points below its top.
        EXPECT_EQ(field->parentWidget()->geometry(), QRect(10, 10 + 44 * row, 474, 44));
    }
    fill(form, {"traveller@example.com", "traveller", "secret1", "secret1"});
    testsupport::Screenshots::save(&window, "account", "register");

    // Back, and again: the same form with what was typed.
    QTest::mouseClick(form->findChild<QWidget *>("registerBackButton"), Qt::LeftButton);
    // Going back only hides the form; the same object is shown again with its rows as they were.
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(child("loginContentView")->isVisible());
    click("loginRegisterButton");
    EXPECT_EQ(child<RegisterView>("registerView"), form);
    EXPECT_EQ(rowField(form, 1)->text(), QStringLiteral("traveller"));
}

TEST_F(RegisterViewTest, ChecksShowTheirMessageAndSendNothing)
{
    RegisterView *form = openForm();
    const struct {
        QStringList texts;
        QString message;
    } cases[] = {
        {{}, QStringLiteral("缺少必填信息")},
        {{"a@b.cn", "ab", "1", "1"}, QStringLiteral("密码长度过短")},
        {{"a@b.cn", "a", "12", "12"}, QStringLiteral("用户名长度过短")},
        {{"a@b.cn", "ab", "12", ""}, QStringLiteral("缺少必填信息")},
        {{"a@b.cn", "ab", "12", "13"}, QStringLiteral("两次输入的密码不一致")},
    };
    // Each of these cases fails on the client, so it must show its message without the activity
    // indicator, and the server must receive no request.
    for (const auto &test : cases) {
        fill(form, test.texts);
        submit(form);
        EXPECT_EQ(toast(form), test.message) << test.texts.join(',').toStdString();
        EXPECT_EQ(View::viewWithTag(form, Toast::kActivityTag), nullptr);
    }
    EXPECT_TRUE(server.requestsTo(kRegisterPath).empty());

    // Two-character passwords go out; the server answers with its reason.
    fill(form, {"a@b.cn", "ab", "12", "12"});
    submit(form);
    // "12" passes the client's password length check, yet the server refuses it with its own
    // length message.
    EXPECT_EQ(toast(form), QStringLiteral("密码长度应为6~16位"));
    // kSampleName is a name the test server already holds, so the server refuses it as taken.
    fill(form, {"other@example.com", kSampleName, "secret1", "secret1"});
    submit(form);
    EXPECT_EQ(toast(form), QStringLiteral("用户名已被注册"));
    fill(form, {"not an address", "someone", "secret1", "secret1"});
    submit(form);
    EXPECT_EQ(toast(form), QStringLiteral("邮箱格式不正确"));
    // A refusal keeps the form open and stores no login.
    EXPECT_TRUE(form->isVisible()) << "the form stays";
    EXPECT_FALSE(storedLogin());
}

TEST_F(RegisterViewTest, ARegistrationLogsInWithTheNewAccount)
{
    // Records these notifications in order, so the test can see when each is posted.
    observe({"REGISTER_SUCCESS", "refreshMoreTableviewNotification"});
    RegisterView *form = openForm();
    fill(form, {"traveller@example.com", "traveller", "secret1", "secret1"});
    testsupport::LogCapture logs;
    submit(form);
    EXPECT_EQ(toast(form), QStringLiteral("注册成功"));

    const auto sent = server.requestsTo(kRegisterPath);
    ASSERT_EQ(sent.size(), 1u);
    const QList<QByteArray> order{
        "client_id=", "client_secret=", "grant_type=", "username=", "password=", "email=", "account_s="};
    // Each field name must appear in the body after the one before it, which fixes the order of
    // the form fields.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(sent[0].body.indexOf(order[i - 1]), sent[0].body.indexOf(order[i])) << order[i].constData();
    EXPECT_EQ(sent[0].form.value("email"), QStringLiteral("traveller@example.com"));
    EXPECT_EQ(sent[0].form.value("account_s"), QStringLiteral("431aa214efb99fe8920f948c96260a3a")); // of "ters"

    // With the manual clock, the success notice is posted exactly 600 ms after the answer: nothing
    // at 599, the notice at 600.
    Clock::advance(599);
    EXPECT_TRUE(events.isEmpty());
    Clock::advance(1);
    EXPECT_EQ(events, QStringList{"REGISTER_SUCCESS"});
    EXPECT_FALSE(form->isVisible());
    // The form closes and a login with the new account starts at once; the test then waits for it
    // to end.
    EXPECT_TRUE(login->signFlag()) << "the automatic login is in flight";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login->signFlag(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(toast(login->view()), QStringLiteral("登录成功"));
    // The last recorded notification comes from the completed login, after the registration
    // notice.
    EXPECT_EQ(events.last(), QStringLiteral("refreshMoreTableviewNotification"));
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(LoginState::userName(), QStringLiteral("traveller"));
    const QString token = platform::services::Keychain::get("access_token").value_or(QString());
    EXPECT_EQ(server.tokenOwner(token), QStringLiteral("traveller"));
    // No captured log line may contain the password, the access token or the sent account_s value.
    for (const QString &secret : {QStringLiteral("secret1"), token, sent[0].form.value("account_s")})
        EXPECT_EQ(logs.countContaining(secret), 0);
}

// With the animations of the screen: the login screen pops in with its name
// field taking the keys, and each turn hands them to the form turning in.
TEST_F(RegisterViewTest, EachFormTakesTheKeysAsItComesIn)
{
    // Enables animations for this test only; the scope guard turns them off again on every exit
    // path.
    platform::ui::Animation::setEnabled(true);
    const auto animationsOff = qScopeGuard([] { platform::ui::Animation::setEnabled(false); });
    // Waits until the expected screen is visible, then types each character into the window, so
    // the keys reach whichever field holds focus.
    const auto typeAndWait = [this](const char *text, const std::function<bool()> &shown) {
        ASSERT_TRUE(QTest::qWaitFor(shown, testsupport::kHangDeadlineMs));
        for (const char *key = text; *key; ++key)
            QTest::keyClick(window.windowHandle(), *key);
    };
    present();
    typeAndWait("ab", [this] { return child("loginContentView")->isVisible(); });
    EXPECT_EQ(field("loginNameField")->text(), QStringLiteral("ab"));

    click("loginRegisterButton");
    auto *form = child<RegisterView>("registerView");
    typeAndWait("cd", [form] { return form->isVisible(); });
    EXPECT_EQ(rowField(form, 0)->text(), QStringLiteral("cd"));

    QTest::mouseClick(form->findChild<QWidget *>("registerBackButton"), Qt::LeftButton);
    typeAndWait("e", [this] { return child("loginContentView")->isVisible(); });
    // The name field kept "ab" while the form was shown, and the "e" typed after going back is
    // appended to it.
    EXPECT_EQ(field("loginNameField")->text(), QStringLiteral("abe"));
}

// Escape, typed in a row's field, goes back as "返回" does; the next one
// closes the login screen as "取消" does.
TEST_F(RegisterViewTest, EscapeLeavesTheFormAndThenTheLoginScreen)
{
    RegisterView *form = openForm();
    rowField(form, 0)->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(child("loginContentView")->isVisible());
    // Flushes deferred deletions, so a login screen scheduled for deletion by the first Escape
    // would already be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(login.isNull());
    // The login view must be fully opaque again after the form leaves.
    EXPECT_EQ(View::alpha(login->view()), 1.0);

    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    // The second Escape must destroy the login screen within the hang deadline.
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, testsupport::kHangDeadlineMs));
}
