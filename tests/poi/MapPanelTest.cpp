/*
 * Drives the map panel, VKMapViewController, the way its callers open it, against a fake position
 * source, a manual clock, a forced network state and a temporary home folder. openAll opens it for
 * a list of POIs over a dimmed backdrop. openOne opens it for a single POI's info, either over a
 * backdrop or, from the POI panel, without one. Both push it onto the shared PanelStack. Tests
 * then read the map view's centre, zoom, annotations and callouts, plus any toasts, alert buttons
 * and the analytics log written to the caches folder. Clock::advance triggers the timed steps,
 * such as the delayed callout and the removal of the locate spinner.
 */
#include "core/FilePathAttr.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/LocationProvider.h"
#include "platform/map/MapView.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/CalloutButton.h"
#include "poi/GetPoiListFromGuide.h"
#include "poi/MyCallOutAnnotationView.h"
#include "poi/MyPoitAnnotation.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/VKMapViewController.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"
#include "support/HangGuard.h"
#include "support/LocalGuideServer.h"
#include "support/OpenedOutside.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

using platform::foundation::Clock;
using platform::map::Coordinate;
using platform::map::CoordinateRegion;
using platform::map::LocationProvider;
using platform::map::MapView;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::PanelStack;
using platform::ui::View;
using platform::ui::Window;

namespace {

// A position source the test steers: it only says what it was asked to do.
class FakeLocation : public LocationProvider {
public:
    // The value authorization() reports; tests set it to Denied to reach the panel's denied
    // branch.
    Authorization authorizationState = Authorization::NotDetermined;
    // Counts every startUpdatingLocation call, so a test can tell a restart apart from a first
    // start or from no start at all.
    int locationStarts = 0;
    bool locating = false;
    bool headingOn = false;

    Authorization authorization() const override { return authorizationState; }
    // Heading is always reported as available; the heading test expects the panel to switch
    // heading updates on as soon as it opens.
    bool isHeadingAvailable() const override { return true; }
    void startUpdatingLocation() override
    {
        locating = true;
        ++locationStarts;
    }
    void stopUpdatingLocation() override { locating = false; }
    void startUpdatingHeading() override { headingOn = true; }
    void stopUpdatingHeading() override { headingOn = false; }

    // fix, fail and turn push readings through the base class's report hooks, so the panel
    // receives them as it would from a real source.
    void fix(double lat, double lng) { reportLocation({lat, lng}); }
    void fail() { reportFailure(); }
    void turn(const platform::map::Heading &heading) { reportHeading(heading); }
};

// Besides the given fields, each entry gets the English name "Sight <id>", which a pin's callout
// shows as its subtitle.
std::shared_ptr<PoiListEntry> entry(qint32 id, qint32 cateId, const char *name, float lat, float lng)
{
    auto poi = std::make_shared<PoiListEntry>();
    poi->poiId = id;
    poi->cateId = cateId;
    poi->chineseName = QString::fromUtf8(name);
    poi->englishName = QStringLiteral("Sight %1").arg(id);
    poi->lat = lat;
    poi->lng = lng;
    return poi;
}

class MapPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        // Forced online, so only the tests that set NotReachable themselves take the offline
        // branches.
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        // With the manual clock at 0, timers fire only through Clock::advance, so steps such as
        // 199 then 1 millisecond land exactly on either side of a delay.
        Clock::useManual(0);
        // Each provider the panel creates is recorded in location. Because location is a QPointer,
        // it reads null once that provider is deleted, and the back-button test relies on this.
        LocationProvider::setFactory([this] {
            auto provider = std::make_unique<FakeLocation>();
            location = provider.get();
            return provider;
        });
    }
    void TearDown() override
    {
        // Closing every panel first leaves the stack empty for the next test before the factory
        // and the network override are reset.
        PanelStack::shared().closeAll();
        LocationProvider::setFactory({});
        Reachability::setOverride(std::nullopt);
    }

    // The three POIs span latitude 48.85 to 48.87 and longitude 2.32 to 2.34. Their category ids
    // 32, 78 and 149 reappear as pin types and analytics labels.
    static PoiList threePois()
    {
        return {entry(1, 32, "卢浮宫", 48.86f, 2.33f), entry(2, 78, "花神咖啡馆", 48.85f, 2.34f),
                entry(3, 149, "丽兹酒店", 48.87f, 2.32f)};
    }
    // As the reader's map button opens it.
    VKMapViewController *openAll(const PoiList &entries)
    {
        auto *map = new VKMapViewController;
        // The dimmed backdrop covers the whole 768 x 1044 window and is handed to both the panel
        // and the stack.
        QWidget *backdrop = window.addDimView(0, 0, {0, 0, 768, 1044});
        map->setBackView(backdrop);
        map->initPinarray(entries);
        // The list opening shows no automatic callout and keeps the single-point flag off.
        map->setShowPopViewFlag(false);
        map->setIsFromReadVCAndOnlyOnePoint(false);
        map->setNavigationTitle(QStringLiteral("罗马"));
        PanelStack::shared().push(map, 100, backdrop);
        return map;
    }
    // As a page link opens it, or the POI panel (without a backdrop).
    VKMapViewController *openOne(const PoiInfo &poiInfo, bool fromPoiPanel)
    {
        auto *map = new VKMapViewController;
        // The POI panel opens the map without a dimmed backdrop, so the stack receives null in its
        // place.
        QWidget *backdrop = fromPoiPanel ? nullptr : window.addDimView(0, 0, {0, 0, 768, 1044});
        map->setBackView(backdrop);
        map->initPinarrayWithDic(poiInfo);
        map->setShowPopViewFlag(fromPoiPanel);
        map->setIsFromReadVCAndOnlyOnePoint(true);
        // setRegion runs before the push so the single POI is framed before the first layout.
        map->setRegion();
        map->setNavigationTitle(poiInfo.value(QStringLiteral("_chineseTitle")));
        PanelStack::shared().push(map, 100, backdrop);
        return map;
    }

    // The zoom at which the map shows span degrees around centre.
    static double zoomFor(VKMapViewController *map, const Coordinate &centre, double latSpan, double lngSpan)
    {
        // The expected zoom comes from MapView::zoomForSpan and the map view's current size, so
        // expectations follow the layout instead of fixed numbers.
        return MapView::zoomForSpan({centre, {latSpan, lngSpan}}, map->mapView()->size());
    }
    static void expectCentre(VKMapViewController *map, const Coordinate &centre)
    {
        // A tolerance of 1e-7 degrees absorbs the rounding of midpoints computed from float
        // coordinates widened to double.
        EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, centre.latitude, 1e-7);
        EXPECT_NEAR(map->mapView()->centerCoordinate().longitude, centre.longitude, 1e-7);
    }
    static QList<MyCallOutAnnotationView *> callouts(VKMapViewController *map)
    {
        QList<MyCallOutAnnotationView *> shown;
        // Only callout views still bound to an annotation count as shown; a detached one left
        // among the map's children is ignored.
        for (auto *callout : map->mapView()->findChildren<MyCallOutAnnotationView *>())
            if (callout->annotation())
                shown.append(callout);
        return shown;
    }
    static void tap(QWidget *view, QPoint at = {})
    {
        // A null point means no point was given, so the click lands at the view's centre; an
        // explicit {0, 0} cannot be requested this way.
        QTest::mouseClick(view, Qt::LeftButton, {}, at.isNull() ? view->rect().center() : at);
    }
    void tapPin(VKMapViewController *map, int index)
    {
        tap(map->mapView()->viewForAnnotation(map->pinArray().at(index)));
    }
    // The words of the toast on host, empty when none shows.
    static QString toastText(QWidget *host)
    {
        // Finds the toast by its tag under host and joins its label texts with '|'; with no toast
        // the list is empty and so is the result.
        QWidget *toast = View::viewWithTag(host, Toast::kToastTag);
        QStringList words;
        for (auto *label : toast ? toast->findChildren<QLabel *>() : QList<QLabel *>())
            words << label->text();
        return words.join(QLatin1Char('|'));
    }
    QPushButton *alertButton(int index)
    {
        // Alert buttons are found by object name; the tests treat alertButton0 as cancel and
        // alertButton1 as confirm.
        return window.findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(index));
    }
    static QList<QPair<QString, QString>> analytics(const char *kind)
    {
        QList<QPair<QString, QString>> events;
        // Reads the log one JSON line at a time. A blank or unparseable line yields an empty
        // object whose kind never matches, so it is skipped.
        const QByteArray lines = testsupport::readFile(platform::foundation::Folders::caches() + "/analytics.jsonl");
        for (const QByteArray &line : lines.split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (record.value("kind").toString() == QLatin1String(kind))
                events.append({record.value("name").toString(), record.value("label").toString()});
        }
        return events;
    }
    // The marker's turn, degrees clockwise.
    static double headingOf(platform::map::AnnotationView *marker)
    {
        // For a rotation by θ, m11 is cos θ and m12 is sin θ, so atan2 recovers θ; for example, a
        // 90° turn gives atan2(1, 0), which is 90.
        return std::atan2(marker->transform().m12(), marker->transform().m11()) * 180 / M_PI;
    }
    platform::map::AnnotationView *marker(VKMapViewController *map)
    {
        // The own-position marker is appended after the POI pins, which is why the pin count grows
        // from 3 to 4 on a fix.
        return map->mapView()->viewForAnnotation(map->pinArray().last());
    }

    // Declared before window, home is constructed first and destroyed last, so it outlives the
    // window and every panel.
    testsupport::TempHome home;
    Window window;
    QPointer<FakeLocation> location;
};

TEST_F(MapPanel, AllPoisStandAsPinsInTheirBoxAndAThirdMore)
{
    VKMapViewController *map = openAll(threePois());
    ASSERT_NE(map->mapView(), nullptr);
    EXPECT_EQ(map->mapView()->geometry(), QRect(0, 57, 668, 965));
    EXPECT_EQ(map->mapView()->annotations(), map->pinArray());
    ASSERT_EQ(map->pinArray().size(), 3);
    const auto pin = std::dynamic_pointer_cast<MyPoitAnnotation>(map->pinArray().at(1));
    EXPECT_EQ(pin->title(), QStringLiteral("花神咖啡馆"));
    EXPECT_EQ(pin->type(), QStringLiteral("78"));
    EXPECT_EQ(map->mapView()->viewForAnnotation(pin)->reuseIdentifier(), QStringLiteral("78"));

    // The bounds are float coordinates widened to double, as the panel reads them. The centre is
    // (48.86, 2.33), and the expected span is each side widened by a third, for example 0.02 × 4/3
    // ≈ 0.0267 degrees of latitude.
    const double minLat = double(48.85f), maxLat = double(48.87f), minLng = double(2.32f), maxLng = double(2.34f);
    const Coordinate middle{(minLat + maxLat) / 2, (minLng + maxLng) / 2};
    expectCentre(map, middle);
    EXPECT_DOUBLE_EQ(map->mapView()->zoom(),
                     zoomFor(map, middle, (maxLat - minLat) * 4 / 3, (maxLng - minLng) * 4 / 3));
    // The locate button sits 10 points in from the map's top right corner: 668 − 35 − 10 = 623 and
    // 57 + 10 = 67.
    EXPECT_EQ(map->view()->findChild<QWidget *>("mapLocateButton")->geometry(), QRect(623, 67, 35, 35));
    EXPECT_EQ(map->mapView()->logoView()->geometry(), QRect(0, 920, 80, 25));
    // Opening the list is logged once as an event labelled "all point".
    EXPECT_TRUE(analytics("event").contains(qMakePair(QStringLiteral("poiMap"), QStringLiteral("all point"))));
}

// A coordinate that is not a finite point on the earth, as the guide's file
// may hold it, would pull the map to the world's edge (or blank it).
TEST_F(MapPanel, PoisOffTheEarthGetNoPinAndStayOutOfTheBox)
{
    // Each coordinate is pasted into the JSON as written, so quoted values become JSON strings.
    // The quoted "2.34" is still pinned. 1e39 lies beyond the float range, latitude 1000 and
    // longitude −200 lie beyond the earth, and the quoted ±1e400 lie beyond even double; none of
    // these is pinned.
    const struct {
        const char *lat;
        const char *lng;
        bool pinned;
    } cases[] = {
        {"48.86", "2.33", true},     {"48.85", "\"2.34\"", true},  {"48.87", "2.32", true}, {"1e39", "2.3", false},
        {"-1e39", "2.3", false},     {"48.8", "1e300", false},     {"1000", "2.3", false},  {"48.8", "-200", false},
        {"\"1e400\"", "2.3", false}, {"\"-1e400\"", "2.3", false},
    };
    QByteArray json = "[";
    QList<qint32> pinned;
    for (qint32 id = 1; id <= qint32(std::size(cases)); ++id) {
        const auto &c = cases[id - 1];
        // Every element but the first is preceded by a comma, so the result is a valid JSON array
        // once "]" is appended.
        json += QStringLiteral(R"(%1{"id": %2, "category_id": 32, "cn_name": "点", "lat": %3, "lng": %4})")
                    .arg(id > 1 ? "," : "")
                    .arg(id)
                    .arg(c.lat, c.lng)
                    .toUtf8();
        if (c.pinned)
            pinned << id;
    }
    // The loader is then asked for guide 5. The size assertion requires every entry, off-earth
    // ones included, to come back, so leaving them out is the map's job.
    testsupport::writeFile(FilePathAttr::getDocPath() + "/book/5/pdf/poi_list.json", json + "]");
    PoiList pois;
    GetPoiListFromGuide::sharedGetPoiListFromGuide().getPoiListFromGuideByGuideId(
        5, [&pois](const PoiList &list) { pois = list; }, [] {});
    ASSERT_EQ(pois.size(), qsizetype(std::size(cases)));
    // A NaN latitude cannot be written in JSON, so entry 99 is added to the list directly.
    pois.append(entry(99, 32, "无", std::numeric_limits<float>::quiet_NaN(), 2.3f));

    VKMapViewController *map = openAll(pois);
    QList<qint32> shown;
    for (const auto &pin : map->mapView()->annotations())
        shown << std::dynamic_pointer_cast<MyPoitAnnotation>(pin)->poiId();
    EXPECT_EQ(shown, pinned);
    EXPECT_EQ(map->pinArray(), map->mapView()->annotations());
    // The box and its zoom come from the three valid POIs alone; the seven off-earth entries and
    // the NaN entry leave them unchanged.
    const Coordinate middle{(double(48.85f) + double(48.87f)) / 2, (double(2.32f) + double(2.34f)) / 2};
    expectCentre(map, middle);
    EXPECT_DOUBLE_EQ(map->mapView()->zoom(), zoomFor(map, middle, (double(48.87f) - double(48.85f)) * 4 / 3,
                                                     (double(2.34f) - double(2.32f)) * 4 / 3));

    // A page link to such a POI: no pin, no callout, the map where it was.
    PanelStack::shared().closeAll();
    // Index 3 is the fourth case, whose latitude is 1e39.
    map = openOne(pois.at(3)->poiInfoDictionary(), false);
    const Coordinate before = map->mapView()->centerCoordinate();
    // 200 milliseconds is when a single POI's callout would appear, so by now it would be showing
    // if the POI had been accepted.
    Clock::advance(200);
    EXPECT_TRUE(map->mapView()->annotations().isEmpty());
    EXPECT_TRUE(callouts(map).isEmpty());
    EXPECT_EQ(map->mapView()->centerCoordinate(), before);
}

TEST_F(MapPanel, PoisOnOnePointShowThatPointAtTheClosestZoom)
{
    // All three POIs share one point, so the box has zero span and the zoom should be the map's
    // maximum.
    VKMapViewController *map = openAll(
        {entry(1, 32, "甲", 35.0f, 135.7f), entry(2, 77, "乙", 35.0f, 135.7f), entry(3, 1, "丙", 35.0f, 135.7f)});
    expectCentre(map, {double(35.0f), double(135.7f)});
    EXPECT_EQ(map->mapView()->zoom(), MapView::maxZoom());
}

// A page link's map and the POI panel's map: close in, and the POI's callout
// by itself a fifth of a second later; from the POI panel without its details part.
TEST_F(MapPanel, OnePoiOpensCloseWithItsCalloutAFifthOfASecondLater)
{
    // The same POI is opened twice, first from a page link and then from the POI panel;
    // SCOPED_TRACE tags each failure with which run it came from.
    const PoiInfo tower = entry(7, 148, "埃菲尔铁塔", 48.858f, 2.294f)->poiInfoDictionary();
    for (const bool fromPoiPanel : {false, true}) {
        SCOPED_TRACE(fromPoiPanel);
        VKMapViewController *map = openOne(tower, fromPoiPanel);
        const Coordinate poi{double(48.858f), double(2.294f)};
        expectCentre(map, poi);
        // A single POI is framed with 0.016 degrees of latitude and longitude around it.
        EXPECT_DOUBLE_EQ(map->mapView()->zoom(), zoomFor(map, poi, 0.016, 0.016));
        EXPECT_FALSE(map->isFromReadVCAndOnlyOnePoint()) << "spent by the first layout";

        // At 199 milliseconds there is no callout yet, and one more millisecond brings it, so the
        // delay is exactly 200.
        Clock::advance(199);
        EXPECT_TRUE(callouts(map).isEmpty());
        Clock::advance(1);
        ASSERT_EQ(callouts(map).size(), 1);
        MyCallOutAnnotationView *callout = callouts(map).first();
        EXPECT_EQ(callout->title(), QStringLiteral("埃菲尔铁塔"));
        EXPECT_EQ(callout->poiId(), 7);
        // The callout is lifted 50 points above its pin's coordinate.
        EXPECT_EQ(callout->centerOffset(), QPointF(0, -50));
        EXPECT_EQ(callout->contentView()->findChild<QWidget *>("calloutArrow") != nullptr, !fromPoiPanel);

        tap(callout->readPoiDetailInfoButton());
        // From the POI panel, the details tap adds no panel, because that panel is already the one
        // below.
        EXPECT_EQ(PanelStack::shared().entries().size(), fromPoiPanel ? 1 : 2)
            << "the details part opens the POI panel";
        // The predicate keeps the map open and closes only the panels the tap added.
        PanelStack::shared().closeAll([map](auto *panel) { return panel != map; });

        // The first tap on the map takes the automatic callout away.
        tap(map->mapView(), {600, 900});
        EXPECT_TRUE(callouts(map).isEmpty());
        PanelStack::shared().closeAll();
    }
}

TEST_F(MapPanel, SelectingAPinOpensItsCalloutOnceAndAnotherPinReplacesIt)
{
    VKMapViewController *map = openAll(threePois());
    tapPin(map, 0);
    ASSERT_EQ(callouts(map).size(), 1);
    MyCallOutAnnotationView *first = callouts(map).first();
    EXPECT_EQ(first->title(), QStringLiteral("卢浮宫"));
    EXPECT_EQ(first->subtitle(), QStringLiteral("Sight 1"));
    EXPECT_TRUE(first->hasRightArrow());
    expectCentre(map, {double(48.86f), double(2.33f)});

    // Tapping the pin that already owns the callout keeps the very same callout object.
    tapPin(map, 0);
    ASSERT_EQ(callouts(map).size(), 1);
    EXPECT_EQ(callouts(map).first(), first) << "its own pin again leaves it";

    tapPin(map, 2);
    ASSERT_EQ(callouts(map).size(), 1);
    EXPECT_EQ(callouts(map).first()->title(), QStringLiteral("丽兹酒店"));
    expectCentre(map, {double(48.87f), double(2.32f)});

    tap(map->mapView(), {600, 900});
    EXPECT_TRUE(callouts(map).isEmpty()) << "deselected, the pin's callout goes";
    const auto events = analytics("event");
    // The first pin was tapped twice but its category label is counted once, so re-selecting the
    // same pin logs nothing more.
    EXPECT_EQ(events.count(qMakePair(QStringLiteral("poiallmapClickicon"), QStringLiteral("32"))), 1);
    EXPECT_EQ(events.count(qMakePair(QStringLiteral("poiallmapClickicon"), QStringLiteral("149"))), 1);
}

// The callout grows over its pin from its first frame on, while the map
// pans to it; nothing of it shows in the window's grey.
TEST_F(MapPanel, ACalloutPopsInOverItsPinAsTheMapMoves)
{
    VKMapViewController *map = openAll(threePois());
    MapView *mapView = map->mapView();
    // The map view's background colour is what shows where neither tiles nor callout cover it.
    const QColor grey = mapView->palette().color(QPalette::Window);
    // Animations are switched on only for this test. The destructor switches them off again even
    // when an assertion returns early.
    struct Animated {
        Animated() { platform::ui::Animation::setEnabled(true); }
        ~Animated() { platform::ui::Animation::setEnabled(false); }
    } animated;
    tapPin(map, 2);
    ASSERT_EQ(callouts(map).size(), 1);
    MyCallOutAnnotationView *callout = callouts(map).first();
    const auto pin = map->pinArray().at(2);
    int frames = 0;
    // The pop-in ends when the transform returns to identity; each pass checks one frame and then
    // waits 5 milliseconds for the next.
    while (!callout->transform().isIdentity()) {
        ++frames;
        EXPECT_TRUE(callout->isVisible());
        // Scaled about the middle of its bottom edge, which stays 18.5 points above the pin.
        const QPointF at = mapView->pointForCoordinate(pin->coordinate());
        const QRect frame = callout->geometry();
        EXPECT_NEAR(QRectF(frame).center().x(), at.x(), 1);
        // QRect::bottom is inclusive, hence the +1. The −50 offset plus 31.5 puts the bubble's
        // bottom 18.5 points above the pin.
        EXPECT_NEAR(frame.bottom() + 1, at.y() - 50 + 31.5, 1);
        const double scale = callout->transform().m22();
        // The margin is probed only once the bubble is more than half grown, at a point 150 scaled
        // points left of and 20 scaled points above its bottom centre.
        if (scale > 0.5) {
            // The bubble's clear margin, left of its tiles.
            const QPoint margin(qRound(at.x() - 150 * scale), qRound(at.y() - 50 + 31.5 - 20 * scale));
            EXPECT_NE(mapView->grab().toImage().pixelColor(margin), grey) << scale;
        }
        QTest::qWait(5);
    }
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(callout->contentView()->isVisible()) << "settled, it is itself again and takes presses";
}

TEST_F(MapPanel, CalloutButtonsAskForTheRouteOrOpenThePoiPanelOnlyOnline)
{
    VKMapViewController *map = openAll(threePois());
    tapPin(map, 1);
    MyCallOutAnnotationView *callout = callouts(map).first();

    // Offline, both callout buttons only show the network toast: no alert appears and no panel is
    // added.
    Reachability::setOverride(NetworkStatus::NotReachable);
    tap(callout->turnToSystemMapButton());
    tap(callout->readPoiDetailInfoButton());
    EXPECT_EQ(toastText(map->view()), QStringLiteral("请检查网络连结"));
    EXPECT_EQ(alertButton(0), nullptr);
    EXPECT_EQ(PanelStack::shared().entries().size(), 1);

    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    // Records the addresses the panel asks the platform to open, so no outside map is actually
    // started.
    testsupport::OpenedOutside opened;
    tap(callout->turnToSystemMapButton());
    ASSERT_NE(window.findChild<QWidget *>("alertView"), nullptr);
    EXPECT_NE(window.findChild<QWidget *>("alertView")->findChild<QLabel *>()->text().indexOf("导航功能需跳转系统地图"),
              -1);
    alertButton(0)->click();
    EXPECT_TRUE(opened.isEmpty()) << "取消 does nothing";
    tap(callout->turnToSystemMapButton());
    ASSERT_EQ(alertButton(1)->text(), QStringLiteral("确定"));
    alertButton(1)->click();
    ASSERT_EQ(opened.size(), 1);
    // The route address carries the pin's float coordinates widened to double and written with six
    // decimals.
    EXPECT_EQ(opened.first().toString(), QStringLiteral("http://127.0.0.1:8642/maps/?q=%1,%2")
                                             .arg(double(48.85f), 0, 'f', 6)
                                             .arg(double(2.34f), 0, 'f', 6));
    // Both callout actions log an end event labelled with the pin's category id, 78 for this pin.
    EXPECT_TRUE(analytics("eventEnd").contains(qMakePair(QStringLiteral("poimapClickRoute"), QStringLiteral("78"))));

    tap(callout->readPoiDetailInfoButton());
    ASSERT_EQ(PanelStack::shared().entries().size(), 2);
    auto *poi = qobject_cast<PoiDetaileViewController *>(PanelStack::shared().entries().last().get());
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(poi->poiInfoDic(), threePois().at(1)->poiInfoDictionary());
    // The POI panel opens at x 0 over a new full-window backdrop found by its tag, and that
    // backdrop becomes its back view.
    EXPECT_EQ(poi->view()->x(), 0);
    QWidget *backdrop = View::viewWithTag(&window, PoiDetaileViewController::kMapBackdropTag);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(poi->backView(), backdrop);
    EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 768, 1044));
    EXPECT_TRUE(analytics("eventEnd").contains(qMakePair(QStringLiteral("poimapClickDetail"), QStringLiteral("78"))));
}

// A position read from a named pipe: the map opens while nobody writes to it.
TEST_F(MapPanel, ANmeaPipeLetsTheMapOpenAndLocatesOnceWritten)
{
    // With the fake factory cleared, the position comes from the LOCATION_SOURCE setting below,
    // here an NMEA stream read from a pipe.
    LocationProvider::setFactory({});
    QTemporaryDir folder;
    const QString pipe = folder.filePath("live.nmea");
    // A named pipe readable and writable only by the current user; a zero result means it was
    // created.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    testsupport::ScopedSetting source("LOCATION_SOURCE", "nmea:" + pipe.toUtf8());
    // Opening the pipe to write waits for the map's reader; a map that opened it
    // on the main thread would wait for the writer.
    const testsupport::HangGuard guard("opening the map on the pipe and writing to it");
    VKMapViewController *map = openAll(threePois());
    tap(map->view()->findChild<QWidget *>("mapLocateButton"));
    // A zero advance runs the timers already due, so the locate request started by the tap goes
    // through.
    Clock::advance(0);

    QFile writer(pipe);
    // Unbuffered, so the sentence reaches the pipe as soon as it is written.
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // The position is given in degrees and minutes: 4807.038 N is 48 + 7.038/60 = 48.1173, and
    // 01131.000 E is 11 + 31/60 ≈ 11.516667, which the checks below expect.
    writer.write("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
    // The marker appended as a fourth pin shows that the reading was parsed.
    ASSERT_TRUE(testsupport::waitFor([map] { return map->pinArray().size() == 4; }));
    EXPECT_NEAR(map->pinArray().last()->coordinate().latitude, 48.1173, 1e-5);
    EXPECT_NEAR(map->pinArray().last()->coordinate().longitude, 11.516667, 1e-5);
}

TEST_F(MapPanel, LocatingOfflineOrDeniedSaysSoAndEndsTheBusyState)
{
    VKMapViewController *map = openAll(threePois());
    auto *button = map->view()->findChild<platform::ui::Button *>("mapLocateButton");

    Reachability::setOverride(NetworkStatus::NotReachable);
    tap(button);
    Clock::advance(0);
    EXPECT_EQ(toastText(map->view()), QStringLiteral("您当前网络状况不好，暂时获取不到当前位置\n请检查后重试。"));
    // Offline, the panel shows its toast without ever starting location updates.
    EXPECT_EQ(location->locationStarts, 0);

    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    // Online but denied, the panel again does not start updates and shows the settings toast.
    location->authorizationState = LocationProvider::Authorization::Denied;
    tap(button);
    Clock::advance(0);
    EXPECT_EQ(toastText(map->view()), QStringLiteral("需要您在系统设置界面\n授权打开定位服务"));
    auto *spinner = map->view()->findChild<platform::ui::ActivityIndicatorView *>("mapLocateSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->geometry().center(), button->geometry().center());
    // The spinner placed over the button goes 100 milliseconds later, and the panel does not show
    // the current location.
    Clock::advance(100);
    EXPECT_EQ(map->view()->findChild<QWidget *>("mapLocateSpinner"), nullptr);
    EXPECT_EQ(location->locationStarts, 0);
    EXPECT_FALSE(map->isShowCurrentLocation());
}

TEST_F(MapPanel, TheFirstFixRecentresOnceAndTheMarkerTurnsWithTheHeading)
{
    VKMapViewController *map = openAll(threePois());
    // Heading updates start when the panel opens, before any tap on the locate button.
    EXPECT_TRUE(location->headingOn);
    auto *button = map->view()->findChild<platform::ui::Button *>("mapLocateButton");
    tap(button);
    Clock::advance(0);
    EXPECT_TRUE(location->locating);
    EXPECT_NE(map->view()->findChild<QWidget *>("mapLocateSpinner"), nullptr);

    location->fix(48.80, 2.36);
    ASSERT_EQ(marker(map), map->mapView()->findChild<platform::map::AnnotationView *>("mapMyPosition"));
    ASSERT_NE(marker(map), nullptr);
    EXPECT_EQ(map->view()->findChild<QWidget *>("mapLocateSpinner"), nullptr) << "the marker ends the busy state";
    EXPECT_EQ(map->pinArray().size(), 4);
    // The first fix widens the POI box to take in the position: latitude 48.80 to 48.87 and
    // longitude 2.32 to 2.36 give a centre of (48.835, 2.34).
    const Coordinate box{(48.80 + double(48.87f)) / 2, (double(2.32f) + 2.36) / 2};
    expectCentre(map, box);

    // Each reading is given as the true heading, the magnetic heading and an accuracy; the checks
    // below show a zero true heading falling back to the magnetic one and a negative accuracy
    // being ignored.
    location->turn({90, 80, 5});
    EXPECT_NEAR(headingOf(marker(map)), 90, 1e-9);
    location->turn({0, 45, 5});
    EXPECT_NEAR(headingOf(marker(map)), 45, 1e-9) << "no true heading: the magnetic one";
    location->turn({180, 180, -1});
    EXPECT_NEAR(headingOf(marker(map)), 45, 1e-9) << "an invalid reading is ignored";

    // Moving the map away shows that a later fix moves the marker without recentring the map.
    map->mapView()->setCenterCoordinate({10, 10});
    location->fix(48.81, 2.37);
    EXPECT_EQ(map->pinArray().size(), 4) << "one marker, moved";
    EXPECT_EQ(map->pinArray().last()->coordinate(), (Coordinate{48.81, 2.37}));
    expectCentre(map, {10, 10});
    EXPECT_NEAR(headingOf(marker(map)), 45, 1e-9) << "a marker made later takes the last heading";

    // A tap on the locate button recentres on the box that holds the newest position.
    tap(button);
    expectCentre(map, {(48.81 + double(48.87f)) / 2, (double(2.32f) + 2.37) / 2});
}

TEST_F(MapPanel, AFailedFixStopsLocatingUntilTheMapMoves)
{
    VKMapViewController *map = openAll(threePois());
    tap(map->view()->findChild<QWidget *>("mapLocateButton"));
    Clock::advance(0);
    location->fix(48.80, 2.36);
    // A failure after a fix stops updates and clears the current-location state.
    location->fail();
    EXPECT_FALSE(location->locating);
    EXPECT_FALSE(map->isShowCurrentLocation());
    EXPECT_EQ(map->pinArray().last()->coordinate(), (Coordinate{48.80, 2.36})) << "the marker stays";
    EXPECT_EQ(location->locationStarts, 1);

    // Any region change restarts the stopped updates, which raises the start count to 2.
    map->mapView()->setCenterCoordinate({48.9, 2.4});
    EXPECT_TRUE(location->locating) << "restarted by the region change";
    EXPECT_EQ(location->locationStarts, 2);
    location->fix(48.82, 2.35);
    EXPECT_EQ(map->pinArray().last()->coordinate(), (Coordinate{48.82, 2.35}));
    // Once the restarted updates have brought a fix, further region changes start nothing more.
    map->mapView()->setCenterCoordinate({48.8, 2.4});
    EXPECT_EQ(location->locationStarts, 2) << "a fix ends the restarts";
}

TEST_F(MapPanel, TheBackButtonTakesTheMapOffTheStackWherePanelsLieAboveAndBelow)
{
    // Panels below and above the map show that back removes only the map's own entry, wherever it
    // lies in the stack.
    auto *below = new platform::ui::ViewController;
    PanelStack::shared().add(below);
    VKMapViewController *map = openAll(threePois());
    const QPointer<QWidget> backdrop = map->backView();
    const QPointer<QWidget> mapView = map->view();
    auto *above = new platform::ui::ViewController;
    PanelStack::shared().add(above);

    tap(map->view()->findChild<QWidget *>("mapBackButton"));
    const auto &entries = PanelStack::shared().entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.first().get(), below);
    EXPECT_EQ(entries.last().get(), above);
    // Each QPointer either went null because the widget was deleted, or its widget has left this
    // window.
    EXPECT_TRUE(!backdrop || backdrop->window() != &window);
    EXPECT_TRUE(!mapView || mapView->window() != &window);
    // A null location means the panel deleted its provider, which also counts as stopped.
    EXPECT_TRUE(!location || (!location->locating && !location->headingOn)) << "updates stop as the panel leaves";
}

// The panel's pictures over the local server's tiles and a sample guide's POIs.
TEST_F(MapPanel, Screenshots)
{
    // A local server supplies the tiles and a sample guide's archive, which is unpacked into the
    // book folder as guide 2.
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    ASSERT_TRUE(QFile::copy(server.contentDir() + "/files/guides/2.zip", FilePathAttr::getBookPath() + "/2.zip"));
    ASSERT_TRUE(FilePathAttr::unCompressZipFile("2"));
    PoiList pois;
    GetPoiListFromGuide::sharedGetPoiListFromGuide().getPoiListFromGuideByGuideId(
        2, [&pois](const PoiList &list) { pois = list; }, [] {});
    ASSERT_GT(pois.size(), 1);
    // A picture is saved only once the map view reports no tiles left to draw.
    const auto tilesDrawn = [](VKMapViewController *map) {
        return testsupport::waitFor([map] { return map->mapView()->pendingTileCount() == 0; });
    };

    VKMapViewController *map = openAll(pois);
    ASSERT_TRUE(tilesDrawn(map));
    testsupport::Screenshots::save(&window, "poi-map", "all-pois");

    tap(map->view()->findChild<QWidget *>("mapLocateButton"));
    Clock::advance(0);
    testsupport::Screenshots::save(&window, "poi-map", "locating");
    const Coordinate first = map->pinArray().first()->coordinate();
    // The position is placed just south-east of the first POI so the marker and the pins share the
    // picture.
    location->fix(first.latitude - 0.004, first.longitude + 0.006);
    location->turn({40, 40, 5});
    ASSERT_TRUE(tilesDrawn(map));
    testsupport::Screenshots::save(&window, "poi-map", "located");
    PanelStack::shared().closeAll();

    map = openOne(pois.first()->poiInfoDictionary(), false);
    Clock::advance(200);
    ASSERT_EQ(callouts(map).size(), 1);
    ASSERT_TRUE(tilesDrawn(map));
    testsupport::Screenshots::save(&window, "poi-map", "one-poi-callout");
}

} // namespace
