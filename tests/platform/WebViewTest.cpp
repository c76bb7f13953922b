/*
 * Drives a shown 400 by 300 WebView against a local guide server and checks what its delegate, a
 * WebLoadRecorder, hears: which URLs each frame asks about, load finishes and failures, and the
 * view's URL and back/forward history afterwards. The server is made once in SetUpTestSuite with
 * two canned pages, and each test gets a fresh view and recorder from the fixture. evaluate turns
 * the callback form of evaluateJavaScript into a blocking call by spinning the event loop until
 * the callback has run. Other tests cover script worlds, long-press recognition, grabbing pixels,
 * the window's native surface and trusting a server's own TLS certificate.
 */
#include "platform/web/WebView.h"
#include "platform/foundation/Clock.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/WebLoadRecorder.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::web::WebView;
using testsupport::WebLoadRecorder;

namespace {

// The page holds the "go" link whose text the TLS test expects first, the variable the
// script-world test looks for, and two iframes: the data: one must be asked about, the about:blank
// one is not.
const QString kPage = QStringLiteral("<html><body style='margin:0'><a id='go' href='second.html'>go</a>"
                                     "<iframe src='data:text/html,frame'></iframe><iframe src='about:blank'></iframe>"
                                     "<script>var mine = 'page';</script></body></html>");

class WebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Made once for the whole suite and deleted in TearDownTestSuite, so answers set by one
        // test stay in place for the tests after it.
        server = new testsupport::LocalGuideServer;
        server->setAnswer("/first.html", 200, kPage.toUtf8(), "text/html");
        server->setAnswer("/second.html", 200, "<p>second</p>", "text/html");
    }
    static void TearDownTestSuite() { delete server; }
    static QUrl address(const char *path) { return QUrl(server->baseUrl() + path); }

    void SetUp() override
    {
        view.resize(400, 300);
        // The delegate is set before show and before any load, so the recorder hears the very
        // first ask.
        view.setDelegate(&recorder);
        view.show();
    }

    // Returns the script's value, or a null QVariant when the script throws; an expectation fails
    // if the callback never comes within waitFor's limit.
    QVariant evaluate(const QString &script, WebView::World world = WebView::World::Page)
    {
        QVariant answer;
        bool done = false;
        view.evaluateJavaScript(
            script,
            [&](const QVariant &value) {
                answer = value;
                done = true;
            },
            world);
        EXPECT_TRUE(testsupport::waitFor([&] { return done; }));
        return answer;
    }

    static testsupport::LocalGuideServer *server;
    WebLoadRecorder recorder;
    WebView view;
};

testsupport::LocalGuideServer *WebViewTest::server = nullptr;

TEST_F(WebViewTest, EveryFrameIsAskedAndHistoryFollowsLoads)
{
    view.loadRequest(address("/first.html"));
    // waitForFinish counts finishes across the whole test, which is why the later waits pass 2 and
    // then 3.
    ASSERT_TRUE(recorder.waitForFinish());
    EXPECT_FALSE(view.isLoading());
    EXPECT_EQ(view.currentURL(), address("/first.html"));
    EXPECT_EQ(recorder.started, 1);
    ASSERT_FALSE(recorder.asked.empty());
    // The first ask, for the page itself, carries true; the data: iframe's ask, found below,
    // carries false.
    EXPECT_TRUE(recorder.asked.front().second);
    // The engine makes an about:blank frame without a navigation to ask about.
    const auto frame = std::find_if(recorder.asked.begin(), recorder.asked.end(),
                                    [](const auto &ask) { return ask.first.toString() == "data:text/html,frame"; });
    ASSERT_NE(frame, recorder.asked.end());
    EXPECT_FALSE(frame->second);
    // Only one history entry so far, so there is nothing to go back to.
    EXPECT_FALSE(view.canGoBack());

    // A page's own script navigation would make an entry that going back skips.
    view.loadRequest(address("/second.html"));
    ASSERT_TRUE(recorder.waitForFinish(2));
    EXPECT_EQ(view.currentURL(), address("/second.html"));
    EXPECT_TRUE(view.canGoBack());
    view.goBack();
    ASSERT_TRUE(recorder.waitForFinish(3));
    EXPECT_TRUE(view.canGoForward());
}

TEST_F(WebViewTest, ARefusedLoadLeavesThePage)
{
    // The recorder answers no for this URL, matched by its string form.
    recorder.refused << address("/second.html").toString();
    view.loadHTMLString(kPage);
    ASSERT_TRUE(recorder.waitForFinish());
    const QUrl first = view.currentURL();
    view.loadRequest(address("/second.html"));
    // Waits until the second page has been asked about, which happens before anything shows
    // whether the view stayed on the first page.
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.asked.back().first == address("/second.html"); }));
    // A script answers only after the refused navigation has been dealt with.
    evaluate("1");
    EXPECT_EQ(view.currentURL(), first);
}

TEST_F(WebViewTest, IsolatedScriptsShareTheDocumentNotThePageDefinitions)
{
    view.loadHTMLString(kPage);
    ASSERT_TRUE(recorder.waitForFinish());
    // "mine" is defined by the page's own script, so only the Page world sees it, while the
    // isolated world still reads the shared DOM's link text.
    EXPECT_EQ(evaluate("typeof mine"), "string");
    EXPECT_EQ(evaluate("typeof mine", WebView::World::Isolated), "undefined");
    EXPECT_EQ(evaluate("document.getElementById('go').textContent", WebView::World::Isolated), "go");
    // A script that throws still calls back, with a null value.
    EXPECT_TRUE(evaluate("throw new Error('x')").isNull());
}

TEST_F(WebViewTest, LongPressIsAHeldLeftButtonOrARightClick)
{
    view.loadHTMLString(kPage);
    ASSERT_TRUE(recorder.waitForFinish());
    ASSERT_NE(view.inputWidget(), nullptr);
    QSignalSpy pressed(&view, &WebView::longPressed);
    // From here time moves only through Clock::advance, so the held durations below are exact.
    Clock::useManual(0);

    struct Case {
        const char *what;
        QPoint moveBy;
        int heldMs;
        bool recognised;
    };
    // A hold of 1000 ms is recognised and 999 is not; a move of (12, 16) is 20 points from the
    // press and still counts, while (15, 16) is about 21.9 points and does not.
    const Case cases[] = {{"held 1.0 s", {0, 0}, 1000, true},
                          {"released early", {0, 0}, 999, false},
                          {"moved 20 points", {12, 16}, 1000, true},
                          {"moved further", {15, 16}, 1000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pressed.clear();
        const QPoint at(100, 120);
        QTest::mousePress(view.inputWidget(), Qt::LeftButton, {}, at);
        QTest::mouseMove(view.inputWidget(), at + c.moveBy);
        Clock::advance(c.heldMs);
        QTest::mouseRelease(view.inputWidget(), Qt::LeftButton, {}, at + c.moveBy);
        // The extra second after the release shows that no late recognition fires once the button
        // is up.
        Clock::advance(1000);
        ASSERT_EQ(pressed.size(), c.recognised ? 1 : 0);
        if (c.recognised)
            EXPECT_EQ(pressed.front().front().toPoint(), view.inputWidget()->mapTo(&view, at));
    }

    pressed.clear();
    // A right click is reported at once, with no hold needed.
    QTest::mouseClick(view.inputWidget(), Qt::RightButton, {}, QPoint(30, 40));
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed.front().front().toPoint(), view.inputWidget()->mapTo(&view, QPoint(30, 40)));
}

TEST_F(WebViewTest, GrabShowsThePage)
{
    view.loadHTMLString("<body style='margin:0;background:#00ff00'></body>");
    ASSERT_TRUE(recorder.waitForFinish());
    // (200, 150) is the middle of the 400 by 300 view; waitFor retries because the first grab may
    // come before the page has painted.
    EXPECT_TRUE(testsupport::waitFor([&] { return view.grab().toImage().pixelColor(200, 150) == QColor(0, 255, 0); }));
}

// The page's widget paints into the window as the others do: showing it
// neither remakes the window's native surface (black until it has drawn
// again) nor changes its kind. Offscreen, Qt Quick draws in software whatever
// is chosen and no window is ever remade, so the check needs a display:
// ctest runs it under Xvfb (platform-xvfb).
TEST_F(WebViewTest, APageInAShownWindowKeepsTheWindowsNativeSurface)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a windowing system that composes through the GPU";
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kHangDeadlineMs));
    // QPointer turns null if the window handle is destroyed, so the comparison after the load
    // catches a remade handle.
    const QPointer<QWindow> handle = window.windowHandle();
    const WId id = window.winId();
    const QSurface::SurfaceType surface = handle->surfaceType();

    // Parented to window, so it is deleted with it.
    auto *page = new WebView(&window);
    page->setGeometry(window.rect());
    page->setDelegate(&recorder);
    page->show();
    page->loadHTMLString("<body style='margin:0;background:#00ff00'></body>");
    ASSERT_TRUE(recorder.waitForFinish());
    EXPECT_TRUE(
        testsupport::waitFor([&] { return window.grab().toImage().pixelColor(200, 150) == QColor(0, 255, 0); }));
    ASSERT_EQ(window.windowHandle(), handle.data());
    EXPECT_EQ(window.winId(), id);
    EXPECT_EQ(handle->surfaceType(), surface);
}

} // namespace

TEST_F(WebViewTest, AServerOfItsOwnIsTrustedByItsCertificateAndRedirectsAreAsked)
{
    const QString tls = server->tlsBaseUrl();
    view.loadRequest(QUrl(tls + "first.html"));
    ASSERT_TRUE(recorder.waitForFinish(1, true));
    // Before trustCertificates the TLS load ends in exactly one failure.
    EXPECT_EQ(recorder.failed, 1) << "an unknown certificate stays an error";

    view.trustCertificates(QUrl(tls), QSslCertificate::fromPath(server->tlsCertificateFile()));
    server->setRedirect("/moved.html", 302, tls + "first.html");
    // Cleared so that asked[0] is moved.html and asked[1] the redirect's target.
    recorder.asked.clear();
    view.loadRequest(QUrl(tls + "moved.html"), 20000);
    ASSERT_TRUE(recorder.waitForFinish(1));
    EXPECT_EQ(recorder.finished, 1);
    ASSERT_GE(recorder.asked.size(), 2u);
    EXPECT_EQ(recorder.asked[1].first, QUrl(tls + "first.html")) << "the redirect was asked for";

    QString text;
    // pageText answers through a callback; the text starts with "go", the link text at the top of
    // kPage.
    view.pageText([&text](const QString &pageText) { text = pageText; });
    EXPECT_TRUE(testsupport::waitFor([&text] { return !text.isEmpty(); }));
    EXPECT_TRUE(text.startsWith("go"));
}
