/*
 * Widget tests for PoiPicturesScrollerViewController, the photo browser. It shows a large paging
 * view of photos, a strip of thumbnails and a title, fed by pages from /api/poi/get_pic_list on
 * the fixture's server. open presents it from an opener view controller and waits for the first
 * page. Helpers find its parts by object name and read the title, the large views, thumbnail
 * borders and the picture requests the server recorded. Tests drive it with key presses, clicks,
 * drags and wheel notches, and set server faults to hold back or break page answers.
 */
#include "PoiServerFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/PagingScrollView.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "poi/PoiPicturesScrollerViewController.h"
#include "support/DeferredDeletes.h"
#include "support/Drag.h"
#include "support/HangDeadline.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"
#include "support/Wheel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

using testsupport::Fault;

namespace {

const QString kPath = QStringLiteral("/api/poi/get_pic_list");
// The sample POIs: 205 photos (ids 101001 to 101205, newest first), one, none.
constexpr qint32 kManyPhotos = 101;
constexpr qint32 kOnePhoto = 106;
constexpr qint32 kNoPhotos = 105;

// A page answer of count photos, ids from newest down; their addresses are
// not web ones, so the placeholders stay and nothing is fetched. Kept short:
// the server takes canned answers of a few kilobytes.
QByteArray photoPage(int count, int newest)
{
    // Builds {"status":1,"data":{"photo_list":[...]}} with one object per photo holding url
    // "p<id>/" and id; photoPage(3, 5200) lists 5200, 5199, 5198.
    QJsonArray list;
    for (int id = newest; id > newest - count; --id)
        list.append(QJsonObject{{"url", QStringLiteral("p%1/").arg(id)}, {"id", id}});
    return QJsonDocument(QJsonObject{{"status", 1}, {"data", QJsonObject{{"photo_list", list}}}})
        .toJson(QJsonDocument::Compact);
}

class PoiPicturesScrollerViewControllerTest : public PoiServerTest {
protected:
    void SetUp() override
    {
        PoiServerTest::SetUp();
        // Controllers the opener presents appear inside the test window.
        window.addSubview(&opener);
    }
    void TearDown() override
    {
        // Dismisses a browser the test left open before the fixture tears down.
        if (opener.presentedViewController())
            opener.dismissViewController(false);
        PoiServerTest::TearDown();
    }

    // Presented as the POI panel presents it; waits for the first page's answer.
    void open(qint32 poiId, qint32 total)
    {
        // browser is a QPointer, so it reads null once the presented controller is deleted.
        browser = new PoiPicturesScrollerViewController(poiId, total);
        opener.presentViewController(browser, true);
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
    }
    template <class Widget = QWidget>
    Widget *part(const QString &name) const
    {
        // Searches the whole tree under the browser's view; returns null when no part has that
        // name.
        return browser->view()->findChild<Widget *>(name);
    }
    platform::ui::PagingScrollView *large() const { return part<platform::ui::PagingScrollView>("poiPicturesLarge"); }
    platform::ui::ScrollView *strip() const { return part<platform::ui::ScrollView>("poiPicturesStrip"); }
    QString title() const { return part<QLabel>("poiPicturesTitle")->text(); }
    // The photos whose large views exist, in order.
    QList<int> largeViews() const
    {
        // Only visible direct children of the large content view count. The photo number comes
        // from the name after "poiPictureLarge", so "poiPictureLarge12" gives 12.
        QList<int> photos;
        for (QWidget *view : large()->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (view->isVisible())
                photos << view->objectName().mid(QStringLiteral("poiPictureLarge").size()).toInt();
        std::sort(photos.begin(), photos.end());
        return photos;
    }
    QColor borderOf(int thumbnail) const
    {
        // Samples pixel (2, 75) of the thumbnail's grab, at its left edge halfway down a 150-high
        // frame; gives an invalid QColor when the thumbnail has no view.
        auto *view = part(QStringLiteral("poiPictureThumbnail%1").arg(thumbnail));
        return view ? view->grab().toImage().pixelColor(2, 75) : QColor();
    }
    // Only the thumbnails in sight and one on each side have views, each on its photo's frame.
    void expectThumbnailsInSight() const
    {
        // At most eight thumbnail views may exist at once. Each thumbnail in sight must be at 20 +
        // 170 * n, so thumbnail 3 is at (530, 20, 150, 150).
        EXPECT_LE(strip()->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 8);
        const QRectF sight(strip()->contentOffset(), strip()->size());
        for (int photo = 0; photo < browser->imagesArray().size(); ++photo) {
            const QRect frame(20 + 170 * photo, 20, 150, 150);
            if (!sight.intersects(frame))
                continue;
            QWidget *thumbnail = part(QStringLiteral("poiPictureThumbnail%1").arg(photo));
            ASSERT_TRUE(thumbnail && thumbnail->isVisible()) << photo;
            EXPECT_EQ(thumbnail->geometry(), frame) << photo;
        }
    }
    // The sample POI's photos whose picture of that size ("_80", "_670") was asked for, by number.
    std::string picturesAsked(const QString &size) const
    {
        // Keeps paths under /poi_pictures/101/ that end in the size and cuts the size off the last
        // segment, leaving the photo's number. The numbers are sorted as strings.
        QStringList photos;
        for (const testsupport::RecordedRequest &request : server.requests())
            if (request.path.startsWith(QStringLiteral("/poi_pictures/%1/").arg(kManyPhotos))
                && request.path.endsWith(size))
                photos << request.path.section('/', -1).chopped(size.size());
        photos.sort();
        return photos.join(' ').toStdString();
    }
    // The widgets alive that hold a large picture, by name.
    static std::string largePicturesHeld()
    {
        // Pending deferred deletions run first, so widgets already scheduled for deletion are not
        // counted; a label holds a large picture when its pixmap is 670 wide.
        testsupport::runDeferredDeletes();
        QStringList names;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *label = qobject_cast<QLabel *>(widget); label && label->pixmap().width() == 670)
                names << label->objectName();
        names.sort();
        return names.join(' ').toStdString();
    }
    // Keys go straight to the large view, unlike the press helper in the quick-press test, which
    // types to the window's focus.
    void key(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(large(), key);
    }

    platform::ui::ViewController opener;
    QPointer<PoiPicturesScrollerViewController> browser;
};

TEST_F(PoiPicturesScrollerViewControllerTest, ShowsTheFirstPageWithItsTitleAndTheFirstThumbnailHighlighted)
{
    open(kManyPhotos, 205);
    // The view fills 768 x 1024. The large view spans y 44 to 804 (760 high) and the strip y 804
    // to 1004.
    EXPECT_EQ(browser->view()->geometry(), QRect(0, 0, 768, 1024));
    EXPECT_EQ(large()->geometry(), QRect(0, 44, 768, 760));
    EXPECT_EQ(part("poiPicturesStrip")->geometry(), QRect(0, 804, 768, 200));
    EXPECT_EQ(part("poiPicturesCloseButton")->geometry(), QRect(15, 8, 50, 29));
    ASSERT_EQ(browser->imagesArray().size(), 200);
    EXPECT_EQ(browser->imagesArray().first().imageIdStr, QStringLiteral("101205"));
    EXPECT_EQ(title(), QStringLiteral("1/205"));
    EXPECT_EQ(largeViews(), (QList<int>{0, 1}));
    // 200 photos loaded, each 768 wide.
    EXPECT_EQ(large()->contentSize(), QSizeF(768 * 200, 760));
    // The selected thumbnail shows the highlight colour at its border; the others show white.
    EXPECT_EQ(borderOf(0), QColor(23, 120, 76));
    EXPECT_EQ(borderOf(1), QColor(Qt::white));
    // The drawn photos replace the placeholders.
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    auto *first = part<platform::ui::RoundedImageLabel>("poiPictureLarge0");
    // The placeholder has been replaced by the 670 x 447 picture.
    EXPECT_EQ(first->pixmap().size(), QSize(670, 447));
    QCoreApplication::processEvents();
    testsupport::Screenshots::save(&window, "poi-social", "photo-browser");
}

TEST_F(PoiPicturesScrollerViewControllerTest, KeysTurnThePhotosAndATapShowsOneAtOnce)
{
    open(kManyPhotos, 205);
    // One press turns to photo 1. Views then cover 0, 1 and 2, and the highlight moves to
    // thumbnail 1.
    key(Qt::Key_Right);
    EXPECT_EQ(title(), QStringLiteral("2/205"));
    EXPECT_EQ(largeViews(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(borderOf(0), QColor(Qt::white));
    EXPECT_EQ(borderOf(1), QColor(23, 120, 76));
    key(Qt::Key_Left);
    EXPECT_EQ(title(), QStringLiteral("1/205"));
    // Back on photo 0 only its own view is kept, as in the paging model's "back from 1 to 0".
    EXPECT_EQ(largeViews(), QList<int>{0});

    // The tap shows photo 3 at once at 3 * 768 = 2304, with views 2 and 3 only.
    QTest::mouseClick(part(QStringLiteral("poiPictureThumbnail3")), Qt::LeftButton);
    EXPECT_EQ(title(), QStringLiteral("4/205"));
    EXPECT_EQ(large()->contentOffset().x(), 3 * 768);
    EXPECT_EQ(largeViews(), (QList<int>{2, 3}));
    EXPECT_EQ(borderOf(3), QColor(23, 120, 76));
    EXPECT_EQ(borderOf(0), QColor(Qt::white));

    // Forward from 3 to 4 brings the strip along.
    key(Qt::Key_Right);
    // 360 is the x of thumbnail 2, 20 + 170 * 2.
    EXPECT_EQ(part<platform::ui::ScrollView>("poiPicturesStrip")->contentOffset().x(), 360);
}

// As on screen, with the photos sliding: presses and wheel notches a tenth of
// a second apart each move one photo, within the photos loaded, and a pull
// past either end still says so.
TEST_F(PoiPicturesScrollerViewControllerTest, EachPressAndNotchMovesOnePhotoHoweverQuicklyTheyCome)
{
    // Every page request gets these 30 photos (5200 down to 5171), matching the total of 30.
    server.setAnswer(kPath, 200, photoPage(30, 5200));
    open(kManyPhotos, 30);
    // The scope guard turns animation off again even when an assertion ends the test early.
    platform::ui::Animation::setEnabled(true);
    const auto animationsOff = qScopeGuard([] { platform::ui::Animation::setEnabled(false); });
    // Waits until the large view's offset animation has stopped, up to the hang deadline.
    const auto atRest = [&] {
        return QTest::qWaitFor([&] { return !large()->isAnimatingOffset(); }, testsupport::kHangDeadlineMs);
    };
    const auto press = [&](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(window.windowHandle(), key); // to the focus, as typed
            QTest::qWait(100);
        }
    };
    const auto notches = [&](int angleX, int times) {
        for (int i = 0; i < times; ++i) {
            // Notches of -120 move forward, as the trace below shows.
            testsupport::turnWheel(large(), {angleX, 0});
            QTest::qWait(100);
        }
    };

    // 10 presses go from 1 to 11, and 12 notches of -120 to 23. Then 3 notches of +120 and 2 Left
    // presses end on 18, resting at 17 * 768.
    press(Qt::Key_Right, 10);
    ASSERT_TRUE(atRest());
    EXPECT_EQ(title(), QStringLiteral("11/30"));
    notches(-120, 12);
    ASSERT_TRUE(atRest());
    EXPECT_EQ(title(), QStringLiteral("23/30"));
    notches(120, 3);
    press(Qt::Key_Left, 2);
    ASSERT_TRUE(atRest());
    EXPECT_EQ(title(), QStringLiteral("18/30"));
    EXPECT_EQ(large()->contentOffset().x(), 17 * 768);
    EXPECT_EQ(largeViews(), (QList<int>{16, 17, 18}));

    // 15 presses from 18 would pass 30; the browser stops at the last photo.
    press(Qt::Key_Right, 15);
    ASSERT_TRUE(atRest());
    EXPECT_EQ(title(), QStringLiteral("30/30")) << "no further than the last photo";
    // A 120 pull left on the last photo shows the last-page message while the drag is held.
    testsupport::drag(large(), {400, 300}, {-120, 0},
                      [&] { EXPECT_EQ(toast(browser->view()), QStringLiteral("当前已是最后一页")); });
    // 32 notches back from 30 stop at photo 1.
    notches(120, 32);
    ASSERT_TRUE(atRest());
    EXPECT_EQ(title(), QStringLiteral("1/30"));
    testsupport::drag(large(), {300, 300}, {120, 0},
                      [&] { EXPECT_EQ(toast(browser->view()), QStringLiteral("当前已是第一页")); });
}

// The strip draws the large pictures, decoded to the thumbnails' size and
// drawn whole: sharp, in the photos' proportions.
TEST_F(PoiPicturesScrollerViewControllerTest, TheStripShowsTheLargePicturesFittedIntoTheThumbnails)
{
    open(kManyPhotos, 205);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Photo i of the newest-first list is the POI's photo 205 - i.
    EXPECT_EQ(picturesAsked(QStringLiteral("_670")), "200 201 202 203 204 205")
        << "the thumbnails in sight and one past them, the large photos 0 and 1 among them";
    // No _80 pictures are asked for; the strip uses the _670 ones.
    EXPECT_EQ(picturesAsked(QStringLiteral("_80")), "");
    auto *thumbnail = part<platform::ui::RoundedImageLabel>("poiPictureThumbnail0");
    // 670 x 447 fitted to 150 wide is 150 x 100, since 447 * 150 / 670 is about 100.
    EXPECT_EQ(thumbnail->pixmap().size(), QSize(150, 100)) << "670 x 447 fitted into 150 x 150";
    EXPECT_TRUE(thumbnail->isAspectFit());
    // The picture is centred in the frame: (150 - 100) / 2 = 25.
    EXPECT_EQ(thumbnail->pictureRect(), QRectF(0, 25, 150, 100));
}

TEST_F(PoiPicturesScrollerViewControllerTest, TheStripRebindsAFewThumbnailsAsItScrolls)
{
    open(kManyPhotos, 205);
    expectThumbnailsInSight();
    // Three drags of 600 to the left leave the strip at 3 * 600 = 1800.
    for (int i = 0; i < 3; ++i)
        testsupport::drag(strip(), {700, 100}, {-600, 0});
    EXPECT_EQ(strip()->contentOffset().x(), 1800);
    expectThumbnailsInSight();

    // 150 presses select photo 150. The strip rests at thumbnail 148's x, 20 + 170 * 148 = 25180,
    // which is 150 * 170 - 320.
    key(Qt::Key_Right, 150);
    EXPECT_EQ(strip()->contentOffset().x(), 150 * 170 - 320);
    expectThumbnailsInSight();
    EXPECT_EQ(borderOf(150), QColor(23, 120, 76));

    QTest::mouseClick(part(QStringLiteral("poiPictureThumbnail151")), Qt::LeftButton);
    EXPECT_EQ(title(), QStringLiteral("152/205"));
    EXPECT_EQ(borderOf(151), QColor(23, 120, 76));
    EXPECT_EQ(borderOf(150), QColor(Qt::white));

    // The last page comes in; the thumbnails in sight stay the same views.
    key(Qt::Key_Right, 48);
    // 48 presses from 151 reach 199, the last photo loaded, which asks for the last page.
    // Thumbnail 198's view is kept to check that the append does not rebuild it.
    const QPointer<QWidget> shown = part(QStringLiteral("poiPictureThumbnail198"));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    ASSERT_EQ(browser->imagesArray().size(), 205);
    EXPECT_EQ(part(QStringLiteral("poiPictureThumbnail198")), shown.data());
    // Five more presses reach 204, so the title reads 205/205.
    key(Qt::Key_Right, 5);
    EXPECT_EQ(title(), QStringLiteral("205/205"));
    expectThumbnailsInSight();
}

TEST_F(PoiPicturesScrollerViewControllerTest, LargePicturesAreHeldOnlyAroundThePhotoShown)
{
    open(kManyPhotos, 205);
    // 40 presses reach photo 40, the tap selects 39, and 2 presses reach 41. Only 41 and its
    // neighbours 40 and 42 should still hold 670-wide pictures.
    key(Qt::Key_Right, 40);
    QTest::mouseClick(part(QStringLiteral("poiPictureThumbnail39")), Qt::LeftButton);
    key(Qt::Key_Right, 2);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(largePicturesHeld(), "poiPictureLarge40 poiPictureLarge41 poiPictureLarge42");
}

TEST_F(PoiPicturesScrollerViewControllerTest, TheLastPhotoLoadedAsksForTheRestOnceAtATime)
{
    open(kManyPhotos, 205);
    server.clearRequests();
    // The stall keeps the next page's request open.
    server.setFault(kPath, Fault::Stall);
    // 199 presses reach photo 199, the last one loaded.
    key(Qt::Key_Right, 199);
    EXPECT_EQ(title(), QStringLiteral("200/205"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(kPath).size() == 1; }, testsupport::kHangDeadlineMs));
    key(Qt::Key_Right, 2);
    EXPECT_EQ(server.requestsTo(kPath).size(), 1u) << "no second request while one runs";
    server.setFault(kPath, Fault::None);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // max_id is photo 199's id, 101205 - 199 = 101006. The answer runs 101006 to 101001, and only
    // five of those are new.
    EXPECT_EQ(server.requestsTo(kPath)[0].query.value("max_id"), QStringLiteral("101006"));
    ASSERT_EQ(browser->imagesArray().size(), 205) << "the repeated first photo of the page is left out";
    EXPECT_EQ(browser->imagesArray().last().imageIdStr, QStringLiteral("101001"));

    // Five presses reach 204; with all 205 held, no further page is asked for.
    key(Qt::Key_Right, 5);
    EXPECT_EQ(title(), QStringLiteral("205/205"));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(server.requestsTo(kPath).size(), 1u) << "all loaded";
}

// Presses past the last photo loaded while the next page loads are carried
// out when it comes, unless the browser has been turned back meanwhile.
TEST_F(PoiPicturesScrollerViewControllerTest, APressWhileTheNextPageLoadsIsCarriedOutWhenItComes)
{
    // back is the number of Left presses after the two pending Right presses; title is what should
    // show once the page has come.
    const struct {
        int back;
        QString title;
    } rows[] = {{0, QStringLiteral("202/205")}, {1, QStringLiteral("199/205")}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.back);
        open(kManyPhotos, 205);
        server.clearRequests();
        server.setFault(kPath, Fault::Stall);
        key(Qt::Key_Right, 199);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.requestsTo(kPath).size() == 1; }, testsupport::kHangDeadlineMs));
        key(Qt::Key_Right, 2);
        key(Qt::Key_Left, row.back);
        // While the page loads, the title stays at 200. One Left press moves it to 199 at once.
        EXPECT_EQ(title(), row.back ? row.title : QStringLiteral("200/205"));
        server.setFault(kPath, Fault::None);
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        ASSERT_EQ(browser->imagesArray().size(), 205);
        EXPECT_EQ(title(), row.title);
        // With no Left press, both pending presses are carried out, ending on 202. Otherwise the
        // browser stays on 199. The offset is (n - 1) * 768 either way.
        EXPECT_EQ(large()->contentOffset().x(), (row.title.section('/', 0, 0).toInt() - 1) * 768);
        // Dismissed so that the next row opens a new browser.
        opener.dismissViewController(false);
    }
}

TEST_F(PoiPicturesScrollerViewControllerTest, AFailedPageIsAskedForAgainByTheNextSwipeThere)
{
    open(kManyPhotos, 205);
    // The answer is dropped, so after 199 presses only the first 200 photos are held.
    server.setFault(kPath, Fault::Drop);
    key(Qt::Key_Right, 199);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(browser->imagesArray().size(), 200);
    server.setFault(kPath, Fault::None);
    // On the last photo held this press has nowhere to turn, but it asks for the page again.
    key(Qt::Key_Right);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(browser->imagesArray().size(), 205);
}

TEST_F(PoiPicturesScrollerViewControllerTest, PullingPastAnEndSaysSoOncePerSwipe)
{
    open(kManyPhotos, 205);
    // Pulling 120 right from photo 0 moves the offset below 0 while held and shows the first-page
    // message; on release the view returns to 0.
    testsupport::drag(large(), {300, 300}, {120, 0}, [&] {
        EXPECT_LT(large()->contentOffset().x(), 0);
        EXPECT_EQ(toast(browser->view()), QStringLiteral("当前已是第一页"));
    });
    EXPECT_EQ(large()->contentOffset().x(), 0);
    EXPECT_EQ(title(), QStringLiteral("1/205"));
}

TEST_F(PoiPicturesScrollerViewControllerTest, FewOrNoPhotosAndFailures)
{
    open(kOnePhoto, 1);
    EXPECT_EQ(title(), QStringLiteral("1/1"));
    EXPECT_EQ(largeViews(), QList<int>{0});
    // With one photo, Right has nowhere to go.
    key(Qt::Key_Right);
    EXPECT_EQ(title(), QStringLiteral("1/1"));
    opener.dismissViewController(false);

    // No photos give no title, even with a total of 2.
    open(kNoPhotos, 2);
    EXPECT_EQ(title(), QString()) << "no position over no photo, whatever the total";
    EXPECT_TRUE(largeViews().isEmpty());
    key(Qt::Key_Right);
    EXPECT_TRUE(largeViews().isEmpty());
    opener.dismissViewController(false);

    // A failed first page leaves the browser empty, without a title.
    server.setFault(kPath, Fault::Html);
    open(kManyPhotos, 205);
    EXPECT_EQ(title(), QString());
    EXPECT_TRUE(largeViews().isEmpty());
}

TEST_F(PoiPicturesScrollerViewControllerTest, OnlyWebAddressesAreFetched)
{
    // The answer lists two photos without ids: a file address and a web address on the fixture's
    // server.
    const QString drawn = server.baseUrl() + QStringLiteral("/poi_pictures/101/3_");
    server.setAnswer(
        kPath, 200,
        QStringLiteral(R"({"status":1,"data":{"photo_list":[{"url":"file:///etc/hostname#"},{"url":"%1"}]}})")
            .arg(drawn)
            .toUtf8());
    open(kManyPhotos, 2);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // The file address is not fetched, so photo 0 keeps its 150 x 150 placeholder; photo 1 is
    // drawn at 670 x 447.
    EXPECT_EQ(part<platform::ui::RoundedImageLabel>("poiPictureLarge0")->pixmap().size(), QSize(150, 150))
        << "the placeholder stays";
    EXPECT_EQ(part<platform::ui::RoundedImageLabel>("poiPictureLarge1")->pixmap().size(), QSize(670, 447));
}

TEST_F(PoiPicturesScrollerViewControllerTest, TheCloseButtonAndEscapeDismissIt)
{
    open(kOnePhoto, 1);
    QTest::mouseClick(part("poiPicturesCloseButton"), Qt::LeftButton);
    EXPECT_EQ(opener.presentedViewController(), nullptr);
    open(kOnePhoto, 1);
    QTest::keyClick(large(), Qt::Key_Escape);
    EXPECT_EQ(opener.presentedViewController(), nullptr);
}

TEST_F(PoiPicturesScrollerViewControllerTest, ThePhotosAlreadyHeldEndThePagingAndTheTitleCountsWhatCame)
{
    const struct {
        const char *what;
        int total;
        int answered; // photos in the answer to every page request
        std::size_t requests;
        QString firstTitle, lastTitle;
    } cases[] = {
        {"the same 100 photos at every page", 100000, 100, 2, "1/100000", "100/100"},
        {"a total below what came", 3, 100, 1, "1/100", "100/100"},
        {"no photo at all", 100000, 0, 1, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // reset clears the answers and requests of the previous case.
        server.reset();
        server.setAnswer(kPath, 200, photoPage(c.answered, 5200));
        open(kManyPhotos, c.total);
        EXPECT_EQ(title(), c.firstTitle);
        // Three rounds of 100 presses outrun the photos held, so each round ends on the last photo
        // and gives any page answer time to come.
        for (int round = 0; round < 3; ++round) {
            key(Qt::Key_Right, 100);
            ASSERT_TRUE(testsupport::waitForNetworkIdle());
        }
        // With the same 100 photos at every page, the second request adds nothing and paging ends
        // at 2 requests, with the total falling to 100. A total of 3 below 100 held asks nothing
        // more; no photos asks nothing more.
        EXPECT_EQ(server.requestsTo(kPath).size(), c.requests);
        EXPECT_EQ(browser->imagesArray().size(), c.answered);
        EXPECT_EQ(browser->paging().count(), c.answered);
        EXPECT_EQ(title(), c.lastTitle);
        opener.dismissViewController(false);
    }
}

} // namespace
