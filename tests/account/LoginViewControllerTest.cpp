/*
 * Drives the login screen end to end through the fixture. It presents the screen over the local
 * test server, types into fields found by object name, clicks, and advances the manual clock to
 * run delayed steps. The tests cover the layout, the form checks made before any request, and a
 * successful login with its notifications, delegate call, stored token and timed close. They also
 * cover failed answers that must leave an earlier login untouched, double clicks, redirects and
 * return keys. The server records each request so tests can count and inspect what was sent.
 */
#include "AccountScreenFixture.h"

#include "account/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/LinkControl.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"
#include "support/OpenedOutside.h"
#include "support/Screenshots.h"

using platform::foundation::Clock;
using platform::foundation::UserDefaults;
using platform::services::Keychain;
using testsupport::Fault;

namespace {

// The one endpoint a login posts to; tests count and inspect the requests made to it.
const QString kTokenPath = QStringLiteral("/api/access_token");

class LoginViewControllerTest : public AccountScreenTest {};

// Hears the screen; says which operations it implements.
class RecordingDelegate : public LoginViewDelegate {
public:
    // plain and download say whether each callback counts as implemented. Both callbacks append
    // their name to the shared list, which outlives the delegate because it is held by reference.
    RecordingDelegate(bool plain, bool download, QStringList &log)
        : plain_(plain)
        , download_(download)
        , log_(log)
    {
    }
    bool implementsLoginDidSuccessed() const override { return plain_; }
    void loginDidSuccessed() override { log_ << "loginDidSuccessed"; }
    bool implementsLoginDidSuccessedAndDownload() const override { return download_; }
    void loginDidSuccessedAndDownload() override { log_ << "loginDidSuccessedAndDownload"; }

private:
    bool plain_;
    bool download_;
    QStringList &log_;
};

} // namespace

TEST_F(LoginViewControllerTest, ShowsTheFormOverTheDimView)
{
    present();
    // The dim view is found by its tag anywhere in the fixture's window.
    QWidget *dim = platform::ui::View::viewWithTag(&window, LoginViewController::kDimViewTag);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->geometry(), QRect(0, 20, 768, 1004));
    EXPECT_DOUBLE_EQ(platform::ui::View::alpha(dim), 0.7);
    EXPECT_EQ(login->view()->parentWidget(), &window);
    EXPECT_EQ(login->view()->geometry(), QRect(0, 0, 768, 1004));
    EXPECT_TRUE(login->isOnScreen());

    // Frames are relative to each widget's parent, as QWidget::geometry is, and every listed
    // widget must also be visible.
    const struct {
        const char *name;
        QRect frame;
    } frames[] = {
        {"loginContentView", {92, 191, 584, 661}}, {"loginInputBox", {83, 113, 418, 88}},
        {"loginNameField", {18, 12, 376, 20}},     {"loginPasswordField", {18, 55, 376, 20}},
        {"loginButton", {172, 223, 240, 41}},      {"loginForgetLink", {432, 274, 68, 26}},
        {"loginSeparator", {83, 315, 418, 1}},     {"loginWeiboButton", {83, 401, 416, 44}},
        {"loginQQButton", {83, 445, 416, 44}},     {"loginCancelButton", {10, 6, 53, 31}},
        {"loginRegisterButton", {481, 6, 53, 31}},
    };
    for (const auto &test : frames) {
        QWidget *view = child(test.name);
        ASSERT_NE(view, nullptr) << test.name;
        EXPECT_EQ(view->geometry(), test.frame) << test.name;
        EXPECT_TRUE(view->isVisible()) << test.name;
    }
    EXPECT_EQ(child<QLabel>("accountTitleLabel")->text(), QStringLiteral("账号登录"));
    EXPECT_EQ(child<QLabel>("loginAccountLabel")->text(), QStringLiteral("栾舟网账号"));
    EXPECT_EQ(child<QLabel>("loginForgetLabel")->text(), QStringLiteral("忘记密码?"));
    EXPECT_EQ(child<QLabel>("loginPartnerLabel")->text(), QStringLiteral("使用以下合作平台账号登录"));
    EXPECT_EQ(child<platform::ui::Button>("loginButton")->title(), QStringLiteral("登录"));
    EXPECT_EQ(field("loginNameField")->placeholder(), QStringLiteral("邮箱或用户名"));
    EXPECT_FALSE(field("loginNameField")->isSecureTextEntry());
    EXPECT_EQ(field("loginNameField")->returnKeyType(), platform::ui::TextField::ReturnKeyType::Next);
    EXPECT_EQ(field("loginPasswordField")->placeholder(), QStringLiteral("密码"));
    EXPECT_TRUE(field("loginPasswordField")->isSecureTextEntry());
    EXPECT_EQ(field("loginPasswordField")->returnKeyType(), platform::ui::TextField::ReturnKeyType::Done);
    // Text is typed before the screenshot so the saved image shows filled fields.
    type(QStringLiteral("tujian"), QStringLiteral("secret"));
    testsupport::Screenshots::save(&window, "account", "login");
}

TEST_F(LoginViewControllerTest, ChecksTheFormBeforeSending)
{
    present();
    const struct {
        QString name;
        QString password;
        bool online;
        QString message;
    } cases[] = {
        {"a", "123456", true, QStringLiteral("请完整填写")},
        {"ab", "12345", true, QStringLiteral("密码长度:6~16位")},
        {"ab", QString(17, u'x'), true, QStringLiteral("密码长度:6~16位")},
        {"ab", "123", false, QStringLiteral("密码长度:6~16位")},
        {"ab", "123456", false, QStringLiteral("请检查网络连接")},
    };
    for (const auto &test : cases) {
        // The override fixes the reported network for the row. The offline row with a bad length
        // still shows the length message, because length is checked first.
        platform::net::Reachability::setOverride(test.online ? platform::net::NetworkStatus::ReachableViaWiFi
                                                             : platform::net::NetworkStatus::NotReachable);
        type(test.name, test.password);
        click("loginButton");
        Clock::advance(0);
        EXPECT_EQ(toast(login->view()), test.message) << test.name.toStdString() << " " << test.password.size();
        // A rejected form never starts a request, so signFlag stays false.
        EXPECT_FALSE(login->signFlag());
    }
    // No row of the table reached the server.
    EXPECT_TRUE(server.requestsTo(kTokenPath).empty());
}

TEST_F(LoginViewControllerTest, TheSampleAccountLogsInAndTheScreenClosesASecondLater)
{
    RecordingDelegate delegate(true, true, events);
    observe({"refreshMoreTableviewNotification", "showCommentView_after_loginSuccess_read"});
    present();
    login->setLoginDelegate(&delegate);
    // With the reader mark set, success posts the reader's comment notification after the refresh
    // one.
    login->setRead_flag(true);
    login->setDetail(true); // the reader mark alone decides
    type(kSampleName, kSamplePassword);
    // Logs are captured across the login so the checks at the end can show that no secret is
    // written.
    testsupport::LogCapture logs;
    logIn();

    EXPECT_EQ(toast(login->view()), QStringLiteral("登录成功"));
    // Both notifications come before the delegate call. Only loginDidSuccessed is heard, though
    // the delegate implements both.
    EXPECT_EQ(events, (QStringList{"refreshMoreTableviewNotification", "showCommentView_after_loginSuccess_read",
                                   "loginDidSuccessed"}));
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(LoginState::userName(), QStringLiteral("tujian"));
    const QString token = Keychain::get("access_token").value_or(QString());
    ASSERT_GE(token.size(), 2);

    const auto sent = server.requestsTo(kTokenPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    // The set of form keys is checked here; their order in the raw body is checked below.
    EXPECT_EQ(sent[0].form.keys(),
              (QStringList{"account_s", "client_id", "client_secret", "grant_type", "password", "username"}));
    const QByteArray body = sent[0].body;
    const QList<QByteArray> order{
        "client_id=", "client_secret=", "username=", "password=", "grant_type=", "account_s="};
    // Each field name must appear after the one before it, fixing the body's order as client_id,
    // client_secret, username, password, grant_type, account_s.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(body.indexOf(order[i - 1]), body.indexOf(order[i])) << order[i].constData();
    EXPECT_EQ(sent[0].form.value("account_s"), QStringLiteral("05c48fbe5f042279d1ee1b488e936bd6")); // of "tuut"

    // The open API's side knows the token by its digest.
    EXPECT_EQ(server.tokenOwner(token), QStringLiteral("tujian"));

    QPointer<QWidget> screen = login->view();
    // At 999 ms the screen is still open; the last millisecond of the second closes it.
    Clock::advance(999);
    EXPECT_FALSE(login.isNull());
    Clock::advance(1);
    // The close finishes through the event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(platform::ui::View::viewWithTag(&window, LoginViewController::kDimViewTag), nullptr);
    EXPECT_TRUE(screen.isNull() || screen->parentWidget() != &window);
    // Neither the password, the token nor the signature may appear in the captured logs.
    EXPECT_EQ(logs.countContaining("tujian123"), 0);
    EXPECT_EQ(logs.countContaining(token), 0);
    EXPECT_EQ(logs.countContaining(sent[0].form.value("account_s")), 0);
}

TEST_F(LoginViewControllerTest, AFailedAnswerStoresNothingAndKeepsTheEarlierLogin)
{
    // An earlier login is stored first, and every failure below must leave it exactly as it was.
    LoginState::logIn(QStringLiteral("earlier"), QStringLiteral("earlier-token"));
    const QString mismatch = QStringLiteral("您的账号和密码不符,请再试一次.");
    const QString failed = QStringLiteral("登录失败");
    // Any answer with an error field gives the mismatch message, even with a token beside it. A
    // short or non-plain token, an HTML page, the timed-out answer or a dropped connection gives
    // the general failure.
    const struct {
        const char *what;
        QByteArray body;
        QString contentType;
        Fault fault;
        QString message;
    } cases[] = {
        {"wrong password (real server)", {}, {}, Fault::None, mismatch},
        {"any error", R"({"error":"x","access_token":"abcdef"})", "application/json", Fault::None, mismatch},
        {"timed out", R"({"access_token":"abcdef","note":"timed out"})", "application/json", Fault::None, failed},
        {"html", "<html><body>Service unavailable</body></html>", "text/html", Fault::None, failed},
        {"short token", R"({"access_token":"a"})", "application/json", Fault::None, failed},
        {"token with a line break", R"({"access_token":"abcdef\r\nSet-Cookie: x"})", "application/json", Fault::None,
         failed},
        {"token of joined fields", R"({"access_token":"abcdef&expires_in=3600"})", "application/json", Fault::None,
         failed},
        {"dropped", {}, {}, Fault::Drop, failed},
    };
    present();
    testsupport::LogCapture logs;
    for (const auto &test : cases) {
        server.setFault(kTokenPath, test.fault);
        // A row without a body keeps the server's current answer. The first row comes before any
        // setAnswer, so it gets the server's own reply to a wrong password.
        if (!test.body.isEmpty())
            server.setAnswer(kTokenPath, 200, test.body, test.contentType);
        type(kSampleName, QStringLiteral("wrong-password"));
        logIn();
        EXPECT_EQ(toast(login->view()), test.message) << test.what;
        EXPECT_EQ(LoginState::userName(), QStringLiteral("earlier")) << test.what;
        EXPECT_EQ(Keychain::get("access_token").value_or(QString()), QStringLiteral("earlier-token")) << test.what;
        EXPECT_TRUE(LoginState::isLoggedIn()) << test.what;
        // A second after the answer the screen is still open, because only a success closes it.
        Clock::advance(1000);
        EXPECT_FALSE(login.isNull()) << test.what << ": the screen stays";
    }
    EXPECT_EQ(logs.countContaining("wrong-password"), 0);
}

TEST_F(LoginViewControllerTest, TellsTheDelegateOnlyWhatItImplements)
{
    // downloadFlag picks which callback is wanted. If the delegate does not implement that one,
    // nothing is called, and the other is never used in its place.
    const struct {
        bool downloadFlag;
        bool plain;
        bool download;
        QStringList heard;
    } cases[] = {
        {false, true, true, {"loginDidSuccessed"}},
        {true, true, true, {"loginDidSuccessedAndDownload"}},
        {true, true, false, {}},
        {false, false, true, {}},
    };
    for (const auto &test : cases) {
        events.clear();
        RecordingDelegate delegate(test.plain, test.download, events);
        present();
        login->setLoginDelegate(&delegate);
        login->setDownloadFlag(test.downloadFlag);
        type(kSampleName, kSamplePassword);
        logIn();
        EXPECT_EQ(events, test.heard) << test.downloadFlag << test.plain << test.download;
        // Each row cancels and waits for the screen to go, so the next present() starts fresh.
        login->clickCancelButton();
        ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, testsupport::kHangDeadlineMs));
    }
}

TEST_F(LoginViewControllerTest, DelayedStepsRunAfterTheScreenIsGone)
{
    auto &defaults = UserDefaults::standard();
    observe({"showCommentView"});

    // With the mark at "1", a success closes the screen after 1.0 s and posts showCommentView 0.1
    // s later, resetting the mark to "0".
    defaults.setObject("nologinwhencomment", QStringLiteral("1"));
    present();
    type(kSampleName, kSamplePassword);
    logIn();
    Clock::advance(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, testsupport::kHangDeadlineMs)) << "closed after 1.0 s";
    EXPECT_TRUE(events.isEmpty());
    Clock::advance(100);
    EXPECT_EQ(events, QStringList{"showCommentView"});
    EXPECT_EQ(defaults.stringForKey("nologinwhencomment"), QStringLiteral("0"));

    // A cancel resets the mark 2.0 s later, silently.
    Clock::advance(2000); // the reset that followed the close above
    events.clear();
    defaults.setObject("nologinwhencomment", QStringLiteral("1"));
    present()->clickCancelButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, testsupport::kHangDeadlineMs));
    // One millisecond short of 2000 the mark is unchanged; the 2000th millisecond resets it.
    Clock::advance(1999);
    EXPECT_EQ(defaults.stringForKey("nologinwhencomment"), QStringLiteral("1"));
    Clock::advance(1);
    EXPECT_EQ(defaults.stringForKey("nologinwhencomment"), QStringLiteral("0"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LoginViewControllerTest, ADoubleClickSendsOneRequestAndRegistrationWaitsForIt)
{
    present();
    type(kSampleName, kSamplePassword);
    // The stalled endpoint keeps the login in flight while further clicks arrive.
    server.setFault(kTokenPath, Fault::Stall);
    // Neither a double click nor the click after it may add a request.
    QTest::mouseDClick(child("loginButton"), Qt::LeftButton);
    click("loginButton");
    Clock::advance(0);
    EXPECT_TRUE(login->signFlag());
    // Registration is refused while signFlag is set.
    click("loginRegisterButton");
    EXPECT_EQ(child("registerView"), nullptr) << "no registration while a login is in flight";
    // The partner button is not blocked: it sets its own default to "1" and the other partner's to
    // "0".
    click("loginWeiboButton");
    EXPECT_EQ(UserDefaults::standard().stringForKey("weibologin"), QStringLiteral("1"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("qqlogin"), QStringLiteral("0"));
    // Lifting the stall lets the one pending request finish, and the count then shows no queued
    // duplicate.
    server.setFault(kTokenPath, Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login->signFlag(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(server.requestsTo(kTokenPath).size(), 1u);
}

TEST_F(LoginViewControllerTest, ARedirectToAnotherOriginIsNotFollowed)
{
    const QString elsewhere = QStringLiteral("http://localhost:%1/api/access_token").arg(server.port());
    // A 307 pointing the same path at localhost is not followed: the login fails, the server sees
    // only the original request, and nothing is stored.
    server.setRedirect(kTokenPath, 307, elsewhere);
    present();
    type(kSampleName, kSamplePassword);
    logIn();
    EXPECT_EQ(toast(login->view()), QStringLiteral("登录失败"));
    EXPECT_EQ(server.requestsTo(kTokenPath).size(), 1u);
    EXPECT_FALSE(storedLogin());
}

TEST_F(LoginViewControllerTest, ReturnKeysAndTheRecoveryLink)
{
    testsupport::OpenedOutside opened;
    present();
    auto *link = child<platform::ui::LinkControl>("loginForgetLink");
    // Press and release are sent separately so the pressed colour can be seen before the release
    // restores the link colour and opens the recovery page outside the app.
    QTest::mousePress(link, Qt::LeftButton);
    EXPECT_TRUE(link->siteLabel()->styleSheet().contains(platform::ui::LinkControl::kPressedColor.name()));
    QTest::mouseRelease(link, Qt::LeftButton);
    EXPECT_TRUE(link->siteLabel()->styleSheet().contains(platform::ui::LinkControl::kLinkColor.name()));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(server.baseUrl() + "/login/getpass.php")});

    type(kSampleName, kSamplePassword);
    field("loginNameField")->setFocus();
    // Return in the name field moves focus to the password field.
    QTest::keyClick(field("loginNameField"), Qt::Key_Return);
    EXPECT_TRUE(field("loginPasswordField")->isFirstResponder());
    QTest::keyClick(field("loginPasswordField"), Qt::Key_Return);
    EXPECT_TRUE(login->signFlag()) << "Return in the password field logs in";
    // A click on the tap area takes focus from the password field.
    click("loginTapArea");
    EXPECT_FALSE(field("loginPasswordField")->isFirstResponder());
    // The login started by Return is let run to the end before the fixture tears down.
    Clock::advance(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login->signFlag(); }, testsupport::kHangDeadlineMs));
}
