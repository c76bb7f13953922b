/*
 * Tests the POI header view, the star row maker, the three rich-text cleanings and the base-info
 * cell against fixed geometries, texts and delegate counts. FixedMeasurer swaps the global
 * TextMeasure function for its own lifetime so that label heights are predictable, and it restores
 * the default when it goes. HeaderTaps and LinkTaps count the delegate callbacks that taps
 * produce. HeaderTest shows a window before each test and builds headers at a fixed frame inside
 * it. Its helpers find children by object name and deliver clicks either to a named widget or to
 * whatever child lies under a point. Most tests loop over case tables under SCOPED_TRACE and
 * create and delete one view per case.
 */
#include "platform/foundation/Clock.h"
#include "platform/map/Annotation.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/PoiDetailBaseInfoCell.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/PoiHeaderView.h"
#include "poi/PoiRichText.h"
#include "poi/PoiStarMaker.h"
#include "support/HangGuard.h"
#include "support/TempHome.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using platform::foundation::Clock;
using platform::ui::LineBreakMode;
using platform::ui::TextMeasure;
using platform::ui::View;

namespace {

// Every text measures the height given for it (20 when not given), as wide as
// its box; the texts measured are kept.
class FixedMeasurer {
public:
    // Installs a measuring lambda that captures this, so the measurer must stay alive as long as
    // anything measures text.
    FixedMeasurer()
    {
        // Font, break mode and the last two arguments are ignored; the width comes back unchanged,
        // so only the height depends on the text.
        TextMeasure::setFunction([this](const QString &text, const QFont &, double width, LineBreakMode, double, int) {
            measured.append(text);
            // A text with no entry in heights measures 20 tall; for example, an empty string gives
            // 20.
            return QSizeF(width, heights.value(text, 20));
        });
    }
    // Resetting to an empty function keeps later measuring from reaching this object's captured
    // pointer after it is destroyed.
    ~FixedMeasurer() { TextMeasure::setFunction({}); }

    // Keyed by the exact string that reaches the measurer, which may differ from the string the
    // caller passed in, for example with its spaces removed.
    QHash<QString, double> heights;
    // Every measured text is appended in call order, duplicates included.
    QStringList measured;
};

// Counts each kind of header delegate callback separately, so a test can tell which control a tap
// reached.
struct HeaderTaps : QObject, PoiHeaderViewDelegate {
    int cover = 0, map = 0, addComment = 0, allComments = 0;
    void poiCoverTap() override { ++cover; }
    void poiMapTap() override { ++map; }
    void clickAddCommentButton() override { ++addComment; }
    void addAllCommentListView() override { ++allComments; }
};

// Counts map requests and records every site passed to goWeb, in order.
struct LinkTaps : QObject, PoiDetailBaseInfoCellDelegate {
    int maps = 0;
    QStringList sites;
    void getPoilistInfoAndTurnToMap() override { ++maps; }
    void goWeb(const QString &site) override { sites.append(site); }
};

// With the defaults this gives a position for which the header builds its mini map; callers pass
// other lat or lng strings to get the no-map cases.
PoiInfo positioned(const QString &lat = QStringLiteral("48.858200"), const QString &lng = QStringLiteral("2.294500"))
{
    return {{"poiId", "101"}, {"cateid", "32"}, {"lat", lat}, {"lng", lng}, {"_chineseTitle", "埃菲尔铁塔"}};
}

// Only direct children are read, in child order, and each object name loses its "poiStar" prefix;
// for example, "poiStarHalf" gives "Half".
QStringList starKinds(const QWidget *stars)
{
    QStringList kinds;
    for (const QWidget *star : stars->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        kinds.append(star->objectName().mid(QStringLiteral("poiStar").size()));
    return kinds;
}

class HeaderTest : public ::testing::Test {
protected:
    // The window is shown first so that children of views added to it can report isVisible() as
    // true.
    void SetUp() override { window.makeKeyAndVisible(); }

    // Each header is parented to the window at frame (20, 10, 630, 330) and reports to taps; the
    // caller deletes it.
    PoiHeaderView *header(const std::optional<PoiInfo> &info)
    {
        auto *view = new PoiHeaderView({20, 10, 630, 330}, info, &window);
        view->setDelegate(&taps);
        view->show();
        return view;
    }
    // A null point clicks the target's centre, so an explicit (0, 0) also lands on the centre
    // rather than on the corner.
    static void click(QWidget *root, const char *name, QPoint at = {})
    {
        auto *target = root->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(target, nullptr) << name;
        QTest::mouseClick(target, Qt::LeftButton, {}, at.isNull() ? target->rect().center() : at);
    }
    // Returns null when no descendant has that name.
    static QWidget *child(QWidget *root, const char *name) { return root->findChild<QWidget *>(QLatin1String(name)); }
    // A click where the window would deliver it: to the deepest view there
    // that takes presses.
    static void tapAt(QWidget *root, QPoint at)
    {
        // childAt gives the deepest visible child under the point, or null, in which case the root
        // takes the click; the point is mapped into the target's coordinates.
        QWidget *target = root->childAt(at);
        target = target ? target : root;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(root, at));
    }

    // Declared before the window so the temporary home outlasts it.
    testsupport::TempHome home;
    platform::ui::Window window;
    HeaderTaps taps;
};

TEST(PoiStarMaker, DrawsHalfStarsForOddGradesAndCapsAtFive)
{
    // Grades are counted in halves and capped at ten: 7 gives three full stars, one half and one
    // grey; 12 gives five full stars.
    const std::pair<int, const char *> cases[] = {{7, "Full Full Full Half Grey"}, {10, "Full Full Full Full Full"},
                                                  {0, "Grey Grey Grey Grey Grey"}, {12, "Full Full Full Full Full"},
                                                  {1, "Half Grey Grey Grey Grey"}, {4, "Full Full Grey Grey Grey"}};
    for (const auto &[grade, kinds] : cases) {
        SCOPED_TRACE(grade);
        // Image names are given in the order full, half, grey.
        PoiStarMaker stars({"poi_detaile_header_star", "poi_detaile_header_halfstar", "poi_detaile_header_graystar"},
                           {10, 9, 129, 23}, grade);
        stars.makePoiStar();
        // A second call checks that the stars are built once and never appended a second time.
        stars.makePoiStar();
        EXPECT_EQ(starKinds(&stars).join(' '), QLatin1String(kinds)) << "once, however often it is asked";
    }
}

TEST(PoiStarMaker, SmallFrameHasSmallStars)
{
    // The expected frames imply 15-point stars stepping by 23 when the frame is 15 tall, so index
    // 2 sits at 46.
    EXPECT_EQ(PoiStarMaker::starFrame({105, 36, 91, 15}, 2), QRect(46, 0, 15, 15));
    // When the frame is 23 tall the stars are 23 points and step by 31, so index 4 sits at 124 and
    // ends at 147.
    EXPECT_EQ(PoiStarMaker::starFrame({10, 9, 129, 23}, 4), QRect(124, 0, 23, 23));
    // A frame only 16 tall already gets the large stars; index 1 sits at 31.
    EXPECT_EQ(PoiStarMaker::starFrame({105, 36, 91, 16}, 1), QRect(31, 0, 23, 23));
}

TEST_F(HeaderTest, FillingShowsStarsCountsAndTheBadgeByPhotoCount)
{
    struct Case {
        int photos;
        QRect badge;
        int comments;
        int wordX;
    };
    // The badge is 40 wide for up to two digits, 50 for three and 60 for four. The word shifts to
    // x 25, 30, 40 or 50 as the comment count has one to four digits.
    const Case cases[] = {{9, {270, 8, 40, 20}, 0, 25},       {10, {271, 8, 40, 20}, 10, 30},
                          {999, {271, 8, 50, 20}, 99, 30},    {1000, {268, 8, 60, 20}, 100, 40},
                          {9999, {268, 8, 60, 20}, 1000, 50}, {0, {270, 8, 40, 20}, 9, 25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.photos);
        // The header is built without a POI position, so it shows the map picture.
        PoiHeaderView *view = header(std::nullopt);
        QWidget *badge = View::viewWithTag(view, PoiHeaderView::kPhotoBadgeTag);
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->isVisible()) << "hidden until the details come";
        // A 7.9 rating is passed to check that it is truncated to grade 7, not rounded.
        view->setHeaderView({}, {}, 7.9f, c.comments, c.photos);
        EXPECT_EQ(badge->geometry(), c.badge);
        EXPECT_TRUE(badge->isVisible()) << "0 photos too";
        EXPECT_EQ(view->findChild<QLabel *>("poiPhotoCount")->text(), QStringLiteral("%1张").arg(c.photos));
        EXPECT_EQ(view->findChild<QLabel *>("poiCommentCount")->text(), QString::number(c.comments));
        auto *word = view->findChild<QLabel *>("poiCommentWord");
        EXPECT_EQ(word->geometry(), QRect(c.wordX, 41, 90, 16));
        EXPECT_EQ(word->text(), QStringLiteral("条点评"));
        auto *stars = view->findChild<PoiStarMaker *>("poiStars");
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->pos(), QPoint(10, 9));
        // The last star, at 124 and 23 wide, ends at 147, which is why the width must be at least
        // 147.
        EXPECT_EQ(stars->findChildren<QWidget *>().last()->geometry(), QRect(124, 0, 23, 23));
        EXPECT_GE(stars->width(), 147) << "the last star is shown whole";
        EXPECT_EQ(starKinds(stars).join(' '), QStringLiteral("Full Full Full Half Grey")) << "7.9 counts as 7";
        // A second fill must reuse the existing star maker, so exactly one remains.
        view->setHeaderView({}, {}, 10, 5, 5);
        EXPECT_EQ(view->findChildren<PoiStarMaker *>().size(), 1) << "filled once";
        delete view;
    }
}

// The server's counts are shown only while their places hold them: a
// negative or ten-digit count shows nothing rather than running over its
// word or out of its badge.
TEST_F(HeaderTest, CountsShowOnlyWithinTheRangeTheirPlacesHold)
{
    // Counts from 0 to 9999 are expected to show. Negative counts, 10000 and the int maximum blank
    // the labels and hide the badge.
    const struct {
        int count;
        bool shown;
    } cases[] = {{0, true},    {9, true},   {99, true},     {999, true},
                 {9999, true}, {-1, false}, {10000, false}, {std::numeric_limits<int>::max(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        PoiHeaderView *view = header(std::nullopt);
        view->setHeaderView({}, {}, 5, c.count, c.count);
        auto *photos = view->findChild<QLabel *>("poiPhotoCount");
        auto *count = view->findChild<QLabel *>("poiCommentCount");
        auto *word = view->findChild<QLabel *>("poiCommentWord");
        QWidget *badge = View::viewWithTag(view, PoiHeaderView::kPhotoBadgeTag);
        EXPECT_EQ(badge->isVisible(), c.shown);
        EXPECT_EQ(photos->text(), c.shown ? QStringLiteral("%1张").arg(c.count) : QString());
        EXPECT_EQ(count->text(), c.shown ? QString::number(c.count) : QString());
        EXPECT_EQ(word->text(), c.shown ? QStringLiteral("条点评") : QString());
        if (c.shown) {
            // As drawn in the labels' own fonts.
            const int photosEnd = photos->x() + QFontMetrics(photos->font()).horizontalAdvance(photos->text());
            EXPECT_LE(photosEnd, badge->geometry().right()) << "inside its badge";
            const int countEnd = count->x() + QFontMetrics(count->font()).horizontalAdvance(count->text());
            // geometry().right() is x + width - 1, so the + 1 lets the text end exactly at the
            // label's edge.
            EXPECT_LE(countEnd, count->geometry().right() + 1) << "inside its label";
            EXPECT_LE(countEnd, word->x()) << "before its word";
        }
        delete view;
    }
}

TEST_F(HeaderTest, WithoutAPositionTheMapIsAPictureThatTakesNoTap)
{
    PoiInfo noLat = positioned();
    noLat.remove("lat");
    // Every case here is expected to get no map: no info at all, info missing "lat", and the two
    // coordinate sets given.
    const std::optional<PoiInfo> cases[] = {std::nullopt, noLat, positioned("37.441898"),
                                            positioned("48.8", "-122.141899")};
    for (const auto &info : cases) {
        PoiHeaderView *view = header(info);
        EXPECT_EQ(view->mapView(), nullptr);
        QWidget *picture = child(view, "poiMapPicture");
        ASSERT_NE(picture, nullptr);
        // The picture takes the mini map's frame in the header's coordinates.
        EXPECT_EQ(picture->geometry(), QRect(335, 0, 293, 194));
        // (480, 100) lies inside the picture's frame (x 335 to 627, y 0 to 193), so it would be a
        // map tap if the picture took taps.
        tapAt(view, {480, 100});
        EXPECT_EQ(taps.map, 0);
        // The default picture is checked after a fill, with all counts at zero.
        view->setHeaderView({}, {}, 0, 0, 0);
        EXPECT_FALSE(static_cast<QLabel *>(picture)->pixmap().isNull()) << "the default map picture";
        delete view;
    }
}

TEST_F(HeaderTest, WithAPositionTheMiniMapShowsItsPinAndTapsOpenTheMap)
{
    PoiHeaderView *view = header(positioned());
    platform::map::MapView *map = view->mapView();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(child(view, "poiMiniMapBox")->geometry(), QRect(335, 0, 293, 194));
    // The map is taller than its 194-point box; the box's frame bounds what is seen of it.
    EXPECT_EQ(map->geometry(), QRect(0, 0, 293, 212));
    EXPECT_FALSE(map->isScrollEnabled());
    EXPECT_FALSE(map->isZoomEnabled());
    ASSERT_EQ(map->annotations().size(), 1);
    const platform::map::Coordinate pin = map->annotations().first()->coordinate();
    EXPECT_NEAR(pin.latitude, 48.8582, 1e-4);
    // The map is centred on its single pin.
    EXPECT_NEAR(map->centerCoordinate().latitude, pin.latitude, 1e-6);
    EXPECT_NEAR(map->centerCoordinate().longitude, pin.longitude, 1e-6);
    ASSERT_NE(map->logoView(), nullptr);
    EXPECT_EQ(map->logoView()->geometry(), QRect(0, 167, 80, 25));
    EXPECT_NE(map->tileSource(), nullptr);
    // The shade sits directly under the map box, from y 194, and is 10 tall.
    EXPECT_EQ(child(view, "poiMiniMapShade")->geometry(), QRect(335, 194, 293, 10));

    // The zoom is saved so the test can show that the tap opens the map through the delegate and
    // leaves the mini map unchanged.
    const double zoom = map->zoom();
    tapAt(view, {480, 100});
    EXPECT_EQ(taps.map, 1);
    EXPECT_EQ(map->zoom(), zoom) << "the mini map itself is inert";
}

TEST_F(HeaderTest, CoverCountAndAddCommentTapsReachTheDelegate)
{
    // A manual clock starting at 0 makes the add-comment throttle deterministic.
    Clock::useManual(0);
    PoiHeaderView *view = header(std::nullopt);
    view->setHeaderView({}, {}, 4, 12, 3);
    // (100, 100) lands on the cover. The next two points lie in the count row under the map area,
    // whose labels and stars pass the tap to the all-comments button.
    tapAt(view, {100, 100});
    tapAt(view, {335 + 15, 199 + 45});
    tapAt(view, {335 + 30, 199 + 15});
    EXPECT_EQ(taps.cover, 1);
    EXPECT_EQ(taps.allComments, 2) << "the labels and stars leave their taps to the button";

    click(view, "poiAddCommentButton");
    click(view, "poiAddCommentButton");
    // Both clicks happen at time 0, so only the first one is received.
    EXPECT_EQ(taps.addComment, 1) << "a second tap within 2 s is not received";
    Clock::advance(1999);
    // At 1999 ms the click is still dropped.
    click(view, "poiAddCommentButton");
    EXPECT_EQ(taps.addComment, 1);
    Clock::advance(1);
    // At 2000 ms the click is received. The earlier attempts at 0 and 1999 did not restart the
    // wait, so the 2 s run from the last tap that was received.
    click(view, "poiAddCommentButton");
    EXPECT_EQ(taps.addComment, 2);
}

TEST(PoiHeaderView, CoverIsTheCentredSquare)
{
    // A 300 x 100 image gives a 100 x 100 square from x offset (300 - 100) / 2 = 100, so the red
    // pixel at (100, 0) becomes (0, 0).
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::black);
    wide.setPixel(100, 0, qRgb(255, 0, 0));
    const QImage square = PoiHeaderView::produceImage(wide);
    EXPECT_EQ(square.size(), QSize(100, 100));
    EXPECT_EQ(square.pixel(0, 0), qRgb(255, 0, 0));
    // For 100 x 301 the offset is (301 - 100) / 2 = 100 by integer division, so the green pixel at
    // (0, 100) lands at (0, 0).
    QImage tall(100, 301, QImage::Format_RGB32);
    tall.fill(Qt::black);
    tall.setPixel(0, 100, qRgb(0, 255, 0));
    EXPECT_EQ(PoiHeaderView::produceImage(tall).pixel(0, 0), qRgb(0, 255, 0));
}

TEST(PoiRichText, CleaningsTurnServerMarkupIntoPlainText)
{
    struct Case {
        const char *text;
        const char *panel;
        const char *cell;
        const char *measured;
    };
    // The columns are: input, then the panel's cleaning, the cell's cleaning, and the measured
    // text. The panel drops every tag and the listed entities. The cell keeps unrecognised tags
    // such as <b> and &mdash; and turns \r\n into \n. The measured text is the cell text with
    // spaces removed.
    const Case cases[] = {
        {"<p>段一</p><p>段二<br>行</p>", "段一段二\n行", "段一段二\n行", "段一段二\n行"},
        {"Rue&nbsp;de Rivoli", "Ruede Rivoli", "Ruede Rivoli", "RuedeRivoli"},
        {"a\n\n\n\nb\n\n\nc", "a\n\nb\n\nc", "a\n\nb\n\nc", "a\n\nb\n\nc"},
        {"a\r\nb\tc", "abc", "a\nbc", "a\nbc"},
        {"a   b", "ab", "ab", "ab"},
        {"巴黎&harr;凡尔赛", "巴黎↔凡尔赛", "巴黎↔凡尔赛", "巴黎↔凡尔赛"},
        {"&ldquo;铁娘子&rdquo;", "铁娘子", "铁娘子", "铁娘子"},
        {"<b>粗</b>&mdash;<div>x</div>", "粗x", "<b>粗</b>&mdash;x", "<b>粗</b>&mdash;x"},
        {"<span>一</span><br />\r\n二", "一\n二", "一\n\n二", "一\n\n二"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(PoiDetaileViewController::deleteRichText(text), QString::fromUtf8(c.panel));
        EXPECT_EQ(PoiDetailBaseInfoCell::deleteRichText(text), QString::fromUtf8(c.cell));
        EXPECT_EQ(PoiRichText::measuredText(text), QString::fromUtf8(c.measured));
    }
}

// Unclosed, nested and broken markup cleans as each replacement in turn does,
// and a megabyte of it cleans at once: each cleaning is one pass per step,
// where a "<" left open used to be looked past to the end of the text.
TEST(PoiRichText, HostileTextsCleanAsTheStepsSayInOnePass)
{
    // Each megabyte-sized case must finish within its hang guard.
    constexpr qsizetype kMegabyte = 1 << 20;
    struct Case {
        const char *name;
        QString text;
        QString panel;
        QString cell;
        QString measured;
    };
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    // A megabyte of '<' never closes, so every cleaning returns it unchanged.
    const QString open(kMegabyte, u'<');
    // The panel's tag match runs from the first '<' to the first '>', so all the '<' and one '>'
    // go, leaving kMegabyte / 2 - 1 characters of '>'. The input "<<b>>x" gives ">x" the same way.
    const QString nested = QString(kMegabyte / 2, u'<') + QString(kMegabyte / 2, u'>');
    // "<br" without '>' never forms a break, so the text stays as it is.
    const QString openBreaks = QStringLiteral("<br").repeated(kMegabyte / 3);
    const Case cases[] = {
        {"an unclosed tag", u("a<b"), u("a<b"), u("a<b"), u("a<b")},
        {"a tag reaching over another", u("<p>a<b</p>"), u("a"), u("a<b"), u("a<b")},
        {"nested tags", u("<<b>>x"), u(">x"), u("<<b>>x"), u("<<b>>x")},
        {"brackets as text", u("x < y > z < w"), u("x  z < w"), u("x < y > z < w"), u("x<y>z<w")},
        {"a break inside a break", u("<br<br>>"), u(""), u("<br\n>"), u("<br\n>")},
        {"an entity made by a removal stays", u("&&nbsp;nbsp;"), u("&nbsp;"), u("&nbsp;"), u("&nbsp;")},
        {"other entities stay", u("&lt;br&gt; &amp;"), u("&lt;br&gt; &amp;"), u("&lt;br&gt; &amp;"),
         u("&lt;br&gt;&amp;")},
        {"tags with attributes", u("<a href=\"x\">链接</a>&harr"), u("链接&harr"), u("<a href=\"x\">链接</a>&harr"),
         u("<ahref=\"x\">链接</a>&harr")},
        {"1 MB of unclosed brackets", open, open, open, open},
        {"1 MB of unclosed breaks", openBreaks, openBreaks, openBreaks, openBreaks},
        {"1 MB nested", nested, QString(kMegabyte / 2 - 1, u'>'), nested, nested},
        {"1 MB of entities", QStringLiteral("&nbsp;&harr;").repeated(kMegabyte / 12),
         QStringLiteral("↔").repeated(kMegabyte / 12), QStringLiteral("↔").repeated(kMegabyte / 12),
         QStringLiteral("↔").repeated(kMegabyte / 12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The guard is named for the case, so a hang reports which input caused it.
        const testsupport::HangGuard guard(std::string("cleaning ") + c.name);
        EXPECT_EQ(PoiDetaileViewController::deleteRichText(c.text), c.panel);
        EXPECT_EQ(PoiDetailBaseInfoCell::deleteRichText(c.text), c.cell);
        EXPECT_EQ(PoiRichText::measuredText(c.text), c.measured);
    }
}

TEST(PoiDetailBaseInfoCell, CellHeightJumpsAt25AndIsMeasuredWithoutSpaces)
{
    FixedMeasurer measurer;
    // Below 25 the label height gives a cell of 45. From 25 up the cell is the label height plus
    // 25: 25 gives 50 and 60 gives 85.
    const std::pair<double, double> cases[] = {{0, 45}, {19, 45}, {24, 45}, {24.9, 45}, {25, 50}, {60, 85}};
    for (const auto &[labelHeight, cellHeight] : cases) {
        SCOPED_TRACE(labelHeight);
        // The key has no space because the value "开放 时间" reaches the measurer with its space
        // removed.
        measurer.heights.insert(QStringLiteral("开放时间"), labelHeight);
        EXPECT_EQ(PoiDetailBaseInfoCell::calculateCellHeightByArray({"i", "开放时间:", "开放 时间"}), cellHeight);
    }
    // The last text measured is the value without its space, not the name.
    EXPECT_EQ(measurer.measured.last(), QStringLiteral("开放时间"));
    // An empty string falls back to the measurer's default height of 20.
    EXPECT_EQ(PoiDetailBaseInfoCell::calculateLabelHeightWithString({}), 20);
}

// Addresses from a server may run on without a break: the link keeps to one
// line inside its card, cut short with an ellipsis, as the fonts draw it.
TEST(PoiDetailBaseInfoCell, ALinkOfAnyLengthStaysInsideItsCard)
{
    // A host 668 wide gives the cell its real width, so the width limits on the link apply.
    QWidget host;
    host.resize(668, 200);
    PoiDetailBaseInfoCell cell{QStringLiteral("poiDetaileInfoCell")};
    cell.setParent(&host);
    cell.setGeometry(0, 0, 668, 100);
    host.show();
    const QString site = QStringLiteral("http://example.org/");
    const struct {
        const char *what;
        QString text;
        bool cut;
    } cases[] = {
        {"a short address", QStringLiteral("example.org/louvre"), false},
        {"ten thousand characters without a break", site + QString(10000, u'a'), true},
        {"200 KB without a break", site + QString(200 * 1024, u'b'), true},
        {"words past the row", QStringLiteral("Rue de Rivoli ").repeated(60), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cell.setBaseInfoArray({"poi_baseinfo_poiurl.png", "网址:", c.text}, PoiDetailBaseInfoCell::kOnlyRow);
        // The card spans x 20 to 648, the right edge the link must stay within.
        cell.setCard({20, 0, 629, 60});
        auto *link = cell.findChild<platform::ui::Button *>("poiInfoLink");
        const QRect card = cell.findChild<QWidget *>("poiInfoCard")->geometry();
        // 548 is the widest the link may be in this row.
        EXPECT_LE(link->width(), 548);
        EXPECT_LE(link->geometry().right(), card.right());
        EXPECT_EQ(cell.findChild<QWidget *>("poiInfoUnderline")->width(), link->width());
        // The title ends with an ellipsis exactly when the text had to be cut. The message shows
        // at most 80 characters of a very long title.
        EXPECT_EQ(link->title().endsWith(QChar(0x2026)), c.cut) << link->title().left(80).toStdString();
        // The title is measured in ArialMT at 15, the font this check takes the link title to use.
        const QFont font = platform::ui::Fonts::fontWithName(QStringLiteral("ArialMT"), 15);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(link->title()), link->width()) << "the title fits its link";
    }
}

class InfoCellTest : public ::testing::Test {
protected:
    // Each test starts from a cell 668 by 100 on a shown host, with links as its delegate.
    InfoCellTest()
    {
        host.resize(668, 400);
        cell.setParent(&host);
        cell.setGeometry(0, 0, 668, 100);
        cell.setDelegate(&links);
        host.show();
    }
    QWidget *part(const char *name) const { return cell.findChild<QWidget *>(QLatin1String(name)); }
    QList<QWidget *> parts(const char *name) const { return cell.findChildren<QWidget *>(QLatin1String(name)); }
    // (2, 10) is near the left of the link, so the click hits even a short title.
    void tapLink() { QTest::mouseClick(part("poiInfoLink"), Qt::LeftButton, {}, {2, 10}); }

    // Declared first so the measurer is installed before the cell exists and removed only after it
    // is destroyed.
    FixedMeasurer measurer;
    QWidget host;
    // Declared after host, so the cell is destroyed first and leaves its parent, and the host
    // never deletes a member object.
    PoiDetailBaseInfoCell cell{QStringLiteral("poiDetaileInfoCell")};
    LinkTaps links;
};

TEST_F(InfoCellTest, AReusedCellShowsAndActsOnItsLastRowOnly)
{
    // Row 0 is the first of several rows: it has a top border and no bottom border, and its
    // address link asks for the map.
    cell.setBaseInfoArray({"poi_baseinfo_address.png", "地址:", "Rue de Rivoli"}, 0);
    EXPECT_EQ(part("poiInfoLink")->geometry().topLeft(), QPoint(57, 28));
    EXPECT_EQ(part("poiInfoBorderTop")->geometry(), QRect(18, 0, 631, 2));
    EXPECT_TRUE(parts("poiInfoBorderBottom").isEmpty()) << "the first of several rows";
    tapLink();
    EXPECT_EQ(links.maps, 1);

    // A last row reuses the same cell: its URL link must call goWeb with the text, and the old map
    // tap must not stay connected.
    cell.setBaseInfoArray({"poi_baseinfo_poiurl.png", "网址:", "example.org/louvre"}, PoiDetailBaseInfoCell::kLastRow);
    tapLink();
    EXPECT_EQ(links.maps, 1);
    EXPECT_EQ(links.sites, QStringList{"example.org/louvre"});
    EXPECT_EQ(cell.findChild<QLabel *>("poiInfoName")->text(), QStringLiteral("网址:"));
    // Only one underline exists after reuse, so the earlier row's underline was not kept.
    EXPECT_EQ(parts("poiInfoUnderline").size(), 1);
    EXPECT_EQ(View::tag(part("poiInfoUnderline")), PoiDetailBaseInfoCell::kUnderlineTag);
    EXPECT_TRUE(parts("poiInfoBorderTop").isEmpty());
    EXPECT_EQ(parts("poiInfoBorderLeft").size(), 1);
    EXPECT_EQ(part("poiInfoBorderLeft")->geometry(), QRect(18, 0, 2, 55));
    EXPECT_EQ(part("poiInfoBorderBottom")->geometry(), QRect(18, 53, 631, 2)) << "inside the row of c + 10";

    // A plain value row hides the link, drops the underline and shows the cleaned text in a value
    // label.
    cell.setBaseInfoArray({"poi_baseinfo_ticket.png", "门票:", "成人&nbsp;17欧元<br>学生免费"}, 1);
    EXPECT_FALSE(part("poiInfoLink")->isVisible());
    EXPECT_TRUE(parts("poiInfoUnderline").isEmpty());
    auto *value = cell.findChild<QLabel *>("poiInfoValue");
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(value->text(), QStringLiteral("成人17欧元\n学生免费"));
    EXPECT_EQ(value->geometry(), QRect(57, 30, 590, 20));
    // A middle row's side border is 45 tall, against 55 for the last row.
    EXPECT_EQ(part("poiInfoBorderRight")->geometry(), QRect(648, 0, 2, 45)) << "a middle row";
}

TEST_F(InfoCellTest, ALinkRowAloneReachesFivePointsFurther)
{
    cell.setBaseInfoArray({"poi_baseinfo_address.png", "地址:", "Rue de Rivoli"}, PoiDetailBaseInfoCell::kOnlyRow);
    // An only row with a link puts it at y 33, five points lower than a first row's 28, and its
    // left border grows to 60.
    EXPECT_EQ(part("poiInfoLink")->geometry().topLeft(), QPoint(57, 33));
    EXPECT_EQ(part("poiInfoUnderline")->geometry().top(), 53);
    EXPECT_EQ(part("poiInfoBorderLeft")->geometry().height(), 60);
    // The same row with plain text keeps 55. As the only row it has both a top and a bottom
    // border.
    cell.setBaseInfoArray({"poi_baseinfo_ticket.png", "门票:", "17欧元"}, PoiDetailBaseInfoCell::kOnlyRow);
    EXPECT_EQ(part("poiInfoBorderLeft")->geometry().height(), 55);
    EXPECT_EQ(parts("poiInfoBorderTop").size(), 1);
    EXPECT_EQ(parts("poiInfoBorderBottom").size(), 1);
}

} // namespace
