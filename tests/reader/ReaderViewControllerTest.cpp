/*
 * Tests of the reader screen. Each test presents a ReaderViewController over a guide copied from a
 * local server fixture and unpacked into a temporary home, drives it with clicks, keys, wheel and
 * touchpad events or notifications, and checks pages, layout, saved archives, analytics events and
 * the panels it opens. The ReaderScreen fixture builds the guide, window and root controller.
 * open() presents a reader, advances the manual clock past its first-show delay and settles
 * rendering, so each test starts from a fully shown reader. Time moves only through
 * Clock::advance, which steps delays such as the double-click interval, the cover's linger and the
 * comment delay exactly. ReaderPoiList adds control of the guide's poi_list.json and waits for the
 * reader's background read; all tests share the user defaults and VKGuideData's panel stack, which
 * the fixture's destructor empties.
 */
#include "reader/ReaderViewController.h"
#include "ReaderFixtures.h"
#include "ReaderTestSupport.h"
#include "account/AccountNotifications.h"
#include "account/LoginState.h"
#include "account/ReaderShareTexts.h"
#include "account/ShareKitViewController.h"
#include "account/VKNewCommentsViewController.h"
#include "core/FilePathAttr.h"
#include "core/Toast.h"
#include "core/TovaBrowserViewController.h"
#include "core/VKGuide.h"
#include "core/VKGuideData.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/StorePages.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/GetPoiListFromGuide.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/VKMapViewController.h"
#include "reader/GuideCatlogViewController.h"
#include "reader/GuideCoverViewController.h"
#include "reader/LumoCustomPopoverBackgroundView.h"
#include "reader/MuPdfContentPage.h"
#include "reader/PageLabel.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderMainToolbar.h"
#include "reader/ReaderPagingInput.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/OpenedOutside.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"
#include "support/Wheel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <algorithm>

using platform::foundation::Clock;
using platform::ui::View;

namespace {

// Used for the unpacked folder, the pdf's name and the reader's guide id. The constructor copies
// 2.zip by a literal name, so this value must stay in step with that copy.
constexpr int kGuideId = 2;

// Dismisses the reader as the list screens do, counting the calls.
class Opener : public ReaderViewControllerDelegate {
public:
    // Answers true, so the reader sends its dismissal here;
    // ClosingSavesDismissesAndTellsTheHomeScreen expects exactly one call per done click.
    bool implementsDismissReaderViewController() const override { return true; }
    void dismissReaderViewController(ReaderViewController *reader) override
    {
        // Counted before dismissing, so the count covers a call even if the dismissal itself goes
        // wrong.
        ++dismissals;
        // Without animation, so the root has no presented controller as soon as the call returns.
        reader->dismissViewController(false);
    }
    int dismissals = 0;
};

// A sample guide of the local server, downloaded and unpacked as the reading
// road leaves it, and a window to read it in.
class ReaderScreen : public ::testing::Test {
protected:
    // Members are built before this body runs, so the temporary home, the server and its SERVER
    // setting already exist here.
    ReaderScreen()
    {
        // Puts time under the test's hand: from here on only Clock::advance moves it, which makes
        // every timed step below exact.
        Clock::useManual(1'000'000);
        // Rereads the standard defaults after home_ has been set up, so this test's store is the
        // one read.
        platform::foundation::UserDefaults::standard().reload();
        // Places the sample guide's zip in the book folder, as a finished download would leave it.
        QFile::copy(server_.contentDir() + QStringLiteral("/files/guides/2.zip"),
                    FilePathAttr::getBookPath() + QStringLiteral("/2.zip"));
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a constructor; a
        // failed unpack is recorded and the test still runs.
        EXPECT_TRUE(FilePathAttr::unCompressZipFile(QString::number(kGuideId)));
        // The archive holds index.pdf; renaming it gives the <id>.pdf path that pdfPath() and the
        // saved-state archive use.
        QFile::rename(pdfFolder() + QStringLiteral("/index.pdf"), pdfPath());
        // The names below reach the screen: the cover shows the English name in capitals ("Rome"
        // becomes "ROME") and the composer and map title show guideName.
        guide_->guideId = kGuideId;
        guide_->guideName = QStringLiteral("罗马");
        guide_->guideNameEn = QStringLiteral("Rome");
        // A 2048 by 1536 cover; the share menu later hands it on fitted to 512 by 384, the same
        // 4:3 shape at a quarter of the size.
        cover_.load(server_.contentDir() + QStringLiteral("/files/covers/2/2048_1536.jpg"));
        window_.setRootViewController(root_);
        // Makes the window key, so typed keys reach its focus widget.
        window_.makeKeyAndVisible();
    }

    ~ReaderScreen() override
    {
        // Empties the shared panel stack, so map or POI panels opened by one test do not reach the
        // next.
        VKGuideData::sharedInstance().removeAllControllersArray();
        // Lets closed readers hand their documents back to the engine.
        Clock::advance(5000);
        // Settles after the advance, so the work its timers started on the render queue finishes
        // before the next test.
        readertest::settle();
    }

    // For book folder B these give B/2/pdf and B/2/pdf/2.pdf.
    static QString pdfFolder() { return FilePathAttr::getBookPath() + QStringLiteral("/%1/pdf").arg(kGuideId); }
    static QString pdfPath() { return pdfFolder() + QStringLiteral("/%1.pdf").arg(kGuideId); }

    // Writes an archive for the given page before any reader opens, so the reader starts there.
    // qint64 lets tests store pages outside the guide, such as 0 or the page count plus 5; the
    // returned object is the one open() hands to the reader.
    static std::shared_ptr<ReaderDocument> savedState(qint64 page)
    {
        auto state = ReaderDocument::withDocumentFilePath(pdfPath());
        state->setPageNumber(page);
        state->saveReaderDocument();
        return state;
    }

    // Presents a reader as the openers do and lets its first show run.
    ReaderViewController *open(bool fromBookmark = false, std::shared_ptr<ReaderDocument> state = {})
    {
        // Without a given state a new one is made from the pdf path, for tests that leave the
        // starting page alone.
        if (!state)
            state = ReaderDocument::withDocumentFilePath(pdfPath());
        ReaderViewController *reader = ReaderViewController::initWithReaderMuDocument(state);
        reader->setDelegate(&opener_);
        reader->setGuide(guide_);
        reader->setGuideName(guide_->guideName);
        reader->setGuideID(kGuideId);
        // A fixed update date, which the share menu reports back unchanged.
        reader->setUpdateDate(QStringLiteral("2024-05-01"));
        reader->setGuideCover(cover_);
        // True suppresses the cover, which the cover test checks; most tests open this way so that
        // clicks reach the page.
        reader->setBookmark(fromBookmark);
        reader->setFirstTime(true);
        // Presented without animation, so the reader is the root's presented controller at once.
        root_->presentViewController(reader, false);
        // Advances exactly the first-show delay. The cover test subtracts this same amount from
        // the cover's pan and linger time.
        Clock::advance(ReaderViewController::kFirstShowDelayMs);
        // Lets the render queue draw the page views before the test looks at them.
        readertest::settle();
        return reader;
    }

    void close()
    {
        // Relies on a reader being the root's presented controller, as it is between open() and
        // the next close.
        auto *reader = qobject_cast<ReaderViewController *>(root_->presentedViewController());
        clickButton(reader, "doneButton");
    }

    // Finds a widget anywhere under the reader's view by object name; the result is null if none
    // matches or it is not a T.
    template <class T = QWidget>
    T *child(ReaderViewController *reader, const char *name)
    {
        return reader->view()->findChild<T *>(QLatin1String(name));
    }
    void clickButton(ReaderViewController *reader, const char *name)
    {
        // Clicks at 20,20, which lies inside the 40 by 40 toolbar buttons.
        QTest::mouseClick(child(reader, name), Qt::LeftButton, {}, {20, 20});
    }
    // A page click, once no second click can follow.
    void clickPage(ReaderViewController *reader, QPoint at)
    {
        // Clicks the view of the current page, so the point is in that page view's coordinates.
        QTest::mouseClick(reader->contentViews().value(reader->currentPage()), Qt::LeftButton, {}, at);
        // Moving past the double-click interval lets the reader treat the press as a single click;
        // the settle then finishes any turn's rendering.
        Clock::advance(QApplication::doubleClickInterval() + 1);
        readertest::settle();
    }
    // The first page with a link whose address holds marker, shown, and a
    // point on that link in its page view.
    std::pair<int, QPoint> pageAndPointOfLink(ReaderViewController *reader, const QString &marker)
    {
        // Shows each page in turn, because a page's view and links exist only while it is among
        // the kept views.
        for (int page = 1; page <= reader->pageCount(); ++page) {
            reader->showDocumentPage(page);
            readertest::settle();
            MuPdfContentPage *view = reader->contentViews().value(page);
            for (const MuPdfLink &link : view->links()) {
                if (link.linkUrl.contains(marker)) {
                    // Link rectangles are in page units; for example a 768 px wide view over a 384
                    // unit wide page gives a scale of 2, and a link centred at 100,50 is clicked
                    // at 200,100.
                    const double scale = view->width() / view->pageSize().width();
                    return {page, (link.rect.center() * scale).toPoint()};
                }
            }
        }
        // Page 0 means no link matched; callers assert that the page is above 0.
        return {0, {}};
    }
    // Both are looked up by object name in the whole window and are null once the panel has been
    // deleted.
    QWidget *cover() { return window_.findChild<QWidget *>(QStringLiteral("guideCover")); }
    QWidget *composer() { return window_.findChild<QWidget *>(QStringLiteral("commentComposer")); }

    // Returns event names in log order, so indexOf compares the order in which they were sent.
    static QStringList events()
    {
        QStringList names;
        const QByteArray log = testsupport::readFile(platform::foundation::Folders::caches() + "/analytics.jsonl");
        for (const QByteArray &line : log.split('\n')) {
            // A line that is not JSON, such as the empty one after the last newline, gives an
            // empty object and fails the kind check below.
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("kind") == QStringLiteral("event"))
                names << entry.value("name").toString();
        }
        return names;
    }

    // Declared first so that everything after it lives in the temporary home; serverSetting_ reads
    // server_, which must be declared before it.
    testsupport::TempHome home_;
    testsupport::LocalGuideServer server_;
    testsupport::ScopedSetting serverSetting_{"SERVER", server_.baseUrl().toUtf8()};
    platform::ui::Window window_;
    platform::ui::ViewController *root_ = new platform::ui::ViewController;
    // Shared: the share menu test compares the menu's guide with this same pointer.
    std::shared_ptr<VKGuide> guide_ = std::make_shared<VKGuide>();
    QImage cover_;
    Opener opener_;
};

TEST_F(ReaderScreen, OpensOnTheSavedPageWithThreePageViewsAroundIt)
{
    // savedState(3) opens on page 3, which keeps a neighbour on each side.
    ReaderViewController *reader = open(false, savedState(3));

    ASSERT_GT(reader->pageCount(), 4); // taken from the document: no counter is installed here
    EXPECT_EQ(reader->currentPage(), 3);
    // The reader keeps views for the current page and one page either side.
    EXPECT_EQ(reader->contentViews().keys(), QList<int>({2, 3, 4}));
    // The page is 768 by 1024, the size of the window, and sits one page width into the scroll
    // content.
    EXPECT_EQ(reader->contentViews().value(3)->geometry(), QRect(768, 0, 768, 1024));
    EXPECT_EQ(child<PageLabel>(reader, "pageLabel")->text(), QStringLiteral("3/%1").arg(reader->pageCount()));
    EXPECT_EQ(child(reader, "pageLabel")->geometry(), ReaderViewController::kPageLabelFrame);
    EXPECT_EQ(child(reader, "mainToolbar")->geometry(), QRect(0, 0, 768, 44));
    QWidget *mark = child(reader, "markButton");
    EXPECT_TRUE(mark->isEnabled());
    // Tag 0 marks a page without a bookmark; after adding one the tag is 1, as the bookmark test
    // shows.
    EXPECT_EQ(View::tag(mark), 0);
}

TEST_F(ReaderScreen, ASavedPageOutsideTheGuideOpensOnTheNearestPage)
{
    // The first open only learns the page count; the loop closes that reader before each reopen.
    const int pageCount = open()->pageCount();
    // Two cases: a saved page 0 opens page 1, and a page five past the end opens the last page.
    for (auto [saved, expected] : {std::pair<qint64, int>{0, 1}, {qint64(pageCount) + 5, pageCount}}) {
        close();
        ReaderViewController *reader = open(false, savedState(saved));
        EXPECT_EQ(reader->currentPage(), expected) << saved;
    }
}

TEST_F(ReaderScreen, ClicksInTheSideBandsTurnAndTheMiddleTogglesTheBars)
{
    // From a bookmark, so no cover lies over the page and the clicks below reach it.
    ReaderViewController *reader = open(true, savedState(2));
    QWidget *toolbar = child(reader, "mainToolbar");
    QWidget *badge = child(reader, "pageLabel");

    // x 748 lies in the right band and turns forward; x 20 in the left band turns back.
    clickPage(reader, {768 - 20, 500});
    EXPECT_EQ(reader->currentPage(), 3);
    // After turning to 3, the kept views are again 2, 3 and 4.
    EXPECT_EQ(reader->contentViews().keys(), QList<int>({2, 3, 4}));
    clickPage(reader, {20, 500});
    EXPECT_EQ(reader->currentPage(), 2);

    // x 384, the middle of the 768 wide page, toggles the toolbar and the page label together.
    clickPage(reader, {384, 500});
    EXPECT_TRUE(toolbar->isHidden());
    EXPECT_TRUE(badge->isHidden());
    // Hidden bars also have alpha 0; shown again, they are back at alpha 1.
    EXPECT_EQ(View::alpha(toolbar), 0);
    testsupport::Screenshots::save(&window_, "reader", "bars-hidden");
    clickPage(reader, {384, 500});
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(View::alpha(badge), 1);
}

TEST_F(ReaderScreen, ABandClickTurnsAtOnceAndADoubleClickThereTurnsOnce)
{
    ReaderViewController *reader = open(true, savedState(2));
    // Each press lands on the page shown by then.
    const auto shown = [reader] { return reader->contentViews().value(reader->currentPage()); };
    // 8 px from the right edge, inside the forward band.
    const QPoint band(768 - 8, 500);
    QTest::mouseClick(shown(), Qt::LeftButton, {}, band);
    // The turn happens on the first click, before the double-click interval has run out.
    EXPECT_EQ(reader->currentPage(), 3) << "without waiting for a second click";
    Clock::advance(QApplication::doubleClickInterval() + 1);

    // A click followed by a double click and a release is the event sequence of a real double
    // click. Starting from 3, the reader turns on the first press and not again on the second, so
    // it ends on 4, not 5.
    QTest::mouseClick(shown(), Qt::LeftButton, {}, band);
    Clock::advance(100);
    QTest::mouseDClick(shown(), Qt::LeftButton, {}, band);
    QTest::mouseRelease(shown(), Qt::LeftButton, {}, band);
    Clock::advance(QApplication::doubleClickInterval() + 1);
    readertest::settle();
    EXPECT_EQ(reader->currentPage(), 4);
    // The double click in the band leaves the new page unzoomed.
    EXPECT_EQ(reader->contentViews().value(4)->zoomScale(), 1.0);
}

TEST_F(ReaderScreen, DoubleClicksZoomInAndRightButtonDoubleClicksZoomOut)
{
    ReaderViewController *reader = open();
    MuPdfContentPage *page = reader->contentViews().value(1);
    // The same real double-click sequence as above, in the middle of the page, where it zooms
    // instead of turning.
    const auto doubleClick = [&](Qt::MouseButton button) {
        QTest::mouseClick(page, button, {}, {384, 500});
        Clock::advance(100);
        QTest::mouseDClick(page, button, {}, {384, 500});
        QTest::mouseRelease(page, button, {}, {384, 500});
        readertest::settle();
    };
    doubleClick(Qt::LeftButton);
    const double zoomed = page->zoomScale();
    EXPECT_GT(zoomed, 1.0);
    doubleClick(Qt::RightButton);
    EXPECT_LT(page->zoomScale(), zoomed);
    // Zooming either way turns no page.
    EXPECT_EQ(reader->currentPage(), 1);
}

TEST_F(ReaderScreen, ABookmarkToggledTwiceRestoresTheSetAndSendsBothEvents)
{
    ReaderViewController *reader = open(false, savedState(4));
    // A copy of the set before the toggles, so the second toggle can be checked to restore it
    // exactly.
    const platform::foundation::IndexSet before = reader->document()->bookmarks();
    QWidget *mark = child(reader, "markButton");

    clickButton(reader, "markButton");
    EXPECT_EQ(reader->document()->bookmarks().count(4), 1u);
    EXPECT_EQ(View::tag(mark), 1);
    // The mark button's place in the toolbar.
    EXPECT_EQ(mark->geometry(), QRect(660, 0, 40, 40));
    clickButton(reader, "markButton");

    EXPECT_EQ(reader->document()->bookmarks(), before);
    EXPECT_EQ(View::tag(mark), 0);
    const QStringList sent = events();
    // The add event must be present and the remove event must come after it.
    const qsizetype added = sent.indexOf("readClickAddBookmark");
    EXPECT_GE(added, 0);
    EXPECT_GT(sent.indexOf("readClickRemoveBookmark"), added);
}

TEST_F(ReaderScreen, TheCoverShowsOncePerForegroundPeriodAndNotFromABookmark)
{
    open();
    ASSERT_NE(cover(), nullptr);
    // The cover fills the whole 768 by 1024 window.
    EXPECT_EQ(cover()->geometry(), QRect(0, 0, 768, 1024));
    EXPECT_EQ(cover()->findChild<QLabel *>("nameEnLabel")->text(), QStringLiteral("ROME"));
    testsupport::Screenshots::save(&window_, "reader", "cover");
    // open() has already let the first show's delay pass.
    Clock::advance(GuideCoverViewController::kPanMs + GuideCoverViewController::kLingerMs
                   - ReaderViewController::kFirstShowDelayMs - 1);
    // One millisecond before the pan and linger end, the cover is still there.
    EXPECT_NE(cover(), nullptr);
    Clock::advance(1);
    // The cover is removed by deferred deletion, which only happens once the posted delete events
    // are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cover(), nullptr);
    close();
    open();
    // A second open of the same guide in the same foreground period shows no cover.
    EXPECT_EQ(cover(), nullptr) << "the same guide again in this foreground period";

    // Entering the background forgets the guides whose cover was shown.
    close();
    // kBooksKey holds the guides whose cover was shown; clearing it lets the bookmark case be
    // checked without that record.
    platform::foundation::UserDefaults::standard().remove(ReaderViewController::kBooksKey);
    open(true);
    EXPECT_EQ(cover(), nullptr) << "opened from a bookmark";
    close();
    // Cleared again, so the next ordinary open shows the cover and the early dismissal by click
    // can be tested.
    platform::foundation::UserDefaults::standard().remove(ReaderViewController::kBooksKey);
    open();
    ASSERT_NE(cover(), nullptr);
    QTest::mouseClick(cover(), Qt::LeftButton, {}, {300, 300});
    // Past the double-click interval, so the click on the cover counts as a single click.
    Clock::advance(QApplication::doubleClickInterval() + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cover(), nullptr);
}

TEST_F(ReaderScreen, ClosingSavesDismissesAndTellsTheHomeScreen)
{
    ReaderViewController *reader = open(false, savedState(2));
    // The page is changed without settling; closing must still save page 5.
    reader->showDocumentPage(5);
    int posted = 0;
    // A scoped observer, so the subscription ends with the test; the lambda counts each post.
    QObject observer;
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        &observer, ReaderViewController::kLastSelectCategoryNotification, [&](const QVariantMap &) { ++posted; });

    clickButton(reader, "doneButton");

    EXPECT_EQ(opener_.dismissals, 1);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    // The archive read back from disk holds the page shown at closing.
    EXPECT_EQ(ReaderDocument::unarchiveFromFileName(pdfPath())->pageNumber(), 5);
}

TEST_F(ReaderScreen, ResigningActiveSavesThePageAndTheBookmarks)
{
    ReaderViewController *reader = open(false, savedState(2));
    reader->showDocumentPage(6);
    // Adds a bookmark on page 6, the page now shown.
    clickButton(reader, "markButton");

    // Saving needs no close: the resign-active notification alone writes the page and the
    // bookmarks.
    platform::foundation::NotificationCenter::defaultCenter().post(
        platform::ui::kApplicationWillResignActiveNotification);

    const auto saved = ReaderDocument::unarchiveFromFileName(pdfPath());
    EXPECT_EQ(saved->pageNumber(), 6);
    EXPECT_EQ(saved->bookmarks(), platform::foundation::IndexSet({6}));
}

TEST_F(ReaderScreen, AGuideWhosePdfDoesNotOpenKeepsNoState)
{
    // Writes a damaged pdf over the guide's pdf before the reader opens.
    readerfixtures::writeDamagedPdf(pdfPath());
    // The archive that would hold the state of 2.pdf.
    const QString archive = ReaderDocument::archiveFilePath(QFileInfo(pdfPath()).fileName());

    ReaderViewController *reader = open();
    // The reader is still made and presented, and it still closes through the delegate below.
    ASSERT_TRUE(reader);
    // The archive is checked at three points: after opening, after resigning active and after
    // closing.
    EXPECT_FALSE(QFile::exists(archive)) << "made";
    platform::foundation::NotificationCenter::defaultCenter().post(
        platform::ui::kApplicationWillResignActiveNotification);
    EXPECT_FALSE(QFile::exists(archive)) << "resigning active";
    close();
    EXPECT_EQ(opener_.dismissals, 1);
    EXPECT_FALSE(QFile::exists(archive)) << "closed";
}

// The reader carries out what the link dispatch decides for a clicked POI
// link (the dispatch's own rules are tested apart).
TEST_F(ReaderScreen, AClickedPoiLinkInvitesToUpdateWarnsOfflineOrOpensThePanel)
{
    // Records the URLs opened outside the program during the test.
    testsupport::OpenedOutside opened;
    ReaderViewController *reader = open(true);
    // Opened from a bookmark, so the cover does not take the click.
    const auto [page, at] = pageAndPointOfLink(reader, QStringLiteral("/poi/?local_poi_id="));
    ASSERT_GT(page, 0);
    platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();

    // With existAdvanced set, a POI link click shows an alert inviting an update.
    defaults.setObject(QStringLiteral("existAdvanced"), true);
    clickPage(reader, at);
    QWidget *alert = window_.findChild<QWidget *>(QStringLiteral("alertView"));
    ASSERT_NE(alert, nullptr);
    const QList<QLabel *> texts = alert->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](QLabel *label) {
        return label->text() == QStringLiteral("最新版本的栾舟途笺支持地图功能，快去更新吧~");
    }));
    testsupport::Screenshots::save(&window_, "reader", "update-invitation");
    QTest::mouseClick(alert->findChild<QWidget *>(QStringLiteral("alertButton1")), Qt::LeftButton);
    // The alert's first button opens the store's product page, and nothing else is opened.
    EXPECT_EQ(opened, QList<QUrl>({platform::services::StorePages::productPage()}));

    defaults.setObject(QStringLiteral("existAdvanced"), false);
    // Network forced unreachable for one click; the override is lifted right after, so the third
    // click sees the real status.
    platform::net::Reachability::setOverride(platform::net::NetworkStatus::NotReachable);
    clickPage(reader, at);
    platform::net::Reachability::setOverride(std::nullopt);
    QWidget *toast = View::viewWithTag(reader->view(), Toast::kToastTag);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>()->text(), QStringLiteral("貌似网络有点不好，检查一下吧..."));

    // existAdvanced false and the override lifted: this click opens POI details and logs its
    // event.
    clickPage(reader, at);
    EXPECT_TRUE(events().contains("readClickPoidetail"));
    EXPECT_EQ(reader->currentPage(), page) << "a link click turns no page";
}

TEST_F(ReaderScreen, TheCatalogueOpensBelowItsButtonAndAChosenRowShowsThatPage)
{
    ReaderViewController *reader = open(true, savedState(2));
    clickButton(reader, "catlogButton");

    // A QPointer, so the popover's later deletion shows as null instead of leaving a dangling
    // pointer.
    QPointer popover = reader->findChild<platform::ui::Popover *>(QStringLiteral("catlogPopover"));
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverArrowDirection(), platform::ui::PopoverArrowDirection::Up);
    // The catalogue's own background view, with its heading.
    EXPECT_NE(dynamic_cast<LumoCustomPopoverBackgroundView *>(popover->backgroundView()), nullptr);
    auto *catalogue = qobject_cast<GuideCatlogViewController *>(popover->contentViewController());
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->currentPage(), 1);
    // The rows come from the guide's own menu.json; more than four are needed for the row clicked
    // below.
    ASSERT_GT(catalogue->contentView()->numberOfRowsInSection(0), 4) << "the guide's own menu.json";
    // The popover is as wide as the catalogue's width constant and as high as its table.
    EXPECT_EQ(popover->popoverContentSize(),
              QSize(GuideCatlogViewController::popoverWidth, catalogue->contentView()->height()));
    testsupport::Screenshots::save(&window_, "reader", "catalogue-popover");

    // In this guide the fifth row leads to page 5; choosing it also closes the popover.
    QTest::mouseClick(catalogue->contentView()->cellForRowAtIndexPath({0, 4}), Qt::LeftButton, {}, {200, 10});
    EXPECT_EQ(reader->currentPage(), 5);
    EXPECT_FALSE(popover->isPopoverVisible());

    // Pressing outside lets the popover go.
    clickButton(reader, "catlogButton");
    popover = reader->findChild<platform::ui::Popover *>(QStringLiteral("catlogPopover"));
    ASSERT_NE(popover, nullptr);
    // A press on the overlay at 700,900, away from the popover, dismisses it.
    QTest::mouseClick(window_.findChild<QWidget *>(QStringLiteral("popoverOverlay")), Qt::LeftButton, {}, {700, 900});
    // The popover is deleted by deferred deletion, so the posted deletes are sent before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull());
    EXPECT_EQ(reader->currentPage(), 5);
}

// The reader goes off screen under the browser: it no longer waits for the
// composer, and it still saves when the program resigns active.
TEST_F(ReaderScreen, AWebLinkPresentsTheBrowserOverTheReader)
{
    ReaderViewController *reader = open(true);
    // Looks for a link under /files/web/ on the local server.
    const auto [page, at] = pageAndPointOfLink(reader, QStringLiteral("/files/web/"));
    ASSERT_GT(page, 0);
    clickPage(reader, at);

    auto *browser = qobject_cast<TovaBrowserViewController *>(reader->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->enabledSafari());
    EXPECT_TRUE(browser->urlToLoad().path().startsWith(QStringLiteral("/files/web/")))
        << browser->urlToLoad().toString().toStdString();
    // Under the browser the reader reports itself off screen.
    EXPECT_FALSE(reader->isOnScreen());
    // A login notification while the reader is covered brings no composer, even after the full
    // delay.
    platform::foundation::NotificationCenter::defaultCenter().post(kShowCommentViewAfterLoginSuccessReadNotification);
    Clock::advance(ReaderViewController::kShowCommentViewDelayMs);
    EXPECT_EQ(composer(), nullptr);

    browser->dismiss();
    EXPECT_EQ(reader->presentedViewController(), nullptr);
    EXPECT_TRUE(reader->isOnScreen());
    platform::foundation::NotificationCenter::defaultCenter().post(
        platform::ui::kApplicationWillResignActiveNotification);
    // pageAndPointOfLink left the link's page shown, and resigning active saves that page.
    EXPECT_EQ(ReaderDocument::unarchiveFromFileName(pdfPath())->pageNumber(), page);
}

TEST_F(ReaderScreen, ALoginFromTheShareMenuBringsTheComposerASecondLater)
{
    open(true);
    platform::foundation::NotificationCenter::defaultCenter().post(kShowCommentViewAfterLoginSuccessReadNotification);
    // One millisecond short of the delay, the composer has not appeared yet.
    Clock::advance(ReaderViewController::kShowCommentViewDelayMs - 1);
    EXPECT_EQ(composer(), nullptr);
    Clock::advance(1);
    ASSERT_NE(composer(), nullptr);
    // The controller that owns the composer view carries the reader's guide.
    auto *controller = qobject_cast<VKNewCommentsViewController *>(platform::ui::ViewController::owning(composer()));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->guide()->guideName, QStringLiteral("罗马"));
    testsupport::Screenshots::save(&window_, "reader", "comment-composer");
    // Closes the composer before the reader is closed.
    QTest::mouseClick(composer()->findChild<QWidget *>(QStringLiteral("commentCloseButton")), Qt::LeftButton);

    close();
    platform::foundation::NotificationCenter::defaultCenter().post(kShowCommentViewAfterLoginSuccessReadNotification);
    Clock::advance(ReaderViewController::kShowCommentViewDelayMs);
    // After closing, the same notification and delay bring no composer.
    EXPECT_EQ(composer(), nullptr) << "a closed reader no longer listens";
}

// Adds control over the guide's POI list and waits for the reader's read of it.
class ReaderPoiList : public ReaderScreen {
protected:
    static void writePoiList(const QByteArray &json)
    {
        testsupport::writeFile(pdfFolder() + QStringLiteral("/poi_list.json"), json);
    }
    // Lets the reader's read on the global queue finish and hand its list over.
    static void settleRead()
    {
        // Waits for the read queued on the global thread pool.
        QThreadPool::globalInstance()->waitForDone();
        // Delivers the hand-over the read posted to the main thread.
        QCoreApplication::processEvents();
    }
    static void reappear(ReaderViewController *reader)
    {
        // Going off screen and back counts as a new appearance, which may start another read.
        reader->setOnScreen(false);
        reader->setOnScreen(true);
        settleRead();
    }
    QWidget *mapButton(ReaderViewController *reader)
    {
        // The map button has no object name; it is found by its tag inside the toolbar.
        return View::viewWithTag(child(reader, "mainToolbar"), ReaderMainToolbar::kMapButtonTag);
    }
};

TEST_F(ReaderPoiList, TheMapButtonShowsOnlyForAGuideWithPois)
{
    ReaderViewController *reader = open();
    settleRead();
    // The sample guide has POIs, so the button is fully visible.
    EXPECT_EQ(View::alpha(mapButton(reader)), 1.0);
    EXPECT_EQ(mapButton(reader)->geometry(), QRect(135, 0, 40, 40));
    // Lets the cover finish, so the screenshot shows the reader itself.
    Clock::advance(GuideCoverViewController::kPanMs + GuideCoverViewController::kLingerMs);
    readertest::settle();
    testsupport::Screenshots::save(&window_, "reader", "reader");
}

// An empty list counts as read and is not read again while the reader lives;
// a missing one is tried again each time the reader comes on screen.
TEST_F(ReaderPoiList, OnlyAFailedReadIsRepeatedAtTheNextAppearance)
{
    // One case per first list; alphaOnReappearing is the expected map button alpha after a list
    // with one POI is written and the reader reappears.
    struct Case {
        const char *name;
        std::optional<QByteArray> firstList;
        qreal alphaOnReappearing;
    };
    // "empty" writes [] and the read succeeds with no POIs; "missing" removes the file and the
    // read fails.
    for (const Case &c : {Case{"empty", QByteArray("[]"), 0.0}, Case{"missing", std::nullopt, 1.0}}) {
        if (c.firstList)
            writePoiList(*c.firstList);
        else
            QFile::remove(pdfFolder() + QStringLiteral("/poi_list.json"));
        ReaderViewController *reader = open(true);
        settleRead();
        // In both cases the first read leaves the button hidden.
        EXPECT_EQ(View::alpha(mapButton(reader)), 0.0) << c.name;

        // A list with one POI, in place before the reader reappears.
        writePoiList(R"([{"id": 7, "category_id": 1, "cn_name": "塔", "lat": 35.0, "lng": 135.7}])");
        reappear(reader);
        EXPECT_EQ(View::alpha(mapButton(reader)), c.alphaOnReappearing) << c.name;
        // Closed, so the next case opens a new reader, which reads its list again.
        close();
    }
}

// Two readers whose reads are in flight at once (the second presented over
// the first before either read has handed its list over) each get the list of
// their own guide, whichever read ends last.
TEST_F(ReaderPoiList, TwoReadsInFlightEachHandTheirOwnGuidesListToTheirReader)
{
    // A second guide, 3, with a copy of the same pdf and a list of one POI of its own.
    const QString otherFolder = FilePathAttr::getBookPath() + QStringLiteral("/3/pdf");
    QDir().mkpath(otherFolder);
    ASSERT_TRUE(QFile::copy(pdfPath(), otherFolder + QStringLiteral("/3.pdf")));
    testsupport::writeFile(otherFolder + QStringLiteral("/poi_list.json"),
                           R"([{"id": 7, "category_id": 1, "cn_name": "塔", "lat": 35.0, "lng": 135.7}])");
    auto other = std::make_shared<VKGuide>();
    other->guideId = 3;
    other->guideName = QStringLiteral("京都");

    // Presented directly rather than through open(); both reads start before settleRead, so both
    // are in flight together.
    ReaderViewController *first =
        ReaderViewController::initWithReaderMuDocument(ReaderDocument::withDocumentFilePath(pdfPath()));
    first->setGuide(guide_);
    ReaderViewController *second = ReaderViewController::initWithReaderMuDocument(
        ReaderDocument::withDocumentFilePath(otherFolder + QStringLiteral("/3.pdf")));
    second->setGuide(other);
    root_->presentViewController(first, false);
    first->presentViewController(second, false);
    settleRead();

    // A reference to the shared array, so it follows each push made after this line.
    const auto &stack = VKGuideData::sharedInstance().getControllersArray();
    // Clicks a reader's map button, collects the pin titles if the top panel is a map, and empties
    // the stack so the next call starts clean.
    const auto pinTitlesOnTheMap = [&](ReaderViewController *reader) {
        QTest::mouseClick(mapButton(reader), Qt::LeftButton, {}, {20, 20});
        QStringList titles;
        if (auto *map = stack.isEmpty() ? nullptr : qobject_cast<VKMapViewController *>(stack.last().get()))
            for (const auto &pin : map->pinArray())
                titles << pin->title();
        VKGuideData::sharedInstance().removeAllControllersArray();
        return titles;
    };
    // The second reader shows only guide 3's single POI.
    EXPECT_EQ(pinTitlesOnTheMap(second), QStringList{QStringLiteral("塔")});
    // Dismissed, so the first reader's toolbar can take the next click.
    second->dismissViewController(false);
    const QStringList firstTitles = pinTitlesOnTheMap(first);
    // The first reader has the sample guide's list: more than one pin and none of guide 3's.
    EXPECT_GT(firstTitles.size(), 1);
    EXPECT_FALSE(firstTitles.contains(QStringLiteral("塔")));
}

// Map button, its backdrop, a map link, the map's back button, a POI link and
// the POI panel's tap area: each panel comes and goes with the panel stack.
TEST_F(ReaderPoiList, TheMapButtonAndPoiLinksOpenPanelsThatLeaveTheStackEmpty)
{
    ReaderViewController *reader = open(true);
    settleRead();
    // A reference to the shared array, so it follows each push made after this line.
    const auto &stack = VKGuideData::sharedInstance().getControllersArray();
    const auto top = [&stack] { return stack.isEmpty() ? nullptr : stack.last().get(); };

    QTest::mouseClick(mapButton(reader), Qt::LeftButton, {}, {20, 20});
    ASSERT_EQ(stack.size(), 1);
    auto *map = qobject_cast<VKMapViewController *>(top());
    ASSERT_NE(map, nullptr);
    // Opened from the toolbar, the map view starts at x 100.
    EXPECT_EQ(map->view()->x(), 100);
    EXPECT_EQ(map->backView()->geometry(), QRect(0, 0, 768, 1044));
    // The backdrop covers the reader at alpha 0.8.
    EXPECT_EQ(View::alpha(map->backView()), 0.8);
    EXPECT_GT(map->pinArray().size(), 1);
    // Opened from the button with all pins, the flag for a single close-up point is false.
    EXPECT_FALSE(map->isFromReadVCAndOnlyOnePoint());
    EXPECT_EQ(map->view()->findChild<QLabel *>(QStringLiteral("mapTitleLabel"))->text(),
              QStringLiteral("\u2068罗马\u2069地图"));
    testsupport::Screenshots::save(&window_, "reader", "reader-map-panel");
    QPointer<QWidget> mapBackdrop = map->backView();
    // x 50 is on the backdrop, left of the map view that starts at x 100.
    QTest::mouseClick(mapBackdrop, Qt::LeftButton, {}, {50, 500});
    EXPECT_TRUE(stack.isEmpty());
    // The backdrop has either been deleted or no longer belongs to this window.
    EXPECT_TRUE(!mapBackdrop || mapBackdrop->window() != &window_);

    const auto [mapPage, mapAt] = pageAndPointOfLink(reader, QStringLiteral("/map/?local_poi_id="));
    ASSERT_GT(mapPage, 0);
    clickPage(reader, mapAt);
    ASSERT_EQ(stack.size(), 1);
    map = qobject_cast<VKMapViewController *>(top());
    ASSERT_NE(map, nullptr);
    // A map link opens a map with the single POI it names.
    ASSERT_EQ(map->pinArray().size(), 1);
    // One POI, shown close: the flag that asked for that is spent once the map is laid out.
    EXPECT_FALSE(map->isFromReadVCAndOnlyOnePoint());
    // The map is centred on that pin, within 1e-9 degrees.
    EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, map->pinArray().first()->coordinate().latitude, 1e-9);
    EXPECT_NEAR(map->mapView()->centerCoordinate().longitude, map->pinArray().first()->coordinate().longitude, 1e-9);
    EXPECT_EQ(map->view()->findChild<QLabel *>(QStringLiteral("mapTitleLabel"))->text(),
              QChar(0x2068) + map->pinArray().first()->title() + QStringLiteral("\u2069地图"));
    QTest::mouseClick(map->view()->findChild<QWidget *>(QStringLiteral("mapBackButton")), Qt::LeftButton);
    EXPECT_TRUE(stack.isEmpty());

    const auto [poiPage, poiAt] = pageAndPointOfLink(reader, QStringLiteral("/poi/?local_poi_id="));
    ASSERT_GT(poiPage, 0);
    clickPage(reader, poiAt);
    ASSERT_EQ(stack.size(), 1);
    auto *poi = qobject_cast<PoiDetaileViewController *>(top());
    ASSERT_NE(poi, nullptr);
    // The POI panel starts at x 0, unlike the map's x 100.
    EXPECT_EQ(poi->view()->x(), 0);
    EXPECT_TRUE(poi->poiInfoDic().has_value()) << "a listed POI";
    // Found by tag in the whole window, the reader backdrop is the panel's own backView.
    QWidget *poiBackdrop = View::viewWithTag(&window_, PoiDetaileViewController::kReaderBackdropTag);
    ASSERT_EQ(poiBackdrop, poi->backView());
    EXPECT_EQ(View::alpha(poiBackdrop), 0.8);
    QTest::mouseClick(poi->view()->findChild<QWidget *>(QStringLiteral("poiTapArea")), Qt::LeftButton, {}, {40, 500});
    EXPECT_TRUE(stack.isEmpty());
    // Closing the panel also removes its backdrop from the window.
    EXPECT_EQ(View::viewWithTag(&window_, PoiDetaileViewController::kReaderBackdropTag), nullptr);
}

TEST_F(ReaderScreen, TheShareButtonOpensTheReadersMenuInA280By152Popover)
{
    ReaderViewController *reader = open(true, savedState(3));
    // Kept to compare the popover's position with the button's.
    QWidget *button = child(reader, "commentButton");
    clickButton(reader, "commentButton");

    auto *popover = reader->findChild<platform::ui::Popover *>(QStringLiteral("sharePopover"));
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverContentSize(), QSize(280, 152));
    EXPECT_EQ(popover->popoverArrowDirection(), platform::ui::PopoverArrowDirection::Up);
    EXPECT_NE(dynamic_cast<LumoCustomPopoverBackgroundForShareView *>(popover->backgroundView()), nullptr);
    // The share popover's background is not the catalogue's background class, nor derived from it.
    EXPECT_EQ(dynamic_cast<LumoCustomPopoverBackgroundView *>(popover->backgroundView()), nullptr)
        << "not the catalogue's, with its heading";
    auto *menu = qobject_cast<ShareKitViewController *>(popover->contentViewController());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowTitles(), QStringList({"发表评论", "纠错", "通过新浪微博分享", "通过邮件分享"}));
    // The menu's rectangle in window coordinates.
    const QRect content(menu->view()->mapTo(&window_, QPoint()), menu->view()->size());
    EXPECT_EQ(content.size(), QSize(280, 152));
    // The menu's top lies more than 3 px below the button's top.
    EXPECT_GT(content.top(), button->mapTo(&window_, QPoint()).y() + 3);
    testsupport::Screenshots::save(&window_, "reader", "share-popover");

    clickButton(reader, "commentButton");
    // A second click leaves a single popover on the reader.
    EXPECT_EQ(reader->findChildren<platform::ui::Popover *>().size(), 1) << "a new menu replaces the last";
}

// Signed in, the menu's comment row opens the composer, and what is typed
// next reaches its text: the closing menu leaves the keyboard to it.
TEST_F(ReaderScreen, TheCommentRowOpensAComposerThatTakesTheKeys)
{
    LoginState::logIn(QStringLiteral("reader"), QStringLiteral("token"));
    // Logs out when the test ends, even after a failed ASSERT.
    const auto signOut = qScopeGuard([] { LoginState::logOut(); });
    ReaderViewController *reader = open(true, savedState(3));
    clickButton(reader, "commentButton");
    auto *popover = reader->findChild<platform::ui::Popover *>(QStringLiteral("sharePopover"));
    ASSERT_NE(popover, nullptr);
    auto *menu = qobject_cast<ShareKitViewController *>(popover->contentViewController());
    // As on screen: the menu fades out while the composer pops in.
    platform::ui::Animation::setEnabled(true);
    // Animations are turned off again on leaving, so the following tests run without them.
    const auto animationsOff = qScopeGuard([] { platform::ui::Animation::setEnabled(false); });
    // Row 0 is the comment row.
    QTest::mouseClick(menu->tableView()->cellForRowAtIndexPath({0, 0}), Qt::LeftButton, {}, {5, 5});
    ASSERT_NE(composer(), nullptr);
    auto *text = composer()->findChild<platform::ui::TextView *>(QStringLiteral("commentTextView"));
    // Waits in real time, bounded by the hang deadline, because the animations are running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popover->isPopoverVisible() && text->isVisible(); },
                                testsupport::kHangDeadlineMs));

    // Sent to the window, which hands them to its focused widget, here the composer's text view.
    for (char key : {'a', 'b', 'c'})
        QTest::keyClick(window_.windowHandle(), key);
    EXPECT_EQ(text->text(), QStringLiteral("abc"));
}

// What the menu hands on: the guide, its texts and fitted cover, and for the
// error report the name, id, shown page and update date.
TEST_F(ReaderScreen, TheShareMenuCarriesTheGuideItsTextsAndTheShownPage)
{
    ReaderViewController *reader = open(true, savedState(3));
    clickButton(reader, "commentButton");
    auto *popover = reader->findChild<platform::ui::Popover *>(QStringLiteral("sharePopover"));
    ASSERT_NE(popover, nullptr);
    auto *menu = qobject_cast<ShareKitViewController *>(popover->contentViewController());
    ASSERT_NE(menu, nullptr);

    // The very pointer the fixture set on the reader.
    EXPECT_EQ(menu->guide(), guide_);
    EXPECT_EQ(menu->currentVC(), reader);
    EXPECT_EQ(menu->barTitle(), QStringLiteral("分享途笺"));
    EXPECT_EQ(menu->mailSubject(), ReaderShareTexts::mailSubject(guide_->guideName));
    EXPECT_EQ(menu->shareText(), ReaderShareTexts::mailBody(guide_->guideName));
    EXPECT_EQ(menu->sinaText(), ReaderShareTexts::sinaText(guide_->guideName));
    // The 2048 by 1536 cover fitted to 512 by 384.
    EXPECT_EQ(menu->shareImage().size(), QSize(512, 384));
    EXPECT_EQ(menu->guideName(), guide_->guideName);
    EXPECT_EQ(menu->guideID(), QString::number(kGuideId));
    // The page shown, 3, passed on as text.
    EXPECT_EQ(menu->pageNum(), QStringLiteral("3"));
    // The date set in open().
    EXPECT_EQ(menu->updateTime(), QStringLiteral("2024-05-01"));
}

} // namespace

namespace {

// Typed as a person types: the window hands the key to its focused widget.
void typeKey(platform::ui::Window &window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // Sent to the window handle, not to a widget, so the window's focus handling chooses the
    // receiver.
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// A vertical wheel turn over the middle of widget.
void turnWheel(QWidget *widget, int angleY)
{
    // 120 angle units are one wheel notch; a negative value turns forward in these tests.
    testsupport::turnWheel(widget, {0, angleY});
}

} // namespace

TEST_F(ReaderScreen, KeysTurnOnePageOrGoToEitherEndAndTheReaderTakesTheFocus)
{
    ReaderViewController *reader = open(true, savedState(3));
    const int last = reader->pageCount();
    ASSERT_GT(last, 4);
    // After open() the reader's view holds the focus, so keys need no click first.
    EXPECT_EQ(window_.focusWidget(), reader->view());
    auto *pages = child<platform::ui::PagingScrollView>(reader, "theScrollView");

    // Each row names a key, its modifiers and the page expected after it; rows run in order, each
    // from the page the previous row left.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } rows[] = {
        {Qt::Key_Right, {}, 4},
        {Qt::Key_Left, {}, 3},
        {Qt::Key_PageDown, {}, 4},
        {Qt::Key_PageUp, {}, 3},
        {Qt::Key_Space, {}, 4},
        {Qt::Key_Space, Qt::ShiftModifier, 3},
        {Qt::Key_Right, Qt::ControlModifier, 3},
        {Qt::Key_End, {}, last},
        {Qt::Key_Right, {}, last},
        {Qt::Key_PageDown, {}, last},
        {Qt::Key_Home, {}, 1},
        {Qt::Key_Left, {}, 1},
        {Qt::Key_Space, Qt::ShiftModifier, 1},
        {Qt::Key_PageDown, {}, 2},
    };
    // From 3: Ctrl+Right does not turn; End goes to the last page, where Right and PageDown stay;
    // Home goes to page 1, where Left and Shift+Space stay.
    for (const auto &row : rows) {
        typeKey(window_, row.key, row.modifiers);
        readertest::settle();
        // On failure the message names the key that was pressed.
        EXPECT_EQ(reader->currentPage(), row.page) << QKeySequence(row.key | row.modifiers).toString().toStdString();
        // The page shown is the one in sight.
        EXPECT_EQ(reader->contentViews().value(row.page)->x(), qRound(pages->contentOffset().x()));
    }
}

// A touchpad's vertical scroll over the middle of widget, as the window system
// sends it: a beginning, the moves of pixelYs points, an end.
void scrollTouchpad(QWidget *widget, std::initializer_list<int> pixelYs)
{
    // The middle of the widget, in its own coordinates.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const auto send = [&](int pixelY, Qt::ScrollPhase phase) {
        // The pixel and angle deltas both carry pixelY, together with the scroll phase.
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(0, pixelY), QPoint(0, pixelY), Qt::NoButton,
                          Qt::NoModifier, phase, false);
        // Marked spontaneous, so it arrives as the window system's own events do.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(widget, &event);
    };
    // One burst: a begin, one update per value, and an end.
    send(0, Qt::ScrollBegin);
    for (int pixelY : pixelYs)
        send(pixelY, Qt::ScrollUpdate);
    send(0, Qt::ScrollEnd);
}

TEST_F(ReaderScreen, EachWheelNotchTurnsAPageATouchpadBurstOneAndAZoomedPageScrollsInstead)
{
    ReaderViewController *reader = open(true, savedState(3));
    const auto shown = [reader] { return reader->contentViews().value(reader->currentPage()); };

    // Three notches forward from 3 reach 6.
    for (int notch = 0; notch < 3; ++notch)
        turnWheel(shown(), -120);
    EXPECT_EQ(reader->currentPage(), 6) << "one page per notch";
    // 60 is half a notch: no turn yet, but the amount is kept.
    turnWheel(shown(), 60);
    EXPECT_EQ(reader->currentPage(), 6) << "half a notch";
    // With the earlier 60, this makes 120, one full notch back to 5.
    turnWheel(shown(), 60);
    EXPECT_EQ(reader->currentPage(), 5) << "two halves, one notch back";

    // Four updates of -30 make one burst, which turns one page, from 5 to 6.
    scrollTouchpad(shown(), {-30, -30, -30, -30});
    EXPECT_EQ(reader->currentPage(), 6) << "one burst, one page";
    // One millisecond short of the pause, the next scroll belongs to the same burst.
    Clock::advance(ReaderPagingInput::kWheelPauseMs - 1);
    scrollTouchpad(shown(), {-30});
    EXPECT_EQ(reader->currentPage(), 6) << "the burst goes on";
    // A full pause since the last scroll, so this begins a new burst.
    Clock::advance(ReaderPagingInput::kWheelPauseMs);
    scrollTouchpad(shown(), {30});
    EXPECT_EQ(reader->currentPage(), 5) << "a new burst, back";

    readertest::settle(); // the page's size is known once it is drawn
    MuPdfContentPage *page = shown();
    // Zoom 2 with no animation, so the offset is read right away.
    page->setZoomScale(2, false);
    const QPointF before = page->contentOffset();
    // On a zoomed page a notch scrolls the page down instead of turning.
    turnWheel(page, -120);
    EXPECT_EQ(reader->currentPage(), 5);
    EXPECT_GT(page->contentOffset().y(), before.y());
}

// While a popover lies over the reader, keys leave the pages alone; Escape
// closes it as a press outside does, and the keys turn again.
TEST_F(ReaderScreen, EscapeClosesTheCatalogueAndKeysTurnOnlyWithNothingOverTheReader)
{
    ReaderViewController *reader = open(true, savedState(2));
    clickButton(reader, "catlogButton");
    QPointer popover = reader->findChild<platform::ui::Popover *>(QStringLiteral("catlogPopover"));
    ASSERT_NE(popover, nullptr);
    // With the catalogue open, Right leaves the page at 2.
    typeKey(window_, Qt::Key_Right);
    EXPECT_EQ(reader->currentPage(), 2);

    typeKey(window_, Qt::Key_Escape);
    // Sends the posted deletes, so the closed popover is gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull()) << "its delegate, the reader, let it go";
    typeKey(window_, Qt::Key_Right);
    EXPECT_EQ(reader->currentPage(), 3);
    // With nothing over the reader, Escape leaves it presented.
    typeKey(window_, Qt::Key_Escape);
    EXPECT_EQ(root_->presentedViewController(), reader) << "Escape does not close the reader";
}

// A press while a page slides ends that turn at once and starts the next, so
// that every press and notch counts however quickly they come.
TEST_F(ReaderScreen, APressDuringATurnEndsItAtOnceAndTurnsAgain)
{
    ReaderViewController *reader = open(true, savedState(3));
    auto *pages = child<platform::ui::PagingScrollView>(reader, "theScrollView");
    // Animations on, so the turn slides instead of jumping.
    platform::ui::Animation::setEnabled(true);
    typeKey(window_, Qt::Key_Right);
    ASSERT_TRUE(pages->isAnimatingOffset());
    // A second press mid-slide ends the first turn on page 4 and starts the next.
    typeKey(window_, Qt::Key_Right);
    EXPECT_EQ(reader->currentPage(), 4) << "the first turn ended on its page";
    // A notch during that slide counts as one more turn, to 5.
    turnWheel(reader->contentViews().value(4), -120);
    EXPECT_EQ(reader->currentPage(), 5);
    const bool ended = QTest::qWaitFor([pages] { return !pages->isAnimatingOffset(); }, testsupport::kHangDeadlineMs);
    // Turned off before the ASSERT, so a failure does not leave animations on.
    platform::ui::Animation::setEnabled(false);
    ASSERT_TRUE(ended);
    readertest::settle();
    // The two key presses and the notch turned three pages in all, from 3 to 6.
    EXPECT_EQ(reader->currentPage(), 6);
    EXPECT_EQ(reader->contentViews().value(6)->x(), qRound(pages->contentOffset().x()));

    platform::ui::Animation::setEnabled(true);
    // Left starts a slide; Home pressed during it still goes to page 1.
    typeKey(window_, Qt::Key_Left);
    typeKey(window_, Qt::Key_Home);
    platform::ui::Animation::setEnabled(false);
    EXPECT_EQ(reader->currentPage(), 1) << "Home during a turn goes to the first page";
}
