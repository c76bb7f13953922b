/*
 * Tests the third-party web login screen that opens over the login panel when the QQ or Weibo
 * button is tapped, driving it against the fixture's local server. The fixture helper clicks a
 * button and takes the newest ThirdLoginViewController under the login controller, and each test
 * works on that controller. The tests check the layout and the login address's query, which
 * addresses the web view may load, and which page results from which origin and path store a
 * login. They also check that the client secret survives query encoding and that a finished page
 * logs the analytics event of the partner recorded in user defaults.
 */
#include "AccountScreenFixture.h"

#include "account/ThirdLoginViewController.h"
#include "platform/services/Settings.h"
#include "platform/web/WebView.h"
#include "support/EventLoopWait.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"
#include "support/WebElement.h"

#include "platform/foundation/Folders.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using platform::foundation::Clock;
using platform::foundation::UserDefaults;
using platform::services::Keychain;

namespace {

// A well-formed success answer: status 1, a nonempty token and a user name. The table reuses it so
// that only the page address differs between those rows.
const QByteArray kGoodResult =
    R"({"status": 1, "data": {"access_token": "tok-3e1f", "userinfo": {"username": "weibo_user"}}})";

class ThirdLoginViewControllerTest : public AccountScreenTest {
protected:
    // Each tap makes a new controller while earlier ones can still be children of login, so the
    // last child found is the one just opened. Returns null when the click made none, and callers
    // guard that with ASSERT_NE.
    ThirdLoginViewController *openWebLogin(const char *button)
    {
        click(button);
        const auto all = login->findChildren<ThirdLoginViewController *>();
        return all.isEmpty() ? nullptr : all.last();
    }
    // An address of the login site, or of somewhere like it.
    QString sitePage(const QString &origin, const QString &path = QStringLiteral("/login/login.php")) const
    {
        // Every address carries the same action=weibo query, so cases differ only in origin and
        // path.
        return origin + path + QStringLiteral("?action=weibo");
    }
};

} // namespace

// The web login's root view takes the place of the login content inside the same parent, and
// cancel or Escape restores the content.
TEST_F(ThirdLoginViewControllerTest, FlipsInPlaceOfThePanelAndBack)
{
    present();
    ThirdLoginViewController *web = openWebLogin("loginQQButton");
    ASSERT_NE(web, nullptr);
    QWidget *root = web->view();
    EXPECT_EQ(root->parentWidget(), login->view());
    EXPECT_TRUE(root->isVisible());
    EXPECT_FALSE(child("loginContentView")->isVisible());
    EXPECT_EQ(root->geometry(), QRect(0, 0, 768, 1004));
    EXPECT_EQ(root->findChild<QWidget *>("thirdLoginContainer")->geometry(), QRect(120, 217, 528, 610));
    // The web view sits 44 below the container's top, so its height is 610 - 44 = 566, leaving the
    // strip that holds the title and cancel button.
    EXPECT_EQ(web->webView()->geometry(), QRect(0, 44, 528, 566));
    EXPECT_EQ(root->findChild<QLabel *>("accountTitleLabel")->text(), QStringLiteral("QQ登录"));
    EXPECT_EQ(root->findChild<QWidget *>("thirdLoginCancelButton")->geometry(), QRect(10, 6, 53, 31));

    // The address is the server's /login/login.php with the partner as action, ismobile=1, and the
    // client id and secret read from Settings.
    const QUrl url = web->loginURL();
    EXPECT_EQ(url.adjusted(QUrl::RemoveQuery), QUrl(server.baseUrl() + "/login/login.php"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("action"), QStringLiteral("qq"));
    EXPECT_EQ(query.queryItemValue("ismobile"), QStringLiteral("1"));
    EXPECT_EQ(query.queryItemValue("client"), platform::services::Settings::value("CLIENT_ID"));
    EXPECT_EQ(query.queryItemValue("client_secret"), platform::services::Settings::value("CLIENT_SECRET"));
    // Choosing QQ records qqlogin "1" and weibologin "0"; the analytics test further down depends
    // on these flags.
    EXPECT_EQ(UserDefaults::standard().stringForKey("qqlogin"), QStringLiteral("1"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("weibologin"), QStringLiteral("0"));

    // Pages in the file and javascript schemes are refused whatever the last argument is, while an
    // https page is allowed.
    EXPECT_FALSE(web->shouldStartLoadWithRequest(web->webView(), QUrl("file:///etc/passwd"), true));
    EXPECT_FALSE(web->shouldStartLoadWithRequest(web->webView(), QUrl("javascript:alert(1)"), false));
    EXPECT_TRUE(web->shouldStartLoadWithRequest(web->webView(), QUrl("https://example.com/"), true));

    QTest::mouseClick(root->findChild<QWidget *>("thirdLoginCancelButton"), Qt::LeftButton);
    EXPECT_FALSE(root->isVisible());
    EXPECT_TRUE(child("loginContentView")->isVisible());
    ThirdLoginViewController *again = openWebLogin("loginWeiboButton");
    EXPECT_NE(again, web) << "each tap starts a fresh web login";
    EXPECT_EQ(again->view()->findChild<QLabel *>("accountTitleLabel")->text(), QStringLiteral("微博登录"));
    // Waits until the local page shows its signin element and has painted, so the screenshot is
    // not blank.
    ASSERT_TRUE(testsupport::waitForElement(again->webView(), "signin"));
    ASSERT_TRUE(testsupport::waitForDrawnPage(again->webView()));
    testsupport::Screenshots::save(login->view(), "account", "web-login-weibo");

    // Escape typed in the page goes back as "取消" does.
    again->webView()->setFocus();
    // The key goes to the window handle rather than to a widget, so it reaches whatever has focus,
    // here the web view, as a real key press would.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(again->view()->isVisible());
    EXPECT_TRUE(child("loginContentView")->isVisible());
}

// readPage is fed an address and text directly, with no network. A result stores a login only when
// the scheme, host and port match the server's base address exactly and the path, once dot
// segments and escapes are resolved, stays under /login/. With a matching origin, a status other
// than 1 or a missing, empty or line-broken or "&"-joined token is a Failure, which shows a toast.
// Anything else is Nothing, and the web view stays shown.
TEST_F(ThirdLoginViewControllerTest, OnlyAResultFromTheLoginSiteWithATokenLogsIn)
{
    const QString site = server.baseUrl();
    // Same host, one port above the server's, so only the port differs from the site.
    const QString otherPort = QStringLiteral("http://127.0.0.1:%1").arg(server.port() + 1);
    enum class Outcome { Nothing, Failure, Stored };
    struct Case {
        const char *what;
        QString page;
        QByteArray text;
        Outcome outcome;
    };
    const Case cases[] = {
        {"good result", sitePage(site), kGoodResult, Outcome::Stored},
        {"status as text", sitePage(site),
         R"({"status": "1", "data": {"access_token": "tok-3e1f", "userinfo": {"username": "weibo_user"}}})",
         Outcome::Stored},
        {"foreign host", sitePage(QStringLiteral("http://localhost:%1").arg(server.port())), kGoodResult,
         Outcome::Nothing},
        {"other port", sitePage(otherPort), kGoodResult, Outcome::Nothing},
        {"other scheme", sitePage(QStringLiteral("https://127.0.0.1:%1").arg(server.port())), kGoodResult,
         Outcome::Nothing},
        {"outside the site's path", sitePage(site, QStringLiteral("/files/login.php")), kGoodResult, Outcome::Nothing},
        {"deeper on the site", sitePage(site, QStringLiteral("/login/partner/done.php")), kGoodResult, Outcome::Stored},
        {"dot segments out of the prefix", sitePage(site, QStringLiteral("/login/../files/x.php")), kGoodResult,
         Outcome::Nothing},
        {"encoded slash", sitePage(site, QStringLiteral("/login/..%2Ffiles%2Fx.php")), kGoodResult, Outcome::Nothing},
        {"encoded dots", sitePage(site, QStringLiteral("/login/%2E%2E/files/x.php")), kGoodResult, Outcome::Nothing},
        {"encoded backslash", sitePage(site, QStringLiteral("/login/..%5Cfiles/x.php")), kGoodResult, Outcome::Nothing},
        {"a number, not an object", sitePage(site), "1", Outcome::Nothing},
        {"an ordinary page", sitePage(site), "用微博账号登录栾舟网\n帐号\n密码", Outcome::Nothing},
        {"status 1 without token", sitePage(site), R"({"status": 1, "data": {"userinfo": {"username": "u"}}})",
         Outcome::Failure},
        {"status 1 with an empty token", sitePage(site), R"({"status": 1, "data": {"access_token": ""}})",
         Outcome::Failure},
        {"status 0", sitePage(site), R"({"status": 0, "info": "客户端未授权"})", Outcome::Failure},
        {"a token with a line break", sitePage(site), R"({"status": 1, "data": {"access_token": "tok\nuid=7"}})",
         Outcome::Failure},
        {"a token of joined fields", sitePage(site), R"({"status": 1, "data": {"access_token": "tok&uid=7"}})",
         Outcome::Failure},
    };
    present();
    observe({"THIRD_LOGIN_SUCCESS"});
    for (const Case &test : cases) {
        // The cases share one presented login screen, and storedLogin reads the keychain token and
        // vesklogin, so both are cleared along with the recorded events before each case.
        Keychain::remove("access_token");
        UserDefaults::standard().setObject("vesklogin", false);
        events.clear();
        ThirdLoginViewController *web = openWebLogin("loginWeiboButton");
        ASSERT_NE(web, nullptr);
        web->readPage(QUrl(test.page), QString::fromUtf8(test.text));
        // Lets anything the code queued on the clock for now run before the checks.
        Clock::advance(0);
        const bool stored = test.outcome == Outcome::Stored;
        EXPECT_EQ(storedLogin(), stored) << test.what;
        EXPECT_EQ(events, stored ? QStringList{"THIRD_LOGIN_SUCCESS"} : QStringList{}) << test.what;
        // The web view hides whenever the page was taken as a result, whether it was stored or
        // failed; for Nothing it stays visible.
        EXPECT_EQ(web->webView()->isHidden(), test.outcome != Outcome::Nothing) << test.what;
        EXPECT_EQ(toast(web->view()), test.outcome == Outcome::Failure ? QStringLiteral("登录失败") : QString())
            << test.what;
        if (stored) {
            EXPECT_EQ(Keychain::get("access_token").value_or(QString()), QStringLiteral("tok-3e1f")) << test.what;
            EXPECT_EQ(UserDefaults::standard().stringForKey("username"), QStringLiteral("weibo_user")) << test.what;
            EXPECT_EQ(toast(login->view()), QStringLiteral("登录成功")) << test.what;
        }
    }
}

// A real sign-in through the site's form. tokenOwner proves the stored token is one the server
// issued to qq_user, and the log capture must hold neither the token, the password nor the client
// secret.
TEST_F(ThirdLoginViewControllerTest, APartnerSignInOnTheLoginSiteLogsInWithATokenTheServerIssued)
{
    testsupport::LogCapture log;
    present();
    observe({"THIRD_LOGIN_SUCCESS"});
    ThirdLoginViewController *web = openWebLogin("loginQQButton");
    platform::web::WebView *page = web->webView();
    ASSERT_TRUE(testsupport::waitForElement(page, "signin"));
    ASSERT_TRUE(testsupport::waitForDrawnPage(page));
    testsupport::Screenshots::save(login->view(), "account", "web-login-qq");
    page->evaluateJavaScript("document.getElementById('username').value = 'qq_user';"
                             "document.getElementById('password').value = '123456';"
                             "document.getElementById('signinButton').click();");
    // The token arrives only after the form's navigation completes, so the test waits on the
    // keychain rather than checking at once.
    ASSERT_TRUE(testsupport::waitFor([] { return Keychain::get("access_token").has_value(); }));
    Clock::advance(0);

    const QString token = Keychain::get("access_token").value_or(QString());
    EXPECT_EQ(server.tokenOwner(token), QStringLiteral("qq_user"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey("vesklogin"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("username"), QStringLiteral("qq_user"));
    EXPECT_EQ(events, QStringList{"THIRD_LOGIN_SUCCESS"});
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(toast(login->view()), QStringLiteral("登录成功"));
    EXPECT_EQ(log.countContaining(token), 0);
    EXPECT_EQ(log.countContaining("123456"), 0);
    EXPECT_EQ(log.countContaining(platform::services::Settings::value("CLIENT_SECRET")), 0);
}

// Builds each secret into the address and reads it back the way a form-decoding server would. For
// "a+b" sent unescaped, the site would read "a b", so the check passes only if "+" goes out as
// %2B. The "&", "=", "#" and "%" secrets check that they neither split into extra items nor start
// a fragment.
TEST_F(ThirdLoginViewControllerTest, TheAddressCarriesTheClientSecretAsTheSiteReadsIt)
{
    // As the site reads a query: "+" is a space, then percent escapes.
    const auto readBySite = [](const QUrl &url, const QString &key) {
        QString query = url.query(QUrl::FullyEncoded);
        query.replace(u'+', QStringLiteral("%20"));
        return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
    };
    for (const char *secret : {"a+b", "a b", "x&client=y", "k=v#frag", "100%", "秘密+"}) {
        SCOPED_TRACE(secret);
        testsupport::ScopedSetting setting("CLIENT_SECRET", secret);
        present();
        ThirdLoginViewController *web = openWebLogin("loginWeiboButton");
        ASSERT_NE(web, nullptr);
        const QUrl url = web->loginURL();
        EXPECT_EQ(readBySite(url, "client_secret"), QString::fromUtf8(secret));
        EXPECT_EQ(readBySite(url, "client"), platform::services::Settings::value("CLIENT_ID"));
        EXPECT_EQ(readBySite(url, "action"), QStringLiteral("weibo"));
        EXPECT_EQ(url.fragment(), QString());
        // The controller is deleted so that the next present() builds a new one under the next
        // secret.
        delete login.data();
    }
}

TEST_F(ThirdLoginViewControllerTest, EveryFinishedPageLogsThePartnersEventBeforeItsTextIsRead)
{
    // Counts lines of the analytics file whose name field equals the given name. A missing file
    // counts 0, and a line that does not parse yields an empty object that never matches.
    const auto events = [](const char *name) {
        QFile file(platform::foundation::Folders::caches() + "/analytics.jsonl");
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        int count = 0;
        for (const QByteArray &line : file.readAll().split('\n'))
            count += QJsonDocument::fromJson(line).object().value("name").toString() == QLatin1String(name);
        return count;
    };
    present();
    ThirdLoginViewController *web = openWebLogin("loginWeiboButton");
    // The page's element can be there before its load has finished.
    ASSERT_TRUE(testsupport::waitFor([&] { return events("loginweibosuccess") == 1; }))
        << "the first page counts, though nobody has logged in";

    // Calling the finish handler directly adds an event with no page text involved, so the event
    // is tied to the finish and not to the text.
    web->webViewDidFinishLoad(web->webView());
    EXPECT_EQ(events("loginweibosuccess"), 2) << "logged when the page finishes, not when its text arrives";
    UserDefaults::standard().setObject("weibologin", QStringLiteral("0"));
    web->webViewDidFinishLoad(web->webView());
    // With weibologin now "0" and no partner flag set to "1", a finished page logs neither
    // partner's event, so the total stays 2.
    EXPECT_EQ(events("loginweibosuccess") + events("loginqqsuccess"), 2) << "no partner chosen, no event";
}
