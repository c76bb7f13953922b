/*
 * Drives the home advertisement strip against a local guide server inside a temporary home. Each
 * fixture test builds a strip on a presenter shown in a key window, waits until its answer is read
 * and the network is idle, then scrolls, taps or drags its pages. The tests check the request
 * sent, which pages are live, what a tap opens (a modal in-app browser or an outside URL recorded
 * by OpenedOutside), how kept answers and cached pictures serve when loads fail, and how few page
 * views exist at once. The plain tests call the AdRecord and HomeAdStrip static helpers directly
 * with hand-written JSON and links.
 */
#include "library/HomeAdStrip.h"
#include "core/TovaBrowserViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/net/DiskCache.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/PagingScrollView.h"
#include "platform/ui/Window.h"
#include "support/DeferredDeletes.h"
#include "support/Drag.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/OpenedOutside.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using platform::foundation::Clock;
using platform::foundation::JsonValue;
using platform::ui::Button;
using testsupport::Fault;

namespace {

// Endpoint path used to set faults, answers and redirects on the server and to count the requests
// it received.
const QString kPath = QStringLiteral("/api/app/get_ad");
// Holds characters with meaning in a query string (+, &, =, #, %). The query check can then see it
// arrive intact, and the cache scan can look for both its raw and percent-encoded forms.
const QByteArray kSecret = "s3+cr&t=#%";

class HomeAdStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The presenter is the root of a key window, so taps reach its buttons and
        // presentedViewController can later report a browser.
        window.setRootViewController(presenter);
        window.makeKeyAndVisible();
    }

    // A strip on the presenter's view, once its answer and pictures have been handled.
    std::unique_ptr<HomeAdStrip> makeStrip()
    {
        // The wait needs both conditions: idle alone could pass after the answer request and
        // before the picture requests start.
        auto strip = std::make_unique<HomeAdStrip>(presenter, presenter->view());
        strip->show();
        // The pictures are asked for once the answer has been read.
        EXPECT_TRUE(
            testsupport::waitFor([&strip] { return !strip->isReadingAnswer() && testsupport::isNetworkIdle(); }));
        return strip;
    }
    // Scrolls the page into view and waits until it shows its picture and takes taps.
    static bool waitLive(HomeAdStrip &strip, int page)
    {
        // The offset is page times kSide, so page 2 scrolls to x = 330 when kSide is 165. The page
        // counts as live once it has a button that no longer ignores mouse events. The wait
        // returns false at the hang deadline.
        strip.scrollView()->setContentOffset(QPointF(page * HomeAdStrip::kSide, 0));
        return QTest::qWaitFor(
            [&] {
                Button *button = strip.pageButton(page);
                return button && !button->testAttribute(Qt::WA_TransparentForMouseEvents);
            },
            testsupport::kHangDeadlineMs);
    }
    static void tapPage(HomeAdStrip &strip, int page)
    {
        // Scrolling first matters because pageButton can be null for pages out of view; the
        // twenty-thousand-page test keeps buttons only near the view.
        strip.scrollView()->setContentOffset(QPointF(page * HomeAdStrip::kSide, 0));
        QTest::mouseClick(strip.pageButton(page), Qt::LeftButton);
    }
    TovaBrowserViewController *presentedBrowser() const
    {
        // Null when nothing is presented or it is not a browser; the tests read that as "nothing
        // opened".
        return qobject_cast<TovaBrowserViewController *>(presenter->presentedViewController());
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // Must follow server in declaration order, since members are built in that order and this
    // reads its base URL.
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    testsupport::ScopedSetting secret{"CLIENT_SECRET", kSecret};
    testsupport::ScopedSetting version{"BUNDLE_VERSION", "2.0 beta+1"};
    platform::ui::Window window;
    platform::ui::ViewController *presenter = new platform::ui::ViewController;
    testsupport::OpenedOutside openedOutside;
};

} // namespace

// The server's strip: three live advertisements, one element without
// "ad_data" and an expired one.
TEST_F(HomeAdStripTest, ShowsTheLivePagesAndEachOpensItsOwnAdvertisement)
{
    auto strip = makeStrip();
    // Pages keep every element of the answer, including the one without a record, so page indices
    // match the server's order.
    ASSERT_EQ(strip->pages().size(), 5);
    const auto sent = server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, QStringLiteral("GET"));
    // The values must arrive decoded exactly as set, including the space and plus in the version
    // and the specials in the secret.
    EXPECT_EQ(sent[0].query, (QMap<QString, QString>{{"client_id", "xpfq_shgxh"},
                                                     {"client_secret", kSecret},
                                                     {"app_version", "2.0 beta+1"},
                                                     {"tag", "vktjhd_gg"}}));
    EXPECT_EQ(strip->size(), QSize(165, 165));
    // Content width is five pages side by side, 5 × 165 = 825.
    EXPECT_EQ(strip->scrollView()->contentSize(), QSizeF(5 * 165, 165));
    for (int page : {0, 1, 2})
        ASSERT_TRUE(waitLive(*strip, page)) << page;
    EXPECT_EQ(strip->pageButton(1)->geometry(), QRect(165, 0, 165, 165));
    // The page's image key finds its picture in the shared image cache at the strip's size.
    EXPECT_EQ(platform::net::ImageCache::shared().imageFromKey(strip->pages()[0].image).size(), QSize(165, 165));
    strip->scrollView()->setContentOffset(QPointF(3 * HomeAdStrip::kSide, 0));
    // Page 3 has no record, so even in view it gets no button.
    EXPECT_EQ(strip->pageButton(3), nullptr) << "no advertisement, no button";
    ASSERT_NE(strip->pageButton(4), nullptr);
    // The expired page still gets a button, but it ignores taps.
    EXPECT_TRUE(strip->pageButton(4)->testAttribute(Qt::WA_TransparentForMouseEvents)) << "expired";
    EXPECT_EQ(strip->pages()[3].link, QString());
    strip->scrollView()->setContentOffset(QPointF(0, 0));
    testsupport::Screenshots::save(strip.get(), "library", "ad-strip");

    // Per the tap-action table below, an empty link does nothing whatever the mode.
    tapPage(*strip, 2); // live, without a link
    EXPECT_EQ(presentedBrowser(), nullptr);
    tapPage(*strip, 1);
    // Page 1 is opened outside the app and presents no browser.
    EXPECT_EQ(openedOutside, QList<QUrl>{QUrl(strip->pages()[1].link)});
    EXPECT_EQ(presentedBrowser(), nullptr);
    tapPage(*strip, 0);
    TovaBrowserViewController *browser = presentedBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->urlToLoad(), QUrl(strip->pages()[0].link));
    EXPECT_TRUE(browser->urlToLoad().path().startsWith(QStringLiteral("/files/web/")));
    EXPECT_TRUE(browser->isModal());
    EXPECT_TRUE(browser->enabledSafari());
    // Still a single outside open: the taps on pages 0 and 2 added none.
    EXPECT_EQ(openedOutside.size(), 1);
}

TEST_F(HomeAdStripTest, AFailedLoadShowsTheKeptAnswerAndNoSecretIsKept)
{
    // The first load fails with nothing kept, so the strip is empty.
    server.setFault(kPath, Fault::Error500);
    EXPECT_TRUE(makeStrip()->pages().isEmpty()) << "nothing kept yet";

    server.setFault(kPath, Fault::None);
    EXPECT_EQ(makeStrip()->pages().size(), 5);
    server.setFault(kPath, Fault::Error500);
    // After a good load, a failing one falls back to the kept answer of five pages.
    EXPECT_EQ(makeStrip()->pages().size(), 5);
    // One request per strip made: three strips so far.
    EXPECT_EQ(server.requestsTo(kPath).size(), 3u);

    server.stop();
    // With the server gone, the kept answer and the cached picture still fill the strip.
    auto strip = makeStrip();
    EXPECT_EQ(strip->pages().size(), 5);
    EXPECT_TRUE(waitLive(*strip, 0)) << "its picture comes from the image cache";

    // Pending cache writes are flushed first so the scan sees every file.
    platform::net::DiskCache::waitForWrites(); // every file on the disk, to be looked into
    int files = 0;
    for (QDirIterator it(platform::foundation::Folders::caches(), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QByteArray bytes = testsupport::readFile(it.next());
        ++files;
        EXPECT_FALSE(bytes.contains(kSecret)) << it.filePath().toStdString();
        // The percent-encoded form is checked too, because a kept request URL would hold the
        // secret encoded.
        EXPECT_FALSE(bytes.contains(QUrl::toPercentEncoding(QString::fromUtf8(kSecret))))
            << it.filePath().toStdString();
    }
    // Guards against a scan that passes only because it found no files.
    EXPECT_GT(files, 0);
}

// A page is live only strictly inside its window, on the time taken when it was made.
TEST_F(HomeAdStripTest, APageAtItsStartOrEndIsBlankAndInert)
{
    // The clock counts milliseconds (advance below multiplies seconds by 1000), so this is second
    // 1000. The first page starts exactly then and the second ends exactly then. Only the third,
    // 999 to 1001, is strictly inside.
    Clock::useManual(1000'000);
    const QString picture = server.baseUrl() + QStringLiteral("/files/ads/1.png");
    const auto ad = [&](int start, int end) {
        return QStringLiteral(R"({"ad_data": {"ad_img": "%1", "start_time": %2, "end_time": %3,
                                 "ad_link": "%4/files/web/ad-1.html", "ad_open_mode": 1}})")
            .arg(picture)
            .arg(start)
            .arg(end)
            .arg(server.baseUrl());
    };
    server.setAnswer(kPath, 200,
                     QStringLiteral(R"({"status": 1, "data": [%1, %2, %3]})")
                         .arg(ad(1000, 2000), ad(0, 1000), ad(999, 1001))
                         .toUtf8());
    auto strip = makeStrip();
    ASSERT_EQ(strip->pages().size(), 3);
    ASSERT_TRUE(waitLive(*strip, 2));
    for (int page : {0, 1}) {
        tapPage(*strip, page);
        // Tapping leaves the boundary pages inert, and the check after the loop shows they
        // presented nothing.
        EXPECT_TRUE(strip->pageButton(page)->testAttribute(Qt::WA_TransparentForMouseEvents)) << page;
    }
    EXPECT_EQ(presentedBrowser(), nullptr);
}

// Offline, a picture past its lifetime is still shown: only a good new load replaces it.
TEST_F(HomeAdStripTest, APictureKeptPastItsLifetimeServesWhenItCannotBeLoaded)
{
    Clock::useManual(1'700'000'000'000);
    const QString picture = QStringLiteral("/files/ads/1.png");
    server.setAnswer(kPath, 200,
                     QStringLiteral(R"({"data": [{"ad_data": {"ad_img": "%1%2", "start_time": 1, "end_time": 2e9}}]})")
                         .arg(server.baseUrl(), picture)
                         .toUtf8());
    ASSERT_TRUE(waitLive(*makeStrip(), 0));
    // Moves one second past the picture lifetime, so the next strip asks for the picture again.
    Clock::advance((HomeAdStrip::kPictureLifetimeSeconds + 1) * 1000);

    server.setFault(picture, Fault::Error500);
    ASSERT_TRUE(waitLive(*makeStrip(), 0));
    // Two requests: the first load and the reload past the lifetime, which failed and left the
    // kept picture in use.
    EXPECT_EQ(server.requestsTo(picture).size(), 2u) << "loaded again once past its lifetime";

    server.stop();
    auto offline = makeStrip();
    ASSERT_TRUE(waitLive(*offline, 0));
    // Offline, the expired picture still shows at full size.
    EXPECT_EQ(offline->pageButton(0)->image().size(), QSize(165, 165));
}

// A long answer costs the views of the pages in view and their neighbours, and
// every page still shows and opens its own advertisement.
TEST_F(HomeAdStripTest, TwentyThousandAdsMakeViewsOnlyForThePagesInView)
{
    constexpr int kAds = 20000;
    const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue};
    QStringList elements;
    // Pictures cycle through three files, so page p shows colour p % 3, and its link ends in p.
    for (int i = 0; i < kAds; ++i) {
        elements << QStringLiteral(R"({"ad_data": {"ad_img": "%1/files/test/%2.png", "start_time": 1,
                                      "end_time": 4e9, "ad_link": "http://ads.example/%3", "ad_open_mode": 2}})")
                        .arg(server.baseUrl())
                        .arg(i % 3)
                        .arg(i);
    }
    for (int i = 0; i < 3; ++i) {
        QImage image(165, 165, QImage::Format_RGB32);
        image.fill(colours[i]);
        ASSERT_TRUE(QDir().mkpath(server.contentDir() + "/files/test"));
        ASSERT_TRUE(image.save(server.contentDir() + QStringLiteral("/files/test/%1.png").arg(i)));
    }
    // Too long for a canned answer: served as a file, by a redirect within the server.
    testsupport::writeFile(server.contentDir() + "/files/test/ads.json",
                           QStringLiteral(R"({"data": [%1]})").arg(elements.join(u',')).toUtf8());
    // The endpoint answers with a redirect to that file, so the strip follows it within the
    // server.
    server.setRedirect(kPath, 302, server.baseUrl() + "/files/test/ads.json");
    auto strip = makeStrip();
    ASSERT_EQ(strip->pages().size(), kAds);
    const auto pageViews = [&strip] {
        // Views queued for deletion are removed first so they are not counted.
        testsupport::runDeferredDeletes();
        return strip->scrollView()->contentView()->findChildren<Button *>().size();
    };
    // At offset 0 only the first page and its right neighbour have views.
    EXPECT_EQ(pageViews(), 2) << "the first page and the next";

    // 12344 follows 12345 to check a step back one page, and 19999 is the last page.
    for (int page : {1, 12345, 12344, 19999}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(waitLive(*strip, page));
        const QImage shown = strip->pageButton(page)->image().toImage();
        // The centre pixel shows the picture belongs to this page: 12345 % 3 = 0 gives red.
        EXPECT_EQ(shown.pixel(80, 80), QColor(colours[page % 3]).rgb());
        tapPage(*strip, page);
        EXPECT_EQ(openedOutside.last(), QUrl(QStringLiteral("http://ads.example/%1").arg(page)));
        // At most the page in view and its two neighbours.
        EXPECT_LE(pageViews(), 3);
    }
    // Thousands of pages share three pictures, yet each is fetched once.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server.requestsTo(QStringLiteral("/files/test/%1.png").arg(i)).size(), 1u) << i;
}

// A drag that starts on a live page turns the page and opens nothing.
TEST_F(HomeAdStripTest, DraggingThePagesOpensNoAdvertisement)
{
    auto strip = makeStrip();
    // Order 1 then 0 leaves both pages live and the strip back on the first page.
    for (int page : {1, 0}) // ends on the first page
        ASSERT_TRUE(waitLive(*strip, page)) << page;
    // A 60-point leftward drag turns to page 1; the rightward one below returns to page 0.
    testsupport::drag(strip->pageButton(0), {100, 80}, {-60, 0});
    EXPECT_EQ(strip->scrollView()->currentPage(), 1);
    testsupport::drag(strip->pageButton(1), {40, 80}, {60, 0});
    EXPECT_EQ(strip->scrollView()->currentPage(), 0);
    EXPECT_EQ(presentedBrowser(), nullptr);
    EXPECT_TRUE(openedOutside.isEmpty());
    // Neither button is left highlighted after the drags.
    EXPECT_FALSE(strip->pageButton(0)->isHighlighted());
    EXPECT_FALSE(strip->pageButton(1)->isHighlighted());
}

TEST(AdRecord, ReadsAnElementLeniently)
{
    struct Case {
        const char *element;
        bool hasRecord;
        double start, end;
        const char *link;
        qint64 mode;
    };
    // Without an object under ad_data there is no record. Numbers may come as strings, and missing
    // fields read as 0 or an empty link.
    const Case cases[] = {
        {R"({"id": 4})", false, 0, 0, "", 0},
        {R"({"ad_data": "x"})", false, 0, 0, "", 0},
        {R"({"ad_data": {"start_time": 10, "end_time": 20.5, "ad_link": "http://a/", "ad_open_mode": 2}})", true, 10,
         20.5, "http://a/", 2},
        {R"({"ad_data": {"start_time": "10", "end_time": "20", "ad_open_mode": "1"}})", true, 10, 20, "", 1},
        {R"({"ad_data": {"ad_link": "http://a/"}})", true, 0, 0, "http://a/", 0},
    };
    for (const Case &c : cases) {
        const std::optional<AdRecord> record = AdRecord::fromElement(JsonValue::parse(c.element));
        ASSERT_EQ(record.has_value(), c.hasRecord) << c.element;
        if (!record)
            continue;
        EXPECT_EQ(record->startTime, c.start) << c.element;
        EXPECT_EQ(record->endTime, c.end) << c.element;
        EXPECT_EQ(record->link, QString::fromUtf8(c.link)) << c.element;
        EXPECT_EQ(record->openMode, c.mode) << c.element;
    }
    // An empty record has the window 0 to 0, which is not live at 0 because the window is strict.
    EXPECT_FALSE(AdRecord::fromElement(JsonValue::parse(R"({"ad_data": {}})"))->isLiveAt(0));
}

TEST(AdRecord, PagesOnlyFromANonEmptyDataArray)
{
    // Pages come only from a non-empty array under data. An object, empty array, string, missing
    // key or non-JSON gives none.
    for (const char *answer :
         {R"({"data": {"ad_data": {}}})", R"({"data": []})", R"({"data": "x"})", R"({"status": 1})", "<html></html>"})
        EXPECT_TRUE(AdRecord::pagesFromAnswer(JsonValue::parse(answer)).isEmpty()) << answer;
    // Each element keeps its position; only an element with ad_data gives a record.
    const auto pages = AdRecord::pagesFromAnswer(JsonValue::parse(R"({"data": [{}, {"ad_data": {}}, 3]})"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[0].has_value());
    EXPECT_TRUE(pages[1].has_value());
    EXPECT_FALSE(pages[2].has_value());
}

TEST(HomeAdStripTap, PageByTruncatedOffsetAndActionByLinkAndMode)
{
    // The page is the offset divided by the side, truncated, so 164.9 gives 0 and 330 / 165 gives
    // 2. A side of 0 gives -1.
    EXPECT_EQ(HomeAdStrip::pageAt(0, 165), 0);
    EXPECT_EQ(HomeAdStrip::pageAt(164.9, 165), 0);
    EXPECT_EQ(HomeAdStrip::pageAt(330, 165), 2);
    EXPECT_EQ(HomeAdStrip::pageAt(100, 0), -1);

    using Action = HomeAdStrip::TapAction;
    struct Case {
        const char *link;
        qint64 mode;
        Action action;
    };
    // Only modes 1 and 2 with a non-empty link act. Mode 1 accepts a link without a scheme, but
    // mode 2 refuses one. File and javascript links are refused in either mode.
    const Case cases[] = {
        {"", 1, Action::Nothing},
        {"", 2, Action::Nothing},
        {"http://a.example/x", 0, Action::Nothing},
        {"http://a.example/x", 3, Action::Nothing},
        {"http://a.example/x", 1, Action::InAppBrowser},
        {"https://a.example/x", 1, Action::InAppBrowser},
        {"a.example/x", 1, Action::InAppBrowser},
        {"http://a.example/x", 2, Action::OpenOutside},
        {"a.example/x", 2, Action::Refused},
        {"file:///etc/passwd", 1, Action::Refused},
        {"file:///etc/passwd", 2, Action::Refused},
        {"javascript:alert(1)", 2, Action::Refused},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HomeAdStrip::tapAction(QString::fromUtf8(c.link), c.mode), c.action) << c.link << " " << c.mode;
}
