/*
 * Tests the Weibo engine: reading token answers, storing the login in the keychain until it
 * expires, refusing to post without a valid login, cancelling a superseded send, exclusive
 * engines, and the whole authorise-page flow, all against the Weibo fixture's local server.
 * Engines built from the same app key and secret share one login through the kService keychain
 * entries. A fresh engine therefore reads what another stored, and logOut on a throwaway engine
 * clears it. An EngineRecorder set as delegate records callback names with the last error and
 * result, and most waits watch its event list. A manual clock fixes "now", so expiry times come
 * out as exact numbers.
 */
#include "WeiboFixture.h"

#include "account/weibo/WBAuthorizeWebView.h"
#include "platform/foundation/Clock.h"
#include "platform/services/Keychain.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "support/EventLoopWait.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"
#include "support/WebElement.h"

#include <QLoggingCategory>
#include <QUrlQuery>

using platform::foundation::Clock;
using platform::services::Keychain;

namespace {

const QString kService = "WB_3718290546_WeiBoServiceName";
// In milliseconds; the same instant in seconds, 1700000000, is the base of the expiry
// expectations.
constexpr qint64 kStart = 1700000000000; // ms

bool waitForAuthorizePage(const QPointer<WBAuthorizeWebView> &page)
{
    return testsupport::waitFor([&page] {
        // The page is deleted when it closes, so the QPointer is checked each time. The wait also
        // requires loading to have finished on the authorize path, so no test acts on a
        // half-loaded or redirected page.
        return page && !page->webView()->isLoading() && page->webView()->currentURL().path() == "/oauth2/authorize";
    });
}

} // namespace

class WBEngineTest : public WeiboFixture {};

TEST_F(WBEngineTest, TokenAnswersAreReadByOneRule)
{
    struct TokenCase {
        const char *body;
        const char *outcome;
        int code;
        const char *codeKey;
        double expireTime;
    };
    // With the clock at 1700000000 s, expires_in 3600 gives 1700003600, and a numeric uid with no
    // expires_in gives the current second. A missing uid or an array gives code 101 with key
    // "203", text that is not JSON gives 101 with "200", and an error body gives 100 with an empty
    // key. A fresh engine finds a login only when the code is 0.
    const TokenCase cases[] = {
        {R"({"access_token": "t1", "uid": "42", "expires_in": 3600})", "didLogIn", 0, "", 1700003600},
        {R"({"access_token": "t1", "uid": 42})", "didLogIn", 0, "", 1700000000},
        {R"({"access_token": "t1"})", "didFailToLogIn", 101, "203", 0},
        {R"([{"access_token": "t1", "uid": "42"}])", "didFailToLogIn", 101, "203", 0},
        {"not json", "didFailToLogIn", 101, "200", 0},
        {R"({"error_code": 21325, "error": "invalid_grant"})", "didFailToLogIn", 100, "", 0},
    };
    for (const TokenCase &row : cases) {
        // Each row restarts the clock and clears any login the previous row stored.
        Clock::useManual(kStart);
        WBEngine(appKey(), appSecret()).logOut();
        server.setAnswer("/oauth2/access_token", 200, row.body);
        WBEngine engine(appKey(), appSecret());
        EngineRecorder recorder;
        engine.setDelegate(&recorder);
        WBAuthorize authorize(appKey(), appSecret());
        // The engine is the authorize object's delegate, so the token answer reaches the engine
        // and then the recorder.
        authorize.setDelegate(&engine);
        authorize.requestAccessTokenWithAuthorizeCode("code-1");
        ASSERT_TRUE(testsupport::waitFor([&recorder] { return !recorder.events.isEmpty(); })) << row.body;
        EXPECT_EQ(recorder.events, QStringList{row.outcome}) << row.body;
        EXPECT_EQ(recorder.error.code, row.code) << row.body;
        EXPECT_EQ(recorder.error.userInfo.value(WBError::kCodeKey).toString(), row.codeKey) << row.body;
        EXPECT_EQ(engine.expireTime(), row.expireTime) << row.body;
        EXPECT_EQ(WBEngine(appKey(), appSecret()).isLoggedIn(), row.code == 0) << row.body;
    }
    // Only the last row's request is checked; the form it carries is the same in every row.
    const auto sent = server.requestsTo("/oauth2/access_token").back().form;
    EXPECT_EQ(sent.value("grant_type"), "authorization_code");
    EXPECT_EQ(sent.value("code"), "code-1");
    EXPECT_EQ(sent.value("client_secret"), appSecret());
}

TEST_F(WBEngineTest, TheLoginLivesInTheKeychainUntilItExpires)
{
    Clock::useManual(kStart);
    server.setWeiboTokenLifetime(100);
    WBEngine engine(appKey(), appSecret());
    ASSERT_TRUE(signIn(engine));
    EXPECT_EQ(Keychain::get(kService, "WeiBoUserID"), "5800123456");
    EXPECT_TRUE(Keychain::get(kService, "WeiBoAccessToken").value_or("").startsWith("2.00"));
    // A lifetime of 100 s stores expiry 1700000100 as text with six decimals.
    EXPECT_EQ(Keychain::get(kService, "WeiBoExpireTime"), "1700000100.000000");

    // Another engine with the same key finds the login; the expiry is read in any locale.
    QLocale::setDefault(QLocale(QLocale::German));
    WBEngine later(appKey(), appSecret());
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(later.isLoggedIn());
    EXPECT_EQ(later.expireTime(), 1700000100.0);

    // 100 * 1000 ms reaches the expiry exactly and the login is still valid; one more millisecond
    // expires it. The check then removes the stored token, while the first engine keeps the copy
    // it read earlier.
    Clock::advance(100 * 1000);
    EXPECT_FALSE(later.isAuthorizeExpired()) << "expired only once the time has passed";
    Clock::advance(1);
    EXPECT_TRUE(later.isAuthorizeExpired());
    EXPECT_FALSE(later.isLoggedIn());
    EXPECT_EQ(Keychain::get(kService, "WeiBoAccessToken"), std::nullopt);
    EXPECT_TRUE(engine.isLoggedIn()) << "an engine keeps the copy it read";
}

TEST_F(WBEngineTest, TheGateSendsNothingWithoutAValidLogin)
{
    Clock::useManual(kStart);
    WBEngine engine(appKey(), appSecret());
    EngineRecorder recorder;
    engine.setDelegate(&recorder);
    engine.sendWeiBoWithText("hi", {});
    ASSERT_TRUE(signIn(engine));
    // 200000 * 1000 * 1000 ms is far past the expiry. The first send reports authorizeExpired and
    // clears the login, so the second reports notAuthorized; nothing reaches the update endpoint.
    Clock::advance(200000LL * 1000 * 1000);
    engine.sendWeiBoWithText("hi", {});
    engine.sendWeiBoWithText("hi", {});
    EXPECT_EQ(recorder.events, (QStringList{"notAuthorized", "didLogIn", "authorizeExpired", "notAuthorized"}));
    EXPECT_TRUE(server.requestsTo("/2/statuses/update.json").empty());
}

TEST_F(WBEngineTest, StatusesGoOutAndTheStandInAnswersLikeWeibo)
{
    WBEngine engine(appKey(), appSecret());
    ASSERT_TRUE(signIn(engine));
    EngineRecorder recorder;
    engine.setDelegate(&recorder);
    // Waits until the recorder holds at least count events.
    const auto next = [&recorder](int count) {
        return testsupport::waitFor([&recorder, count] { return recorder.events.size() >= count; });
    };

    engine.sendWeiBoWithText(QString(), {});
    ASSERT_TRUE(next(1));
    // Posting the same text twice makes the server refuse the second with Weibo error 20019, and a
    // picture sends the status to upload.json instead of update.json.
    engine.sendWeiBoWithText("途笺 from the panel", {});
    ASSERT_TRUE(next(2));
    engine.sendWeiBoWithText("途笺 from the panel", {});
    ASSERT_TRUE(next(3));
    EXPECT_EQ(recorder.error.weiboErrorCode(), 20019);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    engine.sendWeiBoWithText("with a picture", picture);
    ASSERT_TRUE(next(4));
    EXPECT_EQ(recorder.events,
              (QStringList{"requestDidSucceed", "requestDidSucceed", "requestDidFail", "requestDidSucceed"}));
    EXPECT_EQ(recorder.result.toMap().value("text").toString(), "with a picture");
    EXPECT_EQ(server.requestsTo("/2/statuses/update.json").front().form.value("status"), "");
    ASSERT_EQ(server.requestsTo("/2/statuses/upload.json").size(), 1u);

    // Expired at the stand-in while the program's clock stands still.
    Clock::useManual(Clock::nowMs());
    server.setWeiboTokenLifetime(0);
    WBEngine expired(appKey(), appSecret());
    expired.logOut();
    ASSERT_TRUE(signIn(expired));
    expired.setDelegate(&recorder);
    expired.sendWeiBoWithText("late", {});
    ASSERT_TRUE(next(5));
    EXPECT_EQ(recorder.error.weiboErrorCode(), 21327);
}

TEST_F(WBEngineTest, ASecondSendCancelsTheFirstSilently)
{
    WBEngine engine(appKey(), appSecret());
    ASSERT_TRUE(signIn(engine));
    EngineRecorder recorder;
    engine.setDelegate(&recorder);
    // The first send stalls. The test waits until the server has seen "second", releases it, then
    // waits for the network to go idle so a late answer to the first would have shown up; only the
    // second succeeds.
    server.setFault("/2/statuses/update.json", testsupport::Fault::Stall);
    engine.sendWeiBoWithText("first", {});
    engine.sendWeiBoWithText("second", {});
    ASSERT_TRUE(testsupport::waitFor([this] {
        const auto sent = server.requestsTo("/2/statuses/update.json");
        return !sent.empty() && sent.back().form.value("status") == "second";
    }));
    server.setFault("/2/statuses/update.json", testsupport::Fault::None);
    ASSERT_TRUE(testsupport::waitFor([&recorder] { return !recorder.events.isEmpty(); }));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(recorder.events, QStringList{"requestDidSucceed"});
    EXPECT_EQ(recorder.result.toMap().value("text").toString(), "second");
}

TEST_F(WBEngineTest, AnExclusiveEngineSignedInOnlySaysSo)
{
    WBEngine engine(appKey(), appSecret());
    ASSERT_TRUE(signIn(engine));
    EngineRecorder recorder;
    engine.setDelegate(&recorder);
    // When exclusive and already signed in, logIn only reports alreadyLoggedIn and creates no
    // authorize object; logOut reports didLogOut and clears the shared login.
    engine.setIsUserExclusive(true);
    engine.logIn();
    EXPECT_EQ(recorder.events, QStringList{"alreadyLoggedIn"});
    EXPECT_EQ(engine.authorize(), nullptr);
    engine.logOut();
    EXPECT_EQ(recorder.events, (QStringList{"alreadyLoggedIn", "didLogOut"}));
    EXPECT_FALSE(WBEngine(appKey(), appSecret()).isLoggedIn());
}

// One whole log-in through the real authorise page, then a status with a picture.
TEST_F(WBEngineTest, SignsInThroughTheAuthorisePageAndPostsAPicture)
{
    QLoggingCategory::setFilterRules("tujian.*.debug=true");
    testsupport::LogCapture logs;
    platform::ui::Window window;
    window.makeKeyAndVisible();
    auto engine = std::make_unique<WBEngine>(appKey(), appSecret());
    EngineRecorder recorder;
    engine->setDelegate(&recorder);
    engine->logIn();
    QPointer<WBAuthorizeWebView> page = engine->authorize()->webView();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parentWidget(), &window);
    EXPECT_EQ(page->panelView()->geometry(), QRect(74, 292, 620, 460));
    EXPECT_EQ(page->webView()->geometry(), QRect(0, 0, 600, 440));
    ASSERT_TRUE(waitForAuthorizePage(page));
    const QUrlQuery asked(page->webView()->currentURL());
    EXPECT_EQ(asked.queryItemValue("display"), "pad");
    // The authorise request carries display=pad and a 32-character state.
    EXPECT_EQ(asked.queryItemValue("state").size(), 32);
    ASSERT_TRUE(testsupport::waitForElement(page->webView(), "userId"));
    testsupport::Screenshots::save(&window, "account", "weibo-authorize");

    page->webView()->evaluateJavaScript("document.getElementById('userId').value = 'tujian_weibo';"
                                        "document.getElementById('passwd').value = 'weibo123';"
                                        "document.getElementById('allow').click();");
    ASSERT_TRUE(testsupport::waitFor([&recorder] { return !recorder.events.isEmpty(); }));
    EXPECT_EQ(recorder.events, QStringList{"didLogIn"});
    EXPECT_TRUE(testsupport::waitFor([&page] { return page.isNull(); })) << "the page left the window";
    // The callback address is never requested from the server, so the code is taken before that
    // page loads.
    EXPECT_TRUE(server.requestsTo("/oauth2/callback").empty()) << "the return never loads";

    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    engine->sendWeiBoWithText("途笺 to Weibo", picture);
    ASSERT_TRUE(testsupport::waitFor([&recorder] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.events.last(), "requestDidSucceed");

    const QString token = Keychain::get(kService, "WeiBoAccessToken").value_or("");
    // The code is read from the first token request the server received.
    const QString code = server.requestsTo("/oauth2/access_token").front().form.value("code");
    ASSERT_FALSE(token.isEmpty());
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(logs.countContaining(token), 0);
    EXPECT_EQ(logs.countContaining(code), 0);
    EXPECT_EQ(logs.countContaining(appSecret()), 0);
    EXPECT_GT(logs.countContaining("signed in"), 0) << "the debug lines were captured";
    QLoggingCategory::setFilterRules({});
}

// A refusal, a press outside the panel or Escape typed in the page: the page
// goes and nothing is reported.
TEST_F(WBEngineTest, ARefusalEscapeAPressOutsideOrADepartingEngineHidesThePageAndReportsNothing)
{
    platform::ui::Window window;
    window.makeKeyAndVisible();
    auto engine = std::make_unique<WBEngine>(appKey(), appSecret());
    EngineRecorder recorder;
    engine->setDelegate(&recorder);
    // Each closer removes the page with no delegate event and no token request. The press at (20,
    // 20) falls outside the panel, which starts at (74, 292).
    const struct {
        const char *by;
        std::function<void(WBAuthorizeWebView *)> close;
    } closers[] = {
        {"refusal",
         [](WBAuthorizeWebView *page) {
             page->webView()->evaluateJavaScript("document.getElementById('deny').click();");
         }},
        {"press outside",
         [](WBAuthorizeWebView *page) {
             QTest::mouseClick(page, Qt::LeftButton, {}, {20, 20});
         }},
        {"Escape",
         [&window](WBAuthorizeWebView *page) {
             page->webView()->setFocus();
             QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
         }},
    };
    QPointer<WBAuthorizeWebView> page;
    for (const auto &closer : closers) {
        engine->logIn();
        page = engine->authorize()->webView();
        ASSERT_TRUE(waitForAuthorizePage(page)) << closer.by;
        closer.close(page);
        ASSERT_TRUE(testsupport::waitFor([&page] { return page.isNull(); })) << closer.by;
    }
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(server.requestsTo("/oauth2/access_token").empty());

    engine->logIn();
    page = engine->authorize()->webView();
    ASSERT_TRUE(page);
    // Destroying the engine while its page is open posts the page's deletion; sending
    // deferred-delete events runs it, so the page pointer is null afterwards.
    engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}
