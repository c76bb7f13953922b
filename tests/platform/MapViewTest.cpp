/*
 * Tests of the map view's geometry and input. The first group checks how regions and spans give a
 * zoom, how points and coordinates convert across the date line, that places which are not finite
 * are refused, that a pan ending after its map is deleted tells nothing, and how the tile source
 * picks the tile level. A fixture then drives a shown 512-point map at zoom 10 with wheel, pinch,
 * double-click, drag and clicks. It checks the MapEventLog sequence and the placement, reuse,
 * transforms and stacking of annotation views. Settings and animation are switched per test.
 */
#include "MapEventLog.h"

#include "platform/map/MapProjection.h"
#include "platform/map/MapView.h"
#include "platform/map/TileSource.h"
#include "platform/map/UserLocationAnnotation.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "support/Drag.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"
#include "support/ScopedSetting.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using platform::map::Annotation;
using platform::map::AnnotationView;
using platform::map::Coordinate;
using platform::map::CoordinateRegion;
using platform::map::CoordinateSpan;
using platform::map::MapView;

namespace {

using Annotations = QList<std::shared_ptr<Annotation>>;

// Longitudes per point at a zoom: the world is 256 * 2^zoom points wide.
double degreesPerPoint(double zoom)
{
    // At zoom 10 the world is 262144 points wide, so each point is about 0.001373 degrees; at zoom
    // 6 it is 16384 points, about 0.02197 degrees each.
    return 360.0 / (256.0 * std::exp2(zoom));
}

TEST(MapViewRegion, SpansGiveTheLargestZoomAtWhichTheyFit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        CoordinateRegion region;
        QByteArray maxZoom;
        double zoom; // < 0: the span fits, tightly
    };
    // A zero span zooms to the MAP_MAX_ZOOM limit when the limit is 12, 19 or 22, and to 19 when
    // it is negative or 23 and above. A huge span is treated as the whole world, so the
    // 668-point-wide map zooms to log2(668/256), about 1.38, where the world's 256 * 2^zoom points
    // equal 668.
    const Case cases[] = {
        {"zero span", {{39.9, 116.4}, {0, 0}}, "19", 19},
        {"zero span, lower limit", {{39.9, 116.4}, {0, 0}}, "12", 12},
        {"zero span, the deepest level", {{39.9, 116.4}, {0, 0}}, "22", 22},
        {"a limit beyond the drawable levels gives the default", {{39.9, 116.4}, {0, 0}}, "31", 19},
        {"a limit far beyond them", {{39.9, 116.4}, {0, 0}}, "40", 19},
        {"a limit where pins leave widget coordinates", {{39.9, 116.4}, {0, 0}}, "23", 19},
        {"a negative limit", {{39.9, 116.4}, {0, 0}}, "-5", 19},
        {"no span (NaN, negative zero)", {{39.9, 116.4}, {nan, -0.0}}, "19", 19},
        {"huge spans count as the world", {{0, 0}, {500, 1000}}, "19", std::log2(668.0 / 256.0)},
        {"small span", {{39.9, 116.4}, {0.016, 0.016}}, "19", -1},
        {"wide span", {{30, 100}, {10, 60}}, "19", -1},
        {"tall span", {{-20, 10}, {70, 5}}, "19", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting lasts for this case only, and the map is made after it so the case's limit
        // applies.
        testsupport::ScopedSetting maxZoom("MAP_MAX_ZOOM", c.maxZoom);
        MapView map;
        map.resize(668, 965);
        map.setRegion(c.region);
        const CoordinateRegion shown = map.region();
        // The centre is kept exactly whatever zoom the span leads to.
        EXPECT_NEAR(shown.center.latitude, c.region.center.latitude, 1e-6);
        EXPECT_NEAR(shown.center.longitude, c.region.center.longitude, 1e-6);
        if (c.zoom >= 0) {
            EXPECT_NEAR(map.zoom(), c.zoom, 1e-9);
            continue;
        }
        // Every edge of the span is in view, and a little closer one is not.
        const auto edgesInView = [&map, &c] {
            const CoordinateSpan half{c.region.span.latitudeDelta / 2, c.region.span.longitudeDelta / 2};
            const Coordinate centre = c.region.center;
            // Widened by 1e-6 so that, with a tight fit, an edge landing on the border still
            // counts as inside.
            const QRectF view = QRectF(map.rect()).adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
            return view.contains(map.pointForCoordinate(
                       {centre.latitude + half.latitudeDelta, centre.longitude - half.longitudeDelta}))
                   && view.contains(map.pointForCoordinate(
                       {centre.latitude - half.latitudeDelta, centre.longitude + half.longitudeDelta}));
        };
        EXPECT_TRUE(edgesInView());
        // Zooming in by 0.02 scales by 2^0.02, about 1.4%, and that must push an edge out. This
        // shows the zoom found is the largest that fits, not just one that fits.
        map.setZoom(map.zoom() + 0.02);
        EXPECT_FALSE(edgesInView());
    }
}

TEST(MapViewRegion, PointsAndCoordinatesConvertBothWaysAcrossTheDateLine)
{
    MapView map;
    map.resize(400, 300);
    map.setZoom(6);
    map.setCenterCoordinate({35, 179.9});
    // The centre coordinate lands in the middle of the 400x300 widget.
    EXPECT_EQ(map.pointForCoordinate({35, 179.9}), QPointF(200, 150));
    for (const Coordinate coordinate : {Coordinate{35.5, 179.5}, Coordinate{34.2, -179.6}, Coordinate{35, 178.1}}) {
        const Coordinate back = map.coordinateForPoint(map.pointForCoordinate(coordinate));
        EXPECT_NEAR(back.latitude, coordinate.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, coordinate.longitude, 1e-9);
    }
    // Just east of the date line lies just right of the middle, not a world away.
    EXPECT_NEAR(map.pointForCoordinate({35, -179.9}).x(), 200 + 0.2 / degreesPerPoint(6), 1e-6);
}

// A place that is not finite leaves the map where it was; no tile number is
// ever made from one.
TEST(MapViewRegion, NoPlaceThatIsNotFiniteMovesTheMap)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        std::function<void(MapView &)> move;
    } cases[] = {
        {"centre NaN",
         [nan](MapView &map) {
             map.setCenterCoordinate({nan, 10});
         }},
        {"centre infinite",
         [inf](MapView &map) {
             // The second argument asks for an animated move, so both the plain and the animated
             // paths are covered.
             map.setCenterCoordinate({10, -inf}, true);
         }},
        {"region centre NaN",
         [nan](MapView &map) {
             map.setRegion({{nan, nan}, {1, 1}});
         }},
        {"region centre infinite",
         [inf](MapView &map) {
             map.setRegion({{inf, 0}, {1, 1}}, true);
         }},
        {"zoom NaN", [nan](MapView &map) { map.setZoom(nan); }},
    };
    struct NoTiles : platform::map::TileSource {
        QUrl urlForTile(int, int, int) const override { return {}; }
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MapView map;
        map.resize(400, 300);
        map.setTileSource(std::make_shared<NoTiles>());
        // A finite starting place, so any change made by the bad move shows up in the centre or
        // the zoom.
        map.setRegion({{31.2, 121.5}, {0.1, 0.1}});
        const Coordinate centre = map.centerCoordinate();
        const double zoom = map.zoom();
        c.move(map);
        // Exact equality: the move must be refused outright, not moved to some nearby place.
        EXPECT_EQ(map.centerCoordinate(), centre);
        EXPECT_EQ(map.zoom(), zoom);
    }

    MapView map;
    // Pins at coordinates that are not finite are not kept when added, so the list stays empty.
    map.addAnnotation(std::make_shared<NamedPin>(Coordinate{nan, 1}, "nowhere"));
    map.addAnnotation(std::make_shared<NamedPin>(Coordinate{1, inf}, "nowhere"));
    EXPECT_TRUE(map.annotations().isEmpty());

    using platform::map::MapProjection;
    // wholeNumber maps NaN to 0, saturates infinities and huge values at the int limits, and
    // passes small whole values through unchanged.
    EXPECT_EQ(MapProjection::wholeNumber(nan), 0);
    EXPECT_EQ(MapProjection::wholeNumber(inf), std::numeric_limits<int>::max());
    EXPECT_EQ(MapProjection::wholeNumber(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(MapProjection::wholeNumber(-3), -3);
}

// A map closed while it pans: its pan still ends, and tells nothing then; its
// delegate may be gone too. A second pan of the same length, started after,
// ends no earlier.
TEST(MapViewRegion, AMapDeletedWhileItPansTellsNothingAtThePansEnd)
{
    // Turns animation on for this test only; the destructor turns it off again even when an ASSERT
    // returns early.
    struct Animated {
        Animated() { platform::ui::Animation::setEnabled(true); }
        ~Animated() { platform::ui::Animation::setEnabled(false); }
    } animated;
    MapEventLog goneLog;
    auto gone = std::make_unique<MapView>();
    gone->resize(300, 300);
    gone->setDelegate(&goneLog);
    gone->setCenterCoordinate({48.85, 2.35}, true);
    // The map is deleted mid-pan. goneLog outlives it here, but no event may reach goneLog once
    // the map is gone.
    gone.reset();
    MapEventLog keptLog;
    MapView kept;
    kept.resize(300, 300);
    kept.setDelegate(&keptLog);
    kept.setCenterCoordinate({48.85, 2.35}, true);
    // Waiting for the later pan of equal length to end gives the deleted map's pan, which started
    // first, time to end too. An empty goneLog then means nothing was told.
    ASSERT_TRUE(testsupport::waitFor([&] { return keptLog.count("region") == 1; }));
    EXPECT_TRUE(goneLog.events.empty());
}

TEST(MapViewRegion, TheTileLevelIsTheSourcesChoice)
{
    struct FixedLevel : platform::map::TileSource {
        explicit FixedLevel(int level)
            : level(level)
        {
        }
        QUrl urlForTile(int, int, int) const override { return {}; }
        int levelForZoomScale(double) const override { return level; }
        int level;
    };
    struct Default : platform::map::TileSource {
        QUrl urlForTile(int, int, int) const override { return {}; }
    };
    const Default source;
    // The default choice matches 20 + log2(scale) rounded down: 1/16384 = 2^-14 gives 6,
    // 2^(14.7-20) gives 14, and scale 1 gives 20.
    EXPECT_EQ(source.levelForZoomScale(1.0 / 16384), 6);
    EXPECT_EQ(source.levelForZoomScale(std::exp2(14.7 - 20)), 14);
    EXPECT_EQ(source.levelForZoomScale(1), 20);

    struct Case {
        double zoom;
        int asked;
        int drawn;
    };
    // The source's level is used when it lies between 0 and the zoom rounded up, and is clamped to
    // that range otherwise. At 5.5, 40 gives 6 and -3 gives 0; at zoom 19, 20 gives 19.
    for (const Case c :
         {Case{5.5, 5, 5}, Case{5.5, 6, 6}, Case{5.5, 40, 6}, Case{5.5, -3, 0}, Case{18.5, 19, 19}, Case{19, 20, 19}}) {
        MapView map;
        map.resize(300, 300);
        map.setZoom(c.zoom);
        map.setTileSource(std::make_shared<FixedLevel>(c.asked));
        EXPECT_EQ(map.tileLevel(), c.drawn) << c.zoom << " " << c.asked;
    }
}

class MapViewInputTest : public ::testing::Test {
protected:
    // The map is shown and exposed before any test sends input. The log is cleared afterwards so
    // the setup zoom and centre add no events.
    void SetUp() override
    {
        map.resize(512, 512);
        map.setDelegate(&log);
        map.setZoom(10);
        map.setCenterCoordinate({31.2, 121.5});
        map.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&map, testsupport::kHangDeadlineMs));
        log.events.clear();
    }
    void wheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers)
    {
        // Each notch is 120 units of vertical angle delta; positive notches zoom in and negative
        // ones zoom out.
        QWheelEvent event(at, map.mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&map, &event);
    }
    std::shared_ptr<NamedPin> pinAt(QPoint point, const QString &name)
    {
        // The pin is placed at the coordinate under the point at this moment, so it sits on that
        // point only until the map moves.
        auto pin = std::make_shared<NamedPin>(map.coordinateForPoint(point), name);
        map.addAnnotation(pin);
        return pin;
    }
    // A press and release on an annotation's view at its centre.
    void click(const std::shared_ptr<Annotation> &annotation)
    {
        QWidget *view = map.viewForAnnotation(annotation);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    }

    // log is declared before map, so map is destroyed first and never outlives its delegate.
    MapEventLog log;
    MapView map;
};

TEST_F(MapViewInputTest, DragPansAndTellsOnceAtTheEnd)
{
    const Coordinate before = map.centerCoordinate();
    testsupport::drag(&map, {300, 300}, {-100, 40});
    // Dragging 100 points left moves the centre 100 points east, about 0.137 degrees at zoom 10.
    EXPECT_NEAR(map.centerCoordinate().longitude - before.longitude, 100 * degreesPerPoint(10), 1e-9);
    EXPECT_LT(before.latitude, map.centerCoordinate().latitude) << "pulled down: the north comes into view";
    // A single region event for the whole drag, with none for its intermediate move steps.
    EXPECT_EQ(log.events, std::vector<std::string>{"region"});
}

TEST_F(MapViewInputTest, WheelAndControlWheelZoomAboutThePointer)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        const QPoint pointer(100, 380);
        const Coordinate under = map.coordinateForPoint(pointer);
        const double zoom = map.zoom();
        wheel(pointer, 1, modifiers);
        // One notch adds exactly one zoom level, and the pointer's coordinate stays under the
        // pointer.
        EXPECT_DOUBLE_EQ(map.zoom(), zoom + 1);
        const QPointF stays = map.pointForCoordinate(under);
        EXPECT_NEAR(stays.x(), pointer.x(), 1e-6);
        EXPECT_NEAR(stays.y(), pointer.y(), 1e-6);
        wheel(pointer, -2, modifiers);
        EXPECT_DOUBLE_EQ(map.zoom(), zoom - 1);
    }
    // Two wheel events for each of the two modifier settings give four region events.
    EXPECT_EQ(log.count("region"), 4);
}

TEST_F(MapViewInputTest, APinchZoomsAboutItsCentre)
{
    const QPointF centre(380, 90);
    const Coordinate under = map.coordinateForPoint(centre);
    // A touchpad's pinch: the value is the growth since the last event.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, centre, centre,
                              map.mapToGlobal(centre), 1.0, {});
    // A growth of 1.0 makes the scale 1 + 1.0 = 2 times as large, which is one zoom level, from 10
    // to 11.
    QApplication::sendEvent(&map, &pinch);
    EXPECT_DOUBLE_EQ(map.zoom(), 11);
    EXPECT_NEAR(map.pointForCoordinate(under).x(), centre.x(), 1e-6);
    EXPECT_NEAR(map.pointForCoordinate(under).y(), centre.y(), 1e-6);
}

TEST_F(MapViewInputTest, DoubleClickZoomsInThere)
{
    const QPoint pointer(400, 120);
    const Coordinate under = map.coordinateForPoint(pointer);
    // One double-click zooms in one level and keeps the clicked coordinate under the pointer.
    QTest::mouseDClick(&map, Qt::LeftButton, {}, pointer);
    EXPECT_DOUBLE_EQ(map.zoom(), 11);
    EXPECT_NEAR(map.pointForCoordinate(under).x(), pointer.x(), 1e-6);
    EXPECT_NEAR(map.pointForCoordinate(under).y(), pointer.y(), 1e-6);
}

TEST_F(MapViewInputTest, AnInertMapStillTakesTaps)
{
    map.setScrollEnabled(false);
    map.setZoomEnabled(false);
    const CoordinateRegion before = map.region();
    testsupport::drag(&map, {300, 300}, {-100, 40});
    wheel({100, 100}, 1, {});
    // With scrolling and zooming off, none of these gestures moves the map, but the clicks still
    // report taps.
    QTest::mouseDClick(&map, Qt::LeftButton, {}, {200, 200});
    EXPECT_EQ(map.region().center, before.center);
    EXPECT_EQ(map.zoom(), 10);
    EXPECT_EQ(log.count("region"), 0);
    // At least one tap is required; the exact count for a double-click is left open.
    EXPECT_GE(log.count("tap"), 1);
}

TEST_F(MapViewInputTest, TapsSelectDeselectingTheOldViewFirst)
{
    const auto a = pinAt({100, 100}, "A");
    const auto b = pinAt({300, 300}, "B");
    click(a);
    click(a);
    click(b);
    QTest::mouseClick(&map, Qt::LeftButton, {}, {450, 60});
    // Each click on a view reports its select, if any, before its tap. Clicking the selected A
    // again only taps. Clicking B deselects A before selecting B. A click on empty map deselects B
    // and then taps.
    EXPECT_EQ(log.events, (std::vector<std::string>{"select A", "tap", "tap", "deselect A", "select B", "tap",
                                                    "deselect B", "tap"}));
    EXPECT_TRUE(map.selectedAnnotations().isEmpty());

    map.selectAnnotation(b);
    EXPECT_EQ(map.selectedAnnotations(), Annotations{b});
    // Removing a selected annotation also drops it from the selection.
    map.removeAnnotation(b);
    EXPECT_TRUE(map.selectedAnnotations().isEmpty());
}

TEST_F(MapViewInputTest, AChildControlTakesItsOwnPressAndADragFromAViewPans)
{
    QPushButton *button = nullptr;
    // The view, and so the button, is made during pinAt's addAnnotation, so button is set before
    // the connect below uses it.
    log.viewFor = [&button](MapView *map, const std::shared_ptr<Annotation> &annotation) {
        auto *view = new AnnotationView(annotation, "callout", map);
        view->setContentSize({120, 40});
        button = new QPushButton(view->contentView());
        button->setGeometry(10, 5, 40, 30);
        return view;
    };
    const auto callout = pinAt({250, 250}, "callout");
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&presses] { ++presses; });
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(presses, 1);
    // The button takes its own press: no tap or selection reaches the delegate.
    EXPECT_TRUE(log.events.empty());

    const Coordinate before = map.centerCoordinate();
    QWidget *view = map.viewForAnnotation(callout);
    // A drag that starts on the view pans like a drag on the map: 60 points right moves the centre
    // 60 points west, and the callout is not selected.
    testsupport::drag(view, {100, 20}, {60, 0});
    EXPECT_NEAR(before.longitude - map.centerCoordinate().longitude, 60 * degreesPerPoint(10), 1e-9);
    EXPECT_EQ(log.events, std::vector<std::string>{"region"});
    EXPECT_TRUE(map.selectedAnnotations().isEmpty());
}

TEST_F(MapViewInputTest, ViewsStandOnTheirCoordinates)
{
    // Only the "custom" pin gets a view made here; null leaves the other annotations to the map's
    // default view.
    log.viewFor = [](MapView *map, const std::shared_ptr<Annotation> &annotation) -> AnnotationView * {
        if (annotation->title() != "custom")
            return nullptr;
        // A view parked under the same reuse identifier is taken when one waits, so a removed view
        // serves the next custom pin.
        auto *view = map->dequeueReusableAnnotationView("custom");
        if (!view)
            view = new AnnotationView(annotation, "custom", map);
        view->setContentSize({40, 20});
        view->setCenterOffset({0, -50});
        return view;
    };
    const auto marker = pinAt({100, 100}, "plain");
    const auto custom = pinAt({300, 200}, "custom");
    const auto me = std::make_shared<platform::map::UserLocationAnnotation>(map.coordinateForPoint({400, 400}));
    map.addAnnotation(me);

    const QRect markerFrame = map.viewForAnnotation(marker)->geometry();
    EXPECT_EQ(QRectF(markerFrame).center().x(), 100);
    // QRect's bottom() is inclusive, so bottom() + 1 is the edge resting on y 100.
    EXPECT_EQ(markerFrame.bottom() + 1, 100) << "tip on the point";
    // Centred on (300, 200) and shifted up 50 by the centre offset, the 40x20 view is centred on
    // (300, 150), which gives (280, 140).
    EXPECT_EQ(map.viewForAnnotation(custom)->geometry(), QRect(280, 140, 40, 20));
    EXPECT_EQ(QRectF(map.viewForAnnotation(me)->geometry()).center(), QPointF(400, 400));
    EXPECT_FALSE(map.viewForAnnotation(me)->image().isNull());

    // Views follow the map and their annotation's moves.
    map.setCenterCoordinate(map.coordinateForPoint({206, 256}));
    // Centring on the point at x 206 moves everything 256 - 206 = 50 points right, so the view's x
    // goes from 280 to 330.
    EXPECT_EQ(map.viewForAnnotation(custom)->geometry(), QRect(330, 140, 40, 20));
    me->setCoordinate(map.coordinateForPoint({50, 60}));
    // The view moves to the new coordinate once the map is told of the change.
    map.updateAnnotationPosition(me);
    EXPECT_EQ(QRectF(map.viewForAnnotation(me)->geometry()).center(), QPointF(50, 60));

    // A view with a reuse identifier waits for the next annotation.
    AnnotationView *customView = map.viewForAnnotation(custom);
    map.removeAnnotation(custom);
    // The removed view is hidden and kept for reuse, as the check on `again` below shows.
    EXPECT_FALSE(customView->isVisible());
    const auto again = pinAt({100, 300}, "custom");
    EXPECT_EQ(map.viewForAnnotation(again), customView);
    EXPECT_EQ(customView->annotation(), again);
    // Annotations keep the order they were added in; the removed one leaves no gap.
    EXPECT_EQ(map.annotations(), (Annotations{marker, me, again}));
}

TEST_F(MapViewInputTest, TransformedViewsTurnAndScaleAboutTheirCentre)
{
    log.viewFor = [](MapView *map, const std::shared_ptr<Annotation> &annotation) {
        auto *view = new AnnotationView(annotation, {}, map);
        view->setContentSize({100, 40});
        platform::ui::View::setBackgroundColor(view->contentView(), Qt::red);
        new QPushButton(view->contentView());
        return view;
    };
    const auto pin = pinAt({200, 200}, "pin");
    AnnotationView *view = map.viewForAnnotation(pin);
    const auto red = [this](QPoint point) { return map.grab().toImage().pixelColor(point) == QColor(Qt::red); };
    // Untransformed, the 100x40 view spans x 150..249 and y 180..219, so (255, 176) lies outside
    // it.
    EXPECT_FALSE(red({255, 176}));
    // Grown about the middle of its bottom edge, which stays at y 220.
    view->setTransform(QTransform::fromTranslate(0, (1 - 1.2) * 40 / 2).scale(1.2, 1.2));
    EXPECT_EQ(view->geometry(), QRect(140, 172, 120, 48));
    EXPECT_FALSE(view->contentView()->isVisible()) << "drawn from a picture";
    EXPECT_TRUE(red({255, 176}));
    EXPECT_FALSE(red({255, 222}));
    view->setTransform(QTransform().rotate(90));
    EXPECT_EQ(view->geometry(), QRect(150, 150, 100, 100));
    view->setTransform({});
    // Clearing the transform brings back the untransformed frame and the live content widget.
    EXPECT_EQ(view->geometry(), QRect(150, 180, 100, 40));
    EXPECT_TRUE(view->contentView()->isVisible());
}

TEST_F(MapViewInputTest, TheLogoStaysAboveViewsAddedLater)
{
    auto *logo = new QWidget;
    map.setLogoView(logo, {0, 467, 80, 25});
    EXPECT_EQ(logo->parentWidget(), &map);
    EXPECT_EQ(logo->geometry(), QRect(0, 467, 80, 25));
    pinAt({40, 490}, "under the logo");
    // The logo was added before the pin, yet it is still the topmost child at a point they both
    // cover.
    EXPECT_EQ(map.childAt(40, 478), logo);
}

} // namespace

// The map panel recentres on its callout while its opening zoom still runs.
TEST_F(MapViewInputTest, RecentringDuringAnAnimatedRegionKeepsTheRegionsZoom)
{
    // Animation is on so the region change is still running when the recentre arrives.
    platform::ui::Animation::setEnabled(true);
    const CoordinateRegion region{{41.9, 12.49}, {0.016, 0.016}};
    map.setRegion(region, true);
    map.setCenterCoordinate({41.901, 12.491}, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return log.count("region") >= 1; }, testsupport::kHangDeadlineMs));
    platform::ui::Animation::setEnabled(false);
    // The recentre keeps the zoom the animated region was heading for, the zoom of its span, not
    // the zoom reached when the recentre began.
    EXPECT_DOUBLE_EQ(map.zoom(), MapView::zoomForSpan(region, map.size()));
    EXPECT_NEAR(map.centerCoordinate().latitude, 41.901, 1e-9);
}
