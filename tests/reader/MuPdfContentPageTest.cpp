/*
 * Tests the view that shows one document page: its fit-size image, zoomed tiles, dragging,
 * Ctrl+wheel zoom, pages that cannot be drawn, and link hit-testing. The fixture opens a
 * DocumentHandle on first use, keeps it in doc_, and closes it in TearDown before letting pending
 * work settle. Page views are children of Host, which counts the mouse presses the page lets
 * through. Images are compared pixel for pixel with what readertest::mutoolDraw produces at the
 * same size. Tapper attaches a tap recogniser and converts page points through the view's zoom and
 * offset, so taps are tested at any scale.
 */
#include "reader/MuPdfContentPage.h"
#include "ReaderFixtures.h"
#include "ReaderTestSupport.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "reader/MuPdfEngine.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using readerfixtures::Guide;

namespace {

// Stands where the reader's paging view will: it counts the presses that
// reach it.
class Host : public QWidget {
public:
    int presses = 0;

protected:
    // Only presses that the page view passes on reach here.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

class MuPdfContentPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 768x1024 is also the default page bounds, so a default view covers the host.
        host_.resize(768, 1024);
        host_.show();
    }
    void TearDown() override
    {
        // The handle is closed before settling, so background work queued by the test finishes
        // against a closed document rather than outliving the fixture.
        if (doc_)
            doc_->close();
        readertest::settle();
    }

    // Keeping the handle in doc_ means later shownPage calls reuse it; tests switch files by
    // resetting doc_ first.
    std::shared_ptr<DocumentHandle> open(const QString &name)
    {
        doc_ = DocumentHandle::open(files_.path(name));
        return doc_;
    }
    // A page view of guide.pdf (or of name) with its first image shown.
    MuPdfContentPage *shownPage(int page, QSize bounds = {768, 1024}, const QString &name = "guide.pdf")
    {
        // The view belongs to host_ and goes away with it unless the test deletes it earlier.
        auto *view = new MuPdfContentPage(QRect(QPoint(), bounds), doc_ ? doc_ : open(name), page, &host_);
        view->show();
        // EXPECT rather than ASSERT, so the view is returned even if its image never comes and the
        // caller's own checks fail.
        EXPECT_TRUE(readertest::waitUntil([view] { return view->imageView() != nullptr; }));
        return view;
    }

    readertest::GuideFolder files_;
    Host host_;
    std::shared_ptr<DocumentHandle> doc_;
};

TEST_F(MuPdfContentPageTest, PagesAreDrawnAsTheEngineDrawsThemAtTheFitSize)
{
    // Fit sizes keep the page's shape inside the bounds: 768x1024 gives 768x993 for page 1,
    // 768x542 for landscape page 2, and 682x1024 when the height decides, as for pack.zip.
    const struct {
        const char *file;
        int page;
        QSize bounds;
        QSize fit;
    } cases[] = {
        {"guide.pdf", 1, {768, 1024}, {768, 993}}, {"guide.pdf", 1, {300, 400}, {300, 388}},
        {"guide.pdf", 2, {768, 1024}, {768, 542}}, {"guide.pdf", 3, {768, 1024}, {768, 1024}},
        {"pack.zip", 1, {768, 1024}, {682, 1024}},
    };
    for (const auto &c : cases) {
        // Clearing the handle makes shownPage open this case's file.
        doc_.reset();
        MuPdfContentPage *view = shownPage(c.page, c.bounds, c.file);
        ASSERT_TRUE(view->imageView()) << c.file << " " << c.page;
        const QImage image = readertest::asRgb(view->imageView()->image());
        EXPECT_EQ(image.size(), c.fit) << c.file << " " << c.page;
        EXPECT_TRUE(image == readertest::mutoolDraw(files_.path(c.file), c.page, c.fit.width(), c.fit.height()))
            << c.file << " " << c.page << " at " << c.bounds.width();
        delete view;
    }
}

// Two steps of 0.5 from 1.0 reach 2.0, and the tile covers the view's size at the content offset.
TEST_F(MuPdfContentPageTest, AZoomedTileMatchesTheEnginesDrawingOfThatArea)
{
    MuPdfContentPage *view = shownPage(1);
    view->zoomIncrement();
    view->zoomIncrement();
    ASSERT_EQ(view->zoomScale(), 2.0);
    view->setContentOffset({100, 200});
    view->loadTile();
    ASSERT_TRUE(readertest::waitUntil([view] { return view->tileView() != nullptr; }));
    EXPECT_EQ(view->tileView()->geometry(), QRect(100, 200, 768, 1024));

    // The engine drawing at twice the fit (1536x1986), cropped at (100, 200), must match the tile
    // exactly.
    const QImage whole = readertest::mutoolDraw(files_.path("guide.pdf"), 1, 2 * 768, 2 * 993);
    EXPECT_TRUE(readertest::asRgb(view->tileView()->image()) == whole.copy(100, 200, 768, 1024));
}

TEST_F(MuPdfContentPageTest, TilesAreDrawnOnlyAboveTheFitAndOnlyWhileStillWanted)
{
    MuPdfContentPage *view = shownPage(1);
    // A scale barely above 1 draws no tile.
    view->setZoomScale(1.005, false);
    readertest::settle();
    EXPECT_FALSE(view->tileView());

    // A new zoom before the tile arrives: the tile is dropped.
    view->setZoomScale(1.5, false);
    // Zooming back before the tile arrives means the tile is dropped and never shown.
    view->setZoomScale(1.0, false);
    readertest::settle();
    EXPECT_FALSE(view->tileView());

    // Letting go after a zoom draws the visible part; a new zoom takes it away.
    view->setZoomScale(1.5, false);
    ASSERT_TRUE(readertest::waitUntil([view] { return view->tileView() != nullptr; }));
    EXPECT_EQ(view->tileView()->geometry(), QRect(QPoint(view->contentOffset().toPoint()), view->size()));
    // zoomReset takes the tile away at once, with no settle needed.
    view->zoomReset();
    EXPECT_FALSE(view->tileView());
}

TEST_F(MuPdfContentPageTest, DraggingAZoomedPageDrawsATileWhereItStops)
{
    // At the fit there is nothing to pan, so the press reaches host_ and bumps its count to 1.
    MuPdfContentPage *view = shownPage(1);
    // With nothing to pan the press goes on to the view beneath.
    QTest::mousePress(view, Qt::LeftButton, {}, {400, 500});
    QTest::mouseRelease(view, Qt::LeftButton, {}, {400, 500});
    EXPECT_EQ(host_.presses, 1);

    view->setZoomScale(2.0, false);
    view->setContentOffset({0, 0});
    readertest::settle();
    QTest::mousePress(view, Qt::LeftButton, {}, {400, 500});
    QTest::mouseMove(view, {300, 300});
    QTest::mouseRelease(view, Qt::LeftButton, {}, {300, 300});
    // Dragging from (400, 500) to (300, 300) moves the content by the opposite amount, (100, 200);
    // the count stays 1 because the zoomed view keeps the press.
    EXPECT_EQ(view->contentOffset(), QPointF(100, 200));
    EXPECT_EQ(host_.presses, 1);
    EXPECT_TRUE(readertest::waitUntil(
        [view] { return view->tileView() && view->tileView()->geometry() == QRect(100, 200, 768, 1024); }));
}

TEST_F(MuPdfContentPageTest, CtrlWheelZoomsAboutThePointerAndDrawsATileOncePaused)
{
    MuPdfContentPage *view = shownPage(1);
    // With the manual clock held at 0, the pause that triggers a tile cannot elapse until the test
    // advances it.
    platform::foundation::Clock::useManual(0);
    const QPointF pointer(200, 300);
    auto pagePointUnder = [&] {
        // Converts the pointer to page coordinates: add the scroll offset, remove the image's
        // origin, then divide by the scale.
        return (pointer + view->contentOffset() - view->imageView()->pos()) / view->zoomScale();
    };
    const QPointF before = pagePointUnder();
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(pointer, view->mapToGlobal(pointer), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    EXPECT_GT(view->zoomScale(), 1.5);
    // The page point under the pointer moves less than one point, so the zoom is anchored at the
    // pointer.
    EXPECT_NEAR(pagePointUnder().x(), before.x(), 1);
    EXPECT_NEAR(pagePointUnder().y(), before.y(), 1);
    readertest::settle();
    EXPECT_FALSE(view->tileView());

    // Moving the clock on 250 and returning to real time lets the paused-zoom tile be drawn.
    platform::foundation::Clock::advance(250);
    platform::foundation::Clock::useReal();
    EXPECT_TRUE(readertest::waitUntil([view] { return view->tileView() != nullptr; }));
}

TEST_F(MuPdfContentPageTest, WithoutADrawablePageOnlyTheSpinnerShows)
{
    open("guide.pdf");
    const struct {
        std::shared_ptr<DocumentHandle> doc;
        int page;
    } cases[] = {{nullptr, 1}, {doc_, 0}, {doc_, 4}};
    for (const auto &c : cases) {
        MuPdfContentPage view({0, 0, 768, 1024}, c.doc, c.page, &host_);
        readertest::settle();
        EXPECT_FALSE(view.imageView()) << c.page;
        EXPECT_TRUE(view.findChild<platform::ui::ActivityIndicatorView *>()) << c.page;
        // The view's tag is the page number it was given, even when nothing is drawn.
        EXPECT_EQ(platform::ui::View::tag(&view), c.page);
    }
}

TEST_F(MuPdfContentPageTest, APageThatCannotLoadShowsAPlaceholderAndNoTile)
{
    using readerfixtures::Overstated;
    open("overstated.pdf");
    // overstated.pdf reports more pages than can be drawn; lostPage is one of those that cannot
    // load.
    ASSERT_EQ(doc_->pageCount(), Overstated::pageCount);
    MuPdfContentPage *shown = shownPage(Overstated::lostPage - 1);
    EXPECT_FALSE(shown->pageFailed());
    // The page before it draws normally, with a white corner.
    EXPECT_EQ(readertest::asRgb(shown->imageView()->image()).pixelColor(0, 0), QColor(Qt::white));

    MuPdfContentPage *lost = shownPage(Overstated::lostPage);
    EXPECT_TRUE(lost->pageFailed());
    EXPECT_FALSE(lost->findChild<platform::ui::ActivityIndicatorView *>());
    // The placeholder is the same image failedPageImage gives for this size and screen scale, and
    // no spinner remains.
    const QImage placeholder = PageImageView::failedPageImage(lost->size(), MuPdfEngine::screenScale());
    EXPECT_TRUE(readertest::asRgb(lost->imageView()->image()) == readertest::asRgb(placeholder));
    lost->setZoomScale(2.0, false);
    lost->loadTile();
    readertest::settle();
    EXPECT_FALSE(lost->tileView());
}

TEST_F(MuPdfContentPageTest, ARemovedViewNeverShowsItsImage)
{
    open("guide.pdf");
    QPointer<MuPdfContentPage> view = new MuPdfContentPage({0, 0, 768, 1024}, doc_, 1, &host_);
    // Removed before its image arrives: the QPointer is null if the view was deleted, and
    // otherwise it must have no image.
    view->removeFromSuperview();
    readertest::settle();
    EXPECT_TRUE(!view || !view->imageView());
}

TEST_F(MuPdfContentPageTest, ZoomStepsByAHalfBetweenOneAndThree)
{
    MuPdfContentPage *view = shownPage(1);
    std::vector<double> seen;
    for (int i = 0; i < 5; ++i) {
        view->zoomIncrement();
        seen.push_back(view->zoomScale());
    }
    for (int i = 0; i < 5; ++i) {
        view->zoomDecrement();
        seen.push_back(view->zoomScale());
    }
    // Steps of 0.5, held at 3.0 going up and at 1.0 going down.
    EXPECT_EQ(seen, std::vector<double>({1.5, 2.0, 2.5, 3.0, 3.0, 2.5, 2.0, 1.5, 1.0, 1.0}));
    view->setZoomScale(2.8, false);
    view->zoomIncrement();
    // From 2.8 an increment stops at 3.0 rather than going to 3.3.
    EXPECT_EQ(view->zoomScale(), 3.0);
    // The zoomed image keeps the page's proportions and fills the content.
    EXPECT_EQ(view->contentSize(), QSizeF(3 * 768, 3 * 993));
}

TEST_F(MuPdfContentPageTest, AMuchLargerViewDrawsThePageAgainAtTheNewFit)
{
    MuPdfContentPage *view = shownPage(1, {300, 400});
    const QImage small = view->imageView()->image();
    ASSERT_EQ(small.size(), QSize(300, 388));

    // A few points more only stretch the image.
    view->resize(305, 405);
    view->willRotate();
    readertest::settle();
    EXPECT_EQ(view->imageView()->image().cacheKey(), small.cacheKey());
    EXPECT_EQ(view->imageView()->size(), QSize(300, 388));

    view->resize(600, 800);
    view->zoomReset();
    // After a larger resize, zoomReset resizes the image view to the new fit at once, and the
    // sharper 600-wide drawing arrives later.
    EXPECT_EQ(view->imageView()->size(), QSize(600, 776));
    ASSERT_TRUE(readertest::waitUntil([view] { return view->imageView()->image().width() == 600; }));
    EXPECT_EQ(view->imageView()->image().height(), 776);
}

// Taps on a page view through a recogniser, as the reader screen makes them.
class Tapper {
public:
    // The recogniser's callback captures this, so a Tapper must outlive the clicks it makes; it
    // records the URL singleTap returns.
    explicit Tapper(MuPdfContentPage *view)
        : view_(view)
        , recognizer_([this](platform::ui::TapGestureRecognizer *r) { url_ = view_->singleTap(r); })
    {
        recognizer_.addToView(view);
    }
    // pagePoint in page points, as the view shows it at its zoom and offset.
    QUrl tapPage(QPointF pagePoint)
    {
        // g is content width per page point, i.e. fit times zoom; for page 2 at the fit it is 768
        // / 842, about 0.912.
        const double g = view_->contentSize().width() / view_->pageSize().width();
        const QPointF inContent = pagePoint * g + view_->imageView()->pos();
        // Subtracting the scroll offset turns content coordinates into the view point to click.
        return tapView((inContent - view_->contentOffset()).toPoint());
    }
    QUrl tapView(QPoint point)
    {
        // The sentinel shows a click the recogniser never handled as about:none, not as the
        // previous tap's URL.
        url_ = QUrl("about:none");
        QTest::mouseClick(view_, Qt::LeftButton, {}, point);
        return url_;
    }

private:
    MuPdfContentPage *view_;
    platform::ui::TapGestureRecognizer recognizer_;
    QUrl url_;
};

TEST_F(MuPdfContentPageTest, KeepsOnlyAddressLinksInThePagesOrder)
{
    MuPdfContentPage *view = shownPage(1);
    // Links arrive after the image, so the test waits for them.
    ASSERT_TRUE(readertest::waitUntil([view] { return !view->links().isEmpty(); }));
    std::vector<std::pair<QString, QRectF>> links;
    for (const auto &link : view->links())
        links.emplace_back(link.linkUrl, link.rect);
    std::vector<std::pair<QString, QRectF>> expected;
    for (const auto &link : Guide::uriLinks())
        expected.emplace_back(link.uri, link.rect);
    // The address with a Chinese character is kept, without a URL.
    expected.emplace_back(QString(), Guide::nonAsciiLinkRect());
    // Only web-address links are kept, in page order, with their page rectangles.
    EXPECT_EQ(links, expected);

    doc_.reset();
    MuPdfContentPage *comic = shownPage(1, {768, 1024}, "pack.zip");
    readertest::settle();
    // A comic pack has no links at all.
    EXPECT_TRUE(comic->links().isEmpty());
}

TEST_F(MuPdfContentPageTest, ATapAnswersWithTheFirstAddressLinkUnderIt)
{
    MuPdfContentPage *view = shownPage(1);
    ASSERT_TRUE(readertest::waitUntil([view] { return !view->links().isEmpty(); }));
    Tapper tapper(view);
    const auto links = Guide::uriLinks();
    const auto foreign = Guide::foreignSchemeLinks();
    const struct {
        QPointF point;
        QUrl url;
    } cases[] = {
        {links[0].rect.center(), QUrl(links[0].uri)},
        {links[1].rect.center(), QUrl(links[1].uri)},
        {links[4].rect.center(), QUrl(links[4].uri)},
        {links[5].rect.center(), QUrl(links[5].uri)},
        {links[6].rect.center(), QUrl("http://guides.example.org/UPPER")},
        // The raw space is sent percent-encoded.
        {links[7].rect.center(), QUrl::fromEncoded("http://guides.example.org/old%20town/map")},
        // Where two links overlap the first in the page's order wins.
        {{160, 230}, QUrl(links[2].uri)},
        {{250, 250}, QUrl(links[3].uri)},
        {Guide::internalLinkRect().center(), QUrl()},
        {Guide::fileLinkRect().center(), QUrl()},
        {Guide::launchLinkRect().center(), QUrl()},
        {Guide::nonAsciiLinkRect().center(), QUrl()},
        {foreign[0].rect.center(), QUrl()},
        {foreign[1].rect.center(), QUrl()},
        {foreign[2].rect.center(), QUrl()},
        {Guide::emptyArea().center(), QUrl()},
    };
    // Each point is in page coordinates, and Tapper converts it for the current zoom and offset.
    for (const auto &c : cases)
        EXPECT_EQ(tapper.tapPage(c.point), c.url) << c.point.x() << "," << c.point.y();

    // Zoomed in and scrolled, the link's area grows and moves with the page.
    view->setZoomScale(2.0, false);
    view->setContentOffset({30, 150});
    for (const auto &c : cases)
        EXPECT_EQ(tapper.tapPage(c.point), c.url) << "zoomed " << c.point.x() << "," << c.point.y();
}

TEST_F(MuPdfContentPageTest, TheBandBesideACentredPageHoldsNoLinks)
{
    MuPdfContentPage *view = shownPage(2);
    ASSERT_TRUE(readertest::waitUntil([view] { return !view->links().isEmpty(); }));
    // A landscape page is centred: (1024 - 542) / 2 puts its top at 241.
    ASSERT_EQ(view->imageView()->geometry(), QRect(0, 241, 768, 542));
    Tapper tapper(view);
    const auto link = Guide::landscapeLink();
    const double g = 768.0 / 842;
    EXPECT_EQ(tapper.tapPage(link.rect.center()), QUrl(link.uri));
    // (400, 100) lies in the blank band above the page, where no link can be.
    EXPECT_EQ(tapper.tapView({400, 100}), QUrl());
    // Where the link would lie if the page were not centred.
    EXPECT_EQ(tapper.tapView((link.rect.center() * g).toPoint()), QUrl());
}

} // namespace
