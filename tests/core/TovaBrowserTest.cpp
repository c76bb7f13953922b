/*
 * Tests the in-app browser controller at two levels. First come its pure helpers: filtering
 * addresses to web ones, logging refusals by scheme, choosing a link or a picture from a tag list,
 * turning a press into page pixels, and looking up localized strings. The fixture tests then drive
 * a presented browser against a local server shared by the suite. They use real clicks and keys, a
 * manual clock for long presses, and JavaScript evaluation to locate elements and read page state.
 * Log capture, a record of addresses opened outside, and a temporary home directory let each test
 * check side effects without leaving traces.
 */
#include "core/TovaBrowserLocalizedString.h"
#include "core/TovaBrowserViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/DeferredDeletes.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/OpenedOutside.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"
#include "support/WebElement.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::ui::ViewController;
using platform::ui::Window;
using platform::web::WebView;
using testsupport::Fault;
using testsupport::LocalGuideServer;

namespace {

// Browser pure helpers.

TEST(TovaBrowserAddress, SetURLTakesWebAddressesOnlyAndPutsHttpInFrontOfOneWithoutScheme)
{
    const std::pair<QString, QString> cases[] = {{"www.example.org/a?b=1", "http://www.example.org/a?b=1"},
                                                 {"https://example.org/", "https://example.org/"},
                                                 {"HTTPS://example.org/", "https://example.org/"},
                                                 {"http://127.0.0.1:9/x.html", "http://127.0.0.1:9/x.html"},
                                                 {"127.0.0.1:9/x.html?a=1", "http://127.0.0.1:9/x.html?a=1"},
                                                 {"", ""},
                                                 {"file:///etc/passwd", ""},
                                                 {"view-source:file:///etc/passwd", ""},
                                                 {"view-source:http://example.org/", ""},
                                                 {"javascript:alert(document.cookie)", ""},
                                                 {" javascript:alert(1)", ""},
                                                 {"data:text/html,<script>alert(1)</script>", ""},
                                                 {"about:blank", ""},
                                                 {"ftp://example.org/", ""},
                                                 {"mailto:a@example.org", ""},
                                                 {"http:no-host", ""}};
    for (const auto &[given, expected] : cases) {
        SCOPED_TRACE(given.toStdString());
        EXPECT_EQ(TovaBrowserViewController::webAddress(QUrl(given)).toString(), expected);
        // The constructor applies the same filter. Calling loadURL before the view exists, with an
        // empty or a refused address, leaves the stored address as it was.
        TovaBrowserViewController browser{QUrl(given)};
        EXPECT_EQ(browser.urlToLoad().toString(), expected);
        browser.loadURL(QUrl());                      // before the view: an empty address is ignored as well
        browser.loadURL(QUrl("javascript:alert(1)")); // and a refused one
        EXPECT_EQ(browser.urlToLoad().toString(), expected);
    }
}

// Logged by the scheme it was written with, not the one put in front of an
// address without one.
TEST(TovaBrowserAddress, ARefusalIsLoggedByItsSchemeAlone)
{
    const std::pair<QString, const char *> cases[] = {
        {"file:///home/secret-token", "file"},
        {" javascript:secret", " javascript"},
        {"java\tscript:secret", "java\\u0009script"},
        {"//secret-host/x", "no scheme"},
    };
    for (const auto &[given, scheme] : cases) {
        SCOPED_TRACE(given.toStdString());
        testsupport::LogCapture log;
        EXPECT_TRUE(TovaBrowserViewController::webAddress(QUrl(given)).isEmpty());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().front().endsWith(
            QStringLiteral("browser: refused an address of scheme \"%1\"").arg(QString::fromUtf8(scheme))))
            << log.lines().front().toStdString();
        EXPECT_FALSE(log.lines().front().contains("secret"));
    }
}

TEST(TovaBrowserAddress, ChoosesTheLinkBeforeThePicture)
{
    struct Case {
        const char *tags, *expected;
    };
    // The tag list is comma-delimited, and names match whole, so IMGX is not IMG. An A anywhere in
    // the list wins and yields the first attribute name, an IMG alone yields the second, and no
    // match or an empty list yields an empty string.
    const Case cases[] = {{",IMG,A,BODY,HTML,", "href"}, {",A,BODY,HTML,", "href"}, {",IMG,BODY,HTML,", "src"},
                          {",P,BODY,HTML,", ""},         {",ABBR,IMGX,", ""},       {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(TovaBrowserViewController::chooseAddress(c.tags, "href", "src"), c.expected) << c.tags;
}

TEST(TovaBrowserAddress, PagePixelsFromAPress)
{
    struct Case {
        QPointF press;
        QSizeF window;
        qreal frameWidth;
        QPointF scroll;
        double system;
        QPoint expected;
    };
    // The scale is the window width over the frame width. The fifth row, for example, has 1536 /
    // 768 = 2, so the press (100, 50) becomes (200, 100), and because its system value is below
    // 5.0 the scroll (10, 400) is added, giving (210, 500). Fractions are truncated, so 100.7
    // becomes 100.
    const Case cases[] = {
        {{100, 50}, {768, 980}, 768, {0, 400}, 6.1, {100, 50}},    // from 5.0 on the scroll is not added
        {{100, 50}, {1536, 1960}, 768, {0, 400}, 5.0, {200, 100}}, // scaled
        {{100.7, 50.9}, {768, 980}, 768, {0, 0}, 6.1, {100, 50}},  // cut, not rounded
        {{100, 50}, {768, 980}, 768, {0, 400}, 4.3, {100, 450}},   // before 5.0 through the scroll offset
        {{100, 50}, {1536, 1960}, 768, {10, 400}, 4.3, {210, 500}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TovaBrowserViewController::pagePoint(c.press, c.window, c.frameWidth, c.scroll, c.system),
                  c.expected);
}

TEST(TovaBrowserStrings, LanguageFolderAndFallbacks)
{
    struct Case {
        QStringList languages;
        const char *key, *expected;
    };
    // The first language alone picks the folder, so zh with a region, script or underscore form
    // finds the Chinese strings, while fr-FR ahead of zh does not. An empty list, or a key missing
    // from the folder, returns the key itself.
    const Case cases[] = {
        {{"zh-Hans-CN", "en"}, "Open", "打开"}, {{"zh_CN"}, "Copy", "拷贝"}, {{"en-US"}, "Copy", "Copy"},
        {{"fr-FR", "zh"}, "Open", "Open"},      {{}, "Close", "Close"},      {{"zh"}, "Nothing here", "Nothing here"}};
    for (const Case &c : cases)
        EXPECT_EQ(TovaBrowserStrings::lookup(":/TovaBrowser.bundle", c.languages, c.key), c.expected)
            << c.languages.join(',').toStdString() << " " << c.key;
}

// The browser on the local server's pages. One server for the suite; WebEngine
// is started once per binary anyway.
class TovaBrowserTest : public ::testing::Test {
protected:
    // The server is created once for the whole suite and deleted after its last test, so every
    // test's pages and answers share its base URL.
    static void SetUpTestSuite() { server = new LocalGuideServer; }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        // The presenter's view is put into the window before the window is shown, so browsers it
        // presents appear on screen.
        window.addSubview(&presenter);
        window.show();
    }

    static QUrl page(const QString &name) { return QUrl(server->baseUrl() + "/files/web/" + name); }

    // Shows a modal browser on the guide page, loaded and drawn: the engine
    // drops a click or key that comes before the page's first picture.
    TovaBrowserViewController *openBrowser(const QUrl &url = page("bali.html"))
    {
        auto *browser = TovaBrowserViewController::modalBrowserViewControllerWithURL(url);
        browser->setEnabledSafari(true);
        presenter.presentViewController(browser, false);
        EXPECT_TRUE(waitForPage(browser, url));
        EXPECT_TRUE(testsupport::waitForDrawnPage(browser->webView()));
        return browser;
    }
    static bool waitForPage(TovaBrowserViewController *browser, const QUrl &url)
    {
        // Matching the URL alone is not enough, because the view may still be loading that
        // address. The test also waits until loading has stopped.
        return testsupport::waitFor(
            [&] { return browser->webView()->currentURL() == url && !browser->webView()->isLoading(); });
    }
    static QVariant evaluate(TovaBrowserViewController *browser, const QString &script)
    {
        QVariant answer;
        bool done = false;
        // The answer arrives through the callback on the event loop, so the method spins with
        // waitFor until the callback has set done.
        browser->webView()->evaluateJavaScript(script, [&](const QVariant &value) {
            answer = value;
            done = true;
        });
        EXPECT_TRUE(testsupport::waitFor([&] { return done; }));
        return answer;
    }
    // The middle of the element with this id, in web-view points.
    static QPoint centreOf(TovaBrowserViewController *browser, const QString &id)
    {
        const QVariantList box =
            evaluate(browser, QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])("
                                             "document.getElementById('%1').getBoundingClientRect())")
                                  .arg(id))
                .toList();
        // A result that is not a two-entry list, for example when no element has the id, gives the
        // zero point.
        return box.size() == 2 ? QPoint(box[0].toInt(), box[1].toInt()) : QPoint();
    }
    // A long press at point; the link menu's title, or empty when none came up
    // by the time a later press on the page's link has brought one.
    static QString longPress(TovaBrowserViewController *browser, QPoint point)
    {
        QWidget *input = browser->webView()->inputWidget();
        // Mouse events go to the engine's input widget, so the point is mapped from web-view
        // coordinates into that widget's coordinates.
        const QPoint at = input->mapFrom(browser->webView(), point);
        // Under the manual clock the press is held for exactly 1000 ms, however long the test
        // really takes. The real clock is restored before the wait, so the wait for the menu uses
        // real time.
        Clock::useManual(0);
        QTest::mousePress(input, Qt::LeftButton, {}, at);
        Clock::advance(1000);
        QTest::mouseRelease(input, Qt::LeftButton, {}, at);
        Clock::useReal();
        if (!testsupport::waitFor([&] { return browser->linkMenu() != nullptr; }))
            return {};
        // The first action of the link menu is its title, which carries the chosen address.
        return browser->linkMenu()->actions().front()->text();
    }

    static LocalGuideServer *server;
    testsupport::TempHome home;
    Window window;
    // The presenter is built on the window declared just above it, so it is destroyed before the
    // window. The temporary home outlives both.
    ViewController presenter{&window};
    testsupport::OpenedOutside opened;
};

// The pointer stays null until SetUpTestSuite runs.
LocalGuideServer *TovaBrowserTest::server = nullptr;

TEST_F(TovaBrowserTest, BackAndForwardFollowTheHistory)
{
    TovaBrowserViewController *browser = openBrowser();
    // The buttons are found by their object names, spelled as they stand.
    auto *back = browser->view()->findChild<platform::ui::Button *>("browser_webback");
    auto *forward = browser->view()->findChild<platform::ui::Button *>("browser_webforwad");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // A click by the user: an entry made by a page's script alone is skipped by going back.
    QWidget *input = browser->webView()->inputWidget();
    // The click goes to the element with id "more" on the page, so the history entry it makes
    // counts as a user's navigation.
    QTest::mouseClick(input, Qt::LeftButton, {}, input->mapFrom(browser->webView(), centreOf(browser, "more")));
    ASSERT_TRUE(waitForPage(browser, page("bali-more.html")));
    EXPECT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(waitForPage(browser, page("bali.html")));
    EXPECT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    ASSERT_TRUE(waitForPage(browser, page("bali-more.html")));

    // Open outside hands over the page on screen, not the one first given.
    QTest::mouseClick(browser->view()->findChild<platform::ui::Button *>("browser_websafari"), Qt::LeftButton);
    // The address handed outside is the page now shown after the back and forward steps, not the
    // bali.html the browser was opened with.
    EXPECT_EQ(opened, QList<QUrl>{page("bali-more.html")});
}

// Typed as a person types, once the page shows, the window handing the keys
// to its focus: the page scrolls without a click on it first.
TEST_F(TovaBrowserTest, ThePageTakesTheKeysWhenTheBrowserOpens)
{
    // The window must be active before keys sent to its handle reach the page's focus.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHangDeadlineMs));
    server->setAnswer("/tall.html", 200, "<body style='margin:0'><div style='height:20000px'>top</div></body>",
                      "text/html");
    TovaBrowserViewController *browser = openBrowser(QUrl(server->baseUrl() + "/tall.html"));
    const auto scrollY = [&] { return evaluate(browser, "window.scrollY").toDouble(); };
    EXPECT_EQ(scrollY(), 0);
    QTest::keyClick(window.windowHandle(), Qt::Key_End);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollY() > 10000; }, testsupport::kHangDeadlineMs)) << "End";
    QTest::keyClick(window.windowHandle(), Qt::Key_Home);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollY() == 0; }, testsupport::kHangDeadlineMs)) << "Home";
    QTest::keyClick(window.windowHandle(), Qt::Key_PageDown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollY() > 0; }, testsupport::kHangDeadlineMs)) << "Page Down";
}

TEST_F(TovaBrowserTest, ReloadOrStopStopsAStalledPageAndReloadsAFinishedOne)
{
    TovaBrowserViewController *browser = openBrowser();
    // The Stall fault holds the request open, so the page stays loading until reloadOrStop stops
    // it. The fault is then cleared for what follows.
    server->setFault("/files/web/bali-more.html", Fault::Stall);
    browser->loadURL(page("bali-more.html"));
    ASSERT_TRUE(testsupport::waitFor([&] { return browser->webView()->isLoading(); }));
    browser->reloadOrStop();
    EXPECT_TRUE(testsupport::waitFor([&] { return !browser->webView()->isLoading(); }));
    server->setFault("/files/web/bali-more.html", Fault::None);

    server->clearRequests();
    // Once nothing is loading, reloadOrStop reloads the page on screen, bali.html. A fresh request
    // for it at the server shows the reload happened.
    browser->reloadOrStop();
    ASSERT_TRUE(testsupport::waitFor([&] { return !server->requestsTo("/files/web/bali.html").empty(); }));
}

TEST_F(TovaBrowserTest, AboutBlankIsRefused)
{
    TovaBrowserViewController *browser = openBrowser();
    // Plain about:blank is refused whatever the last argument is. With a fragment, it passes only
    // when that argument is false.
    EXPECT_FALSE(browser->shouldStartLoadWithRequest(browser->webView(), QUrl("about:blank"), true));
    EXPECT_FALSE(browser->shouldStartLoadWithRequest(browser->webView(), QUrl("about:blank#x"), true))
        << "not a web address";
    EXPECT_TRUE(browser->shouldStartLoadWithRequest(browser->webView(), QUrl("about:blank#x"), false));
    EXPECT_FALSE(browser->shouldStartLoadWithRequest(browser->webView(), QUrl("about:blank"), false));
    browser->loadURL(QUrl("about:blank"));
    // A script round-trip makes sure the refused navigation has been processed before the URL is
    // checked.
    evaluate(browser, "1"); // the refused navigation has been dealt with
    EXPECT_EQ(browser->webView()->currentURL(), page("bali.html"));
}

// Whoever hands the browser an address, and whatever the page itself does
// (links, scripts, redirects), only web addresses load in the main frame: the
// page stays, and a refusal is logged by its scheme.
TEST_F(TovaBrowserTest, NothingTakesTheBrowserOffTheWeb)
{
    server->setRedirect("/to-file", 302, "file:///etc/passwd");
    server->setAnswer("/links.html", 200,
                      "<body style='margin:0;font-size:30px'>"
                      "<a id='mail' href='mailto:a@example.org'>mail</a><br>"
                      "<a id='ftp' href='ftp://127.0.0.1/x'>ftp</a><br>"
                      "<a id='script' href='#' onclick=\"location='tujian-test:x'; return false\">script</a><br>"
                      "<a id='to-file' href='/to-file'>to file</a>"
                      "</body>",
                      "text/html");
    const QUrl links(server->baseUrl() + "/links.html");
    TovaBrowserViewController *browser = openBrowser(links);
    const auto stillOnTheLinks = [&] {
        evaluate(browser, "1"); // what was asked before has been dealt with
        // The window.ran check proves the javascript: address did not run its script in the page.
        return browser->webView()->currentURL() == links && evaluate(browser, "window.ran === undefined").toBool();
    };

    const std::pair<const char *, const char *> asked[] = {{"file:///etc/passwd", "file"},
                                                           {"view-source:file:///etc/passwd", "view-source"},
                                                           {"javascript:window.ran=1", "javascript"},
                                                           {"data:text/html,<p>data</p>", "data"}};
    for (const auto &[address, scheme] : asked) {
        SCOPED_TRACE(address);
        testsupport::LogCapture log;
        browser->loadURL(QUrl(address));
        EXPECT_TRUE(stillOnTheLinks());
        // Each refusal is logged exactly once, by its scheme.
        EXPECT_EQ(log.countContaining(QStringLiteral("refused an address of scheme \"%1\"").arg(scheme)), 1);
    }

    QWidget *input = browser->webView()->inputWidget();
    const std::pair<const char *, const char *> clicked[] = {
        {"mail", "mailto"}, {"ftp", "ftp"}, {"script", "tujian-test"}};
    for (const auto &[id, scheme] : clicked) {
        SCOPED_TRACE(id);
        testsupport::LogCapture log;
        QTest::mouseClick(input, Qt::LeftButton, {}, input->mapFrom(browser->webView(), centreOf(browser, id)));
        const QString refusal = QStringLiteral("refused an address of scheme \"%1\"").arg(scheme);
        // A click is handled asynchronously, so the test waits for the refusal in the log before
        // checking the page.
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.countContaining(refusal) == 1; }, testsupport::kHangDeadlineMs));
        EXPECT_TRUE(stillOnTheLinks());
    }

    // The engine refuses a redirect off the web itself; the file never shows.
    QTest::mouseClick(input, Qt::LeftButton, {}, input->mapFrom(browser->webView(), centreOf(browser, "to-file")));
    // The redirect is only judged after the server has seen the request and loading has stopped.
    // The page text is then read to check that the target file's contents never appeared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->requestsTo("/to-file").empty(); }, testsupport::kHangDeadlineMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->webView()->isLoading(); }, testsupport::kHangDeadlineMs));
    QString shown;
    browser->webView()->pageText([&](const QString &text) { shown = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_FALSE(shown.contains("root:"));
    EXPECT_NE(browser->webView()->currentURL().scheme(), "file");
}

TEST_F(TovaBrowserTest, LongPressOffersTheLinkOrThePicture)
{
    TovaBrowserViewController *browser = openBrowser();
    const QString more = page("bali-more.html").toString();
    // A picture alone offers its own address, while a picture inside a link offers the link.
    EXPECT_EQ(longPress(browser, centreOf(browser, "picture")), page("bali.jpg").toString());
    browser->linkMenu()->close();
    EXPECT_EQ(longPress(browser, centreOf(browser, "picture-link")), more);
    browser->linkMenu()->close();
    // The closed menus are deleted here, so linkMenu() can only return a menu made by a later
    // press.
    testsupport::runDeferredDeletes();

    // Plain text brings no menu: the next press's menu is the first to come.
    QWidget *input = browser->webView()->inputWidget();
    // A right click brings the same menu as a long press. Plain text brings none, so the menu that
    // appears must come from the link.
    QTest::mouseClick(input, Qt::RightButton, {}, input->mapFrom(browser->webView(), centreOf(browser, "text")));
    QTest::mouseClick(input, Qt::RightButton, {}, input->mapFrom(browser->webView(), centreOf(browser, "more")));
    ASSERT_TRUE(testsupport::waitFor([&] { return browser->linkMenu() != nullptr; }));
    EXPECT_EQ(browser->linkMenu()->actions().front()->text(), more);

    // The page on screen with its menu, for people to look at.
    QImage shot = window.grab().toImage();
    testsupport::Screenshots::save(shot, "reader", "browser");
    // The menu is its own top-level widget and is not in the window's grab. It is painted onto the
    // shot at its on-screen position.
    QPainter(&shot).drawPixmap(window.mapFromGlobal(browser->linkMenu()->pos()), browser->linkMenu()->grab());
    testsupport::Screenshots::save(shot, "reader", "browser-link-menu");
}

TEST_F(TovaBrowserTest, CopyTakesThePressedAddressAndOpenLoadsIt)
{
    TovaBrowserViewController *browser = openBrowser();
    const QString more = page("bali-more.html").toString();
    ASSERT_EQ(longPress(browser, centreOf(browser, "more")), more);
    const QList<QAction *> entries = browser->linkMenu()->actions();
    // Entries 2 and 3, Open and Copy, are triggered by index below.
    ASSERT_EQ(entries.size(), 4); // title, separator, Open, Copy
    // A load started while the menu is up does not change what Copy copies.
    browser->loadURL(page("bali.html?again"));
    entries[3]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), more);
    ASSERT_TRUE(waitForPage(browser, page("bali.html?again")));

    ASSERT_EQ(longPress(browser, centreOf(browser, "more")), more);
    browser->linkMenu()->actions()[2]->trigger();
    EXPECT_TRUE(waitForPage(browser, QUrl(more)));
}

// An address without a break keeps the menu within the window: its title
// shows the start and the end, and Copy still takes the whole address.
TEST_F(TovaBrowserTest, ALongAddressKeepsTheLinkMenuOnScreen)
{
    // The expected clipboard text is the full href that the page's script builds.
    const QString address = server->baseUrl() + QStringLiteral("/") + QString(10000, u'a') + QStringLiteral("z.html");
    server->setAnswer("/long.html", 200,
                      "<body style='margin:0'><a id='long' style='font-size:40px'>long</a><script>"
                      "document.getElementById('long').href = location.origin + '/' + 'a'.repeat(10000) + 'z.html';"
                      "</script></body>",
                      "text/html");
    TovaBrowserViewController *browser = openBrowser(QUrl(server->baseUrl() + "/long.html"));
    const QString title = longPress(browser, centreOf(browser, "long"));
    EXPECT_TRUE(title.startsWith(server->baseUrl())) << title.left(80).toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral("az.html")));
    // U+2026 is the ellipsis. It marks where the middle of the long address was left out of the
    // title.
    EXPECT_TRUE(title.contains(QChar(0x2026)));
    EXPECT_LE(browser->linkMenu()->sizeHint().width(), window.width());
    // Copy still puts the whole address, not the shortened title, on the clipboard.
    browser->linkMenu()->actions()[3]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
}

TEST_F(TovaBrowserTest, APageCannotRedefineTheLongPressHelpers)
{
    server->setAnswer("/hostile.html", 200,
                      "<body style='margin:0'><a id='real' href='real.html' style='font-size:40px'>real</a><script>"
                      "function MyAppGetLinkHREFAtPoint() { return 'http://elsewhere.invalid/'; }"
                      "function MyAppGetHTMLElementsAtPoint() { return ',A,'; }</script></body>",
                      "text/html");
    TovaBrowserViewController *browser = openBrowser(QUrl(server->baseUrl() + "/hostile.html"));
    // The page defines functions with the same names as the long-press helpers. The menu still
    // shows the real link's href, resolved against the server.
    EXPECT_EQ(longPress(browser, centreOf(browser, "real")), server->baseUrl() + "/real.html");
}

TEST_F(TovaBrowserTest, ClosingEitherPresentation)
{
    TovaBrowserViewController *modal = openBrowser();
    QTest::mouseClick(modal->view()->findChild<platform::ui::Button *>("browser_webclose"), Qt::LeftButton);
    EXPECT_EQ(presenter.presentedViewController(), nullptr);

    // The second presentation pushes the browser inside a navigation controller whose view sits in
    // a dimming widget. Dismissing it removes all three once the deferred deletes have run.
    QPointer<QWidget> dim = new QWidget(&window);
    dim->setGeometry(window.rect());
    auto *overlay = new TovaBrowserViewController(page("bali.html"));
    QPointer<platform::ui::NavigationController> navigation = new platform::ui::NavigationController(overlay);
    navigation->view()->setParent(dim);
    dim->show();
    overlay->setModal(true);
    overlay->setPushFlag(true);
    overlay->setBackView(dim);
    QPointer<TovaBrowserViewController> browser = overlay;
    browser->dismiss();
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(dim.isNull());
    EXPECT_TRUE(navigation.isNull());
    EXPECT_TRUE(browser.isNull());
}

TEST_F(TovaBrowserTest, EscapeTypedInThePageClosesTheModalBrowserAsItsCloseButton)
{
    TovaBrowserViewController *browser = openBrowser();
    // Focus goes to the web view itself, and the Escape key is sent through the window, as a
    // person would press it.
    browser->view()->findChild<WebView *>()->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(presenter.presentedViewController(), nullptr);
}

} // namespace
