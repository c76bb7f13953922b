/*
 * Runs the POI map panel. It collects pins from a POI list or from one POI's info, builds the map
 * on the first appearance and fits the map around the pins. When a pin is selected, or
 * automatically for a single POI, it pops in a callout. It follows the user's location and heading
 * on request. The controller acts as delegate for the map, the location provider, the callouts and
 * the alert; viewWillAppear sets those delegates again, and stopLocating clears them on
 * disappearance and on destruction.
 */
#include "poi/VKMapViewController.h"

#include "core/CheckNetStatus.h"
#include "core/Toast.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/Directions.h"
#include "platform/map/MapView.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/MyCallOutAnnotationView.h"
#include "poi/MyPoitAnnotation.h"
#include "poi/MyPopAnnotation.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/WebTileOverlay.h"

#include <QEasingCurve>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <numbers>

using platform::foundation::after;
using platform::map::Annotation;
using platform::map::AnnotationView;
using platform::map::Coordinate;
using platform::map::MapView;
using platform::services::AnalyticsRecorder;
using platform::ui::Images;
using platform::ui::ImageView;

namespace {

constexpr int kPanelWidth = 668;
constexpr int kTopBarHeight = 57;
// The map fills the panel's width below the top bar.
constexpr QRect kMapFrame{0, kTopBarHeight, kPanelWidth, 965};
// The tile service's mark, 45 points above the map's bottom edge.
constexpr QRect kTileLogoFrame{0, 965 - 45, 80, 25};
constexpr QRect kLocateButtonFrame{623, 67, 35, 35};
// One POI is shown this close, in degrees of latitude and of longitude.
constexpr double kOnePoiSpan = 0.016;
// Around several, the box of them and a third more.
constexpr double kBoxMargin = 4.0 / 3.0;
// The automatic callout waits this long after the map is built and its region is set.
constexpr int kAutoCalloutDelayMs = 200;
// With location access denied, the busy look ends this long after the toast.
constexpr int kDeniedBusyEndMs = 100;
constexpr QRect kBackdropFrame{0, 0, 768, 1044};
// The identifier the callout views are made with; removeCallout takes the reused view under it out
// of the map and deletes it.
const QString kCalloutReuseIdentifier = QStringLiteral("CalloutView");
const QString kLocateImage = QStringLiteral("手动地图icon@2x");
const QString kLocateBusyImage = QStringLiteral("手动地图icon_bg@2x");

// A callout for the pin's POI, at the pin's coordinate as floats.
std::shared_ptr<MyPopAnnotation> anchorFor(const MyPoitAnnotation &pin)
{
    // The pin's float coordinate is widened to double for the callout.
    auto anchor = std::make_shared<MyPopAnnotation>(double(pin.lat()), double(pin.lng()));
    // Assigns only the PoiMark base part, so the callout carries the pin's POI fields.
    static_cast<PoiMark &>(*anchor) = pin;
    anchor->setTitle(pin.title());
    anchor->setSubtitle(pin.subtitle());
    return anchor;
}

// A callout grows from nothing past its size, shrinks below it and settles.
struct PopInStep {
    double seconds;
    double scale;
    QEasingCurve::Type curve;
};
// The pop-in starts just above zero, because a scale of exactly 0 would make the transform
// non-invertible.
constexpr double kPopInFirstScale = 0.001;
constexpr PopInStep kPopInSteps[] = {
    {0.075, 1.2, QEasingCurve::OutQuad}, {0.1, 0.9, QEasingCurve::InOutQuad}, {0.075, 1.0, QEasingCurve::InOutQuad}};
// The sum of the three step lengths: 0.075 + 0.1 + 0.075.
constexpr double kPopInSeconds = 0.25;

// The callout's scale at a fraction of its pop-in; exactly 1 at the end, so
// that it is drawn (and pressed) as itself again.
double popInScale(double progress)
{
    if (progress >= 1)
        return 1;
    // For example, progress 0.5 gives 0.125 s. The first step's 0.075 s has passed, and 0.05 of
    // the second step's 0.1 s is half of it. InOutQuad at 0.5 gives 0.5, so the scale is 1.2 +
    // (0.9 − 1.2) × 0.5 = 1.05.
    double seconds = progress * kPopInSeconds;
    double from = kPopInFirstScale;
    for (const PopInStep &step : kPopInSteps) {
        if (seconds < step.seconds)
            return from + (step.scale - from) * QEasingCurve(step.curve).valueForProgress(seconds / step.seconds);
        seconds -= step.seconds;
        from = step.scale;
    }
    // Reached only if floating rounding leaves time past the last step.
    return 1;
}

double headingOf(const QTransform &rotation)
{
    // For a pure rotation, m11 is the cosine and m12 the sine, so this gives back the angle in
    // degrees, between −180 and 180.
    return std::atan2(rotation.m12(), rotation.m11()) * 180 / std::numbers::pi;
}

bool isOnline()
{
    // Only a positive status counts as online.
    return CheckNetStatus::checkMyNetStatus() > 0;
}

} // namespace

VKMapViewController::VKMapViewController(QObject *parent)
    : ViewController(parent)
{
}

VKMapViewController::~VKMapViewController()
{
    // Detaches the controller from the provider and the map before it goes.
    stopLocating();
}

void VKMapViewController::setBackView(QWidget *backView)
{
    backView_ = backView;
}

void VKMapViewController::initPinarray(const PoiList &entries)
{
    // An empty list leaves the earlier pins and data in place.
    if (entries.isEmpty())
        return;
    AnalyticsRecorder::event(QStringLiteral("poiMap"), QStringLiteral("all point"));
    // Clearing also drops any location marker held in pinArray_.
    pinArray_.clear();
    poilistInfoDataArray_ = entries;
    // poilistInfoDataArray_ keeps every entry, while addPin drops those without a valid
    // coordinate.
    for (const auto &entry : entries)
        addPin(MyPoitAnnotation::fromEntry(*entry));
}

void VKMapViewController::initPinarrayWithDic(const PoiInfo &poiInfo)
{
    // Unlike the list form, this has no empty check; poilistInfoDic_ is what
    // showCalloutAutomatically and openPoiPanel later read.
    pinArray_.clear();
    poilistInfoDic_ = poiInfo;
    AnalyticsRecorder::event(QStringLiteral("poiMap"), poiInfo.value(QStringLiteral("cateid")));
    addPin(MyPoitAnnotation::fromInfo(poiInfo));
}

void VKMapViewController::addPin(std::shared_ptr<MyPoitAnnotation> pin)
{
    // A POI off the earth (or not a number) would drag the map's box to its edge.
    if (pin->coordinate().isValid())
        pinArray_.append(std::move(pin));
}

void VKMapViewController::setRegion()
{
    // Keeps the current centre and zooms to the one-POI span without animating.
    if (myMapView_)
        myMapView_->setRegion({myMapView_->centerCoordinate(), {kOnePoiSpan, kOnePoiSpan}}, false);
}

void VKMapViewController::setNavigationTitle(const QString &title)
{
    view();
    QLabel *label = platform::ui::Label::add(headView_, "mapTitleLabel", {70, 15 + 1, 500, 26},
                                             platform::ui::Fonts::systemFont(19), Qt::black);
    // The title is isolated for text direction before the fixed suffix is added.
    label->setText(platform::ui::Label::isolated(title) + QStringLiteral("地图"));
    label->show();
}

void VKMapViewController::loadView()
{
    auto *root = new ImageView;
    root->setUserInteractionEnabled(true);
    root->setObjectName(QStringLiteral("mapPanel"));
    // The panel starts 20 points down.
    root->setGeometry(0, 20, 768, 1004);

    headView_ =
        ImageView::add(root, "mapTopBar", QStringLiteral("bg_poi_detail_topbar"), {0, 0, kPanelWidth, kTopBarHeight});
    headView_->setUserInteractionEnabled(true);
    auto *backButton = new platform::ui::Button(headView_);
    backButton->setObjectName(QStringLiteral("mapBackButton"));
    backButton->setBackgroundImage(Images::named(QStringLiteral("btn_back_green")));
    backButton->setGeometry(15, 9, 40, 40);
    connect(backButton, &platform::ui::Control::tapped, this, &VKMapViewController::clickBackButton);
    // The Escape key acts as this back button.
    platform::ui::EscapeKey::setCloseButton(root, backButton);

    locateButton_ = new platform::ui::Button(root);
    locateButton_->setObjectName(QStringLiteral("mapLocateButton"));
    locateButton_->setBackgroundImage(Images::named(kLocateImage));
    locateButton_->setGeometry(kLocateButtonFrame);
    connect(locateButton_, &platform::ui::Control::tapped, this, &VKMapViewController::clickLocateButton);
    setView(root);
}

void VKMapViewController::viewWillAppear(bool)
{
    // The map is built only on the first appearance after each back; later appearances only set
    // the delegates again.
    if (!isShowPoiFlag_) {
        isShowPoiFlag_ = true;
        buildMap();
    }
    // This needs buildMap to have run at least once, so the map view and the location manager
    // exist.
    myMapView_->setDelegate(this);
    locationManager_->setDelegate(this);
}

void VKMapViewController::viewWillDisappear(bool)
{
    Toast::hideToast(view());
    // Location and heading updates stop while the panel is hidden.
    stopLocating();
}

void VKMapViewController::stopLocating()
{
    if (locationManager_) {
        locationManager_->stopUpdatingHeading();
        locationManager_->stopUpdatingLocation();
        locationManager_->setDelegate(nullptr);
    }
    if (myMapView_)
        myMapView_->setDelegate(nullptr);
}

void VKMapViewController::buildMap()
{
    myMapView_ = new MapView(view());
    myMapView_->setObjectName(QStringLiteral("mapView"));
    myMapView_->setGeometry(kMapFrame);
    myMapView_->setDelegate(this);
    // Map tiles come from WebTileOverlay.
    myMapView_->setTileSource(std::make_shared<WebTileOverlay>());
    myMapView_->setLogoView(ImageView::add(nullptr, "mapTileLogo", QStringLiteral("map_tiles_mark@2x"), {}),
                            kTileLogoFrame);
    myMapView_->show();
    // The top bar and the locate button lie over the map.
    headView_->raise();
    locateButton_->raise();

    // Only pins collected before the first appearance are placed here.
    myMapView_->addAnnotations(pinArray_);
    recenterMap();
    // The automatic callout is scheduled, and the read flag is then cleared, so only this first
    // build treats the map as a single POI because of it.
    if (showPopViewFlag_ || isFromReadVCAndOnlyOnePoint_)
        after(kAutoCalloutDelayMs, this, [this] { showCalloutAutomatically(); });
    isFromReadVCAndOnlyOnePoint_ = false;

    // Heading starts at 0. With no position marker yet, applyHeading just stores an unrotated
    // transform.
    currentHeading_ = 0;
    if (!locationManager_)
        locationManager_ = platform::map::LocationProvider::create();
    locationManager_->setDelegate(this);
    // Heading updates start only where heading is available; location updates wait for the locate
    // button.
    if (locationManager_->isHeadingAvailable())
        locationManager_->startUpdatingHeading();
    applyHeading();
}

void VKMapViewController::recenterMap()
{
    // Uses every annotation on the map, including the location marker and any open callout.
    const Pins annotations = myMapView_ ? myMapView_->annotations() : Pins();
    if (annotations.isEmpty())
        return;
    // The starting bounds are the extremes, so the first coordinate sets all four values.
    double minLat = 90, maxLat = -90, minLng = 180, maxLng = -180;
    for (const auto &annotation : annotations) {
        const Coordinate at = annotation->coordinate();
        minLat = std::min(minLat, at.latitude);
        maxLat = std::max(maxLat, at.latitude);
        minLng = std::min(minLng, at.longitude);
        maxLng = std::max(maxLng, at.longitude);
    }
    // In single-POI mode the span is fixed, whatever the box of annotations.
    const bool onePoi = (showPopViewFlag_ && !isShowCurrentLocation_) || isFromReadVCAndOnlyOnePoint_;
    const platform::map::CoordinateSpan span =
        onePoi ? platform::map::CoordinateSpan{kOnePoiSpan, kOnePoiSpan}
               : platform::map::CoordinateSpan{(maxLat - minLat) * kBoxMargin, (maxLng - minLng) * kBoxMargin};
    myMapView_->setRegion({{(minLat + maxLat) / 2, (minLng + maxLng) / 2}, span}, true);
}

void VKMapViewController::showCalloutAutomatically()
{
    if (!myMapView_)
        return;
    // Built from poilistInfoDic_, so the automatic callout shows the single POI info, not a list
    // entry.
    const auto pin = MyPoitAnnotation::fromInfo(poilistInfoDic_);
    if (!pin->coordinate().isValid())
        return;
    auto anchor = anchorFor(*pin);
    // Kept apart from calloutAnnotation_, so that a map tap can close just this one.
    calloutAnnotation_autoShow_ = anchor;
    popIn(anchor);
    myMapView_->setCenterCoordinate(anchor->coordinate(), true);
    tapClosesAutoCallout_ = true;
}

void VKMapViewController::popIn(const std::shared_ptr<MyPopAnnotation> &anchor)
{
    myMapView_->addAnnotation(anchor);
    // QPointer lets the scaling lambda see a deleted view as null.
    QPointer<AnnotationView> view = myMapView_->viewForAnnotation(anchor);
    if (!view)
        return;
    // The view itself scales, about the middle of its bottom edge: the map
    // keeps placing it over its pin while it grows, also as the map moves.
    const double height = view->contentSize().height();
    const auto scaleTo = [view, height](double scale) {
        if (view)
            view->setTransform(QTransform::fromTranslate(0, (1 - scale) * height / 2).scale(scale, scale));
    };
    // The view starts at the tiny scale, so it never shows at full size before the animation runs.
    scaleTo(popInScale(0));
    platform::ui::Animation(kPopInSeconds, platform::ui::Animation::Curve::Linear)
        .track(view, "popIn", [scaleTo](qreal progress) { scaleTo(popInScale(progress)); })
        .start();
}

void VKMapViewController::removeCallout(std::shared_ptr<MyPopAnnotation> &callout)
{
    if (callout && myMapView_) {
        myMapView_->removeAnnotation(callout);
        // Every callout gets a view of its own: the old one is not kept for reuse.
        if (AnnotationView *old = myMapView_->dequeueReusableAnnotationView(kCalloutReuseIdentifier))
            old->deleteLater();
    }
    // The caller's reference is cleared even when there is no map.
    callout.reset();
}

AnnotationView *VKMapViewController::viewForAnnotation(MapView *mapView, const std::shared_ptr<Annotation> &annotation)
{
    if (auto pin = std::dynamic_pointer_cast<MyPoitAnnotation>(annotation)) {
        // Pin views are reused by the pin's type string.
        AnnotationView *view = mapView->dequeueReusableAnnotationView(pin->type());
        if (!view)
            view = new AnnotationView(pin, pin->type());
        view->setObjectName(QStringLiteral("mapPin"));
        view->setImage(pin->image());
        return view;
    }
    if (auto anchor = std::dynamic_pointer_cast<MyPopAnnotation>(annotation))
        return calloutView(anchor);
    // Only the location marker gets a view from here; any other annotation gets nullptr.
    if (annotation == minePoint_)
        return positionView(annotation);
    return nullptr;
}

AnnotationView *VKMapViewController::calloutView(const std::shared_ptr<MyPopAnnotation> &anchor)
{
    // Every callout gets a new view.
    auto *callout = new MyCallOutAnnotationView(anchor, kCalloutReuseIdentifier);
    // Lifts the callout 50 points above its pin.
    callout->setCenterOffset({0, -50});
    callout->setTitle(anchor->title());
    callout->setSubtitle(anchor->subtitle());
    static_cast<PoiMark &>(*callout) = *anchor;
    // Opened from the POI panel, the details part would open that panel again.
    callout->setHasRightArrow(!showPopViewFlag_);
    callout->setIsRightButtonEnabled(showPopViewFlag_);
    callout->setDelegate(this);
    // Remembers the last callout's category for the event that handOffToSystemMap records.
    cateId_ = PoiListEntry::integerOf(anchor->cateIdStr());
    return callout;
}

AnnotationView *VKMapViewController::positionView(const std::shared_ptr<Annotation> &annotation)
{
    // While location display is off, the marker gets no view.
    if (!isShowCurrentLocation_)
        return nullptr;
    AnnotationView *view = myMapView_->dequeueReusableAnnotationView(QStringLiteral("myPosition"));
    if (!view)
        view = new AnnotationView(annotation, QStringLiteral("myPosition"));
    view->setObjectName(QStringLiteral("mapMyPosition"));
    view->setImage(Images::named(QStringLiteral("我得位置@2x")));
    // Applies the last stored heading, so a new marker view faces the current way.
    view->setTransform(headingRotation_copy_);
    myPositionView_ = view;
    // The first marker view ends the locate button's busy look.
    setLocateBusy(false);
    isShowCurrentLocation_ = true;
    return view;
}

void VKMapViewController::didSelectAnnotationView(MapView *, AnnotationView *view)
{
    if (auto pin = std::dynamic_pointer_cast<MyPoitAnnotation>(view->annotation())) {
        selectPin(pin);
        return;
    }
    // Selecting the callout's own view closes it on the next event loop turn, and only if the same
    // callout is still open, so a callout opened in between stays.
    after(0, this, [this, open = calloutAnnotation_] {
        if (open && open == calloutAnnotation_)
            removeCallout(calloutAnnotation_);
    });
}

void VKMapViewController::selectPin(const std::shared_ptr<MyPoitAnnotation> &pin)
{
    // A pin at the open callout's coordinate keeps that callout, with no second pop-in.
    if (calloutAnnotation_ && calloutAnnotation_->coordinate() == pin->coordinate())
        return;
    removeCallout(calloutAnnotation_);
    calloutAnnotation_ = anchorFor(*pin);
    AnalyticsRecorder::event(QStringLiteral("poiallmapClickicon"), pin->cateIdStr());
    popIn(calloutAnnotation_);
    myMapView_->setCenterCoordinate(calloutAnnotation_->coordinate(), true);
}

void VKMapViewController::didDeselectAnnotationView(MapView *, AnnotationView *view)
{
    // Deselecting any view other than the open callout's closes it.
    if (view->annotation() != calloutAnnotation_)
        removeCallout(calloutAnnotation_);
}

void VKMapViewController::didTapMap(MapView *, const QPointF &)
{
    // Only the automatic callout closes on a map tap, and only once.
    if (!tapClosesAutoCallout_)
        return;
    tapClosesAutoCallout_ = false;
    removeCallout(calloutAnnotation_autoShow_);
}

void VKMapViewController::regionDidChange(MapView *, bool)
{
    // falseFlag_ is set by didFailWithError and cleared by didUpdateLocation, so region changes
    // restart updates only after a failure.
    if (!falseFlag_ || !locationManager_)
        return;
    locationManager_->startUpdatingHeading();
    locationManager_->startUpdatingLocation();
}

void VKMapViewController::popViewDidSelectedWithType(const QString &type, const QString &, const QString &, float lat,
                                                     float lng, qint32 poiId)
{
    // When offline, a toast shows and the coordinate and id are not stored.
    if (!isOnline()) {
        Toast::replaceToast(view(), QStringLiteral("请检查网络连结"), 1.0);
        return;
    }
    // Stored for handOffToSystemMap and openPoiPanel, which run later.
    lat_ = lat;
    lng_ = lng;
    poiId_ = poiId;
    // Any other type string is ignored.
    if (type == QLatin1String("systemmap")) {
        auto *alert = new platform::ui::AlertView(QString(), QStringLiteral("导航功能需跳转系统地图\n确定打开？"), this,
                                                  QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
    } else if (type == QLatin1String("poidetailinfo")) {
        openPoiPanel();
    }
}

void VKMapViewController::clickedButtonAtIndex(platform::ui::AlertView *, int buttonIndex)
{
    // Index 1 is the first button after the cancel button.
    if (buttonIndex == 1)
        handOffToSystemMap();
}

void VKMapViewController::handOffToSystemMap()
{
    AnalyticsRecorder::endEvent(QStringLiteral("poimapClickRoute"), QString::number(cateId_));
    platform::map::openDirections(lat_, lng_);
}

void VKMapViewController::openPoiPanel()
{
    // When a list was given, its entry wins over poilistInfoDic_, and an id not in the list opens
    // nothing.
    std::optional<PoiInfo> poiInfo = poilistInfoDic_;
    if (!poilistInfoDataArray_.isEmpty()) {
        const auto entry = PoiListEntry::firstWithId(poilistInfoDataArray_, poiId_);
        if (!entry)
            return;
        poiInfo = entry->poiInfoDictionary();
        AnalyticsRecorder::endEvent(QStringLiteral("poimapClickDetail"), QString::number(entry->cateId));
    }
    auto *panel = new PoiDetaileViewController(poiInfo);
    panel->loadPoiData(poiId_);
    // The dim backdrop goes in the key window and is handed to the panel, which is then pushed
    // over it.
    QWidget *backdrop =
        platform::ui::Window::keyWindow()->addDimView(PoiDetaileViewController::kMapBackdropTag, 0, kBackdropFrame);
    panel->setBackView(backdrop);
    platform::ui::PanelStack::shared().push(panel, 0, backdrop);
}

void VKMapViewController::clickLocateButton()
{
    // Once the location is showing, the button only fits the map again.
    if (isShowCurrentLocation_) {
        recenterMap();
        return;
    }
    if (!isOnline()) {
        Toast::replaceToast(view(), QStringLiteral("您当前网络状况不好，暂时获取不到当前位置\n请检查后重试。"), 1.5);
        return;
    }
    // The busy look and locating start on the next event loop turn.
    after(0, this, [this] {
        setLocateBusy(true);
        startLocating();
    });
}

void VKMapViewController::startLocating()
{
    if (!locationManager_)
        locationManager_ = platform::map::LocationProvider::create();
    AnalyticsRecorder::event(QStringLiteral("poimapClickPosition"));
    // When denied, isShowCurrentLocation_ stays false and the busy look ends after
    // kDeniedBusyEndMs.
    if (locationManager_->authorization() == platform::map::LocationProvider::Authorization::Denied) {
        Toast::replaceToast(view(), QStringLiteral("需要您在系统设置界面\n授权打开定位服务"), 2.0);
        after(kDeniedBusyEndMs, this, [this] { setLocateBusy(false); });
        return;
    }
    // Set before the first fix, so that positionView gives the marker a view.
    isShowCurrentLocation_ = true;
    locationManager_->setDelegate(this);
    locationManager_->startUpdatingLocation();
}

void VKMapViewController::setLocateBusy(bool busy)
{
    locateButton_->setBackgroundImage(Images::named(busy ? kLocateBusyImage : kLocateImage));
    if (!busy) {
        platform::ui::View::removeFromSuperview(activityView_);
        return;
    }
    if (!activityView_) {
        activityView_ =
            new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::White, view());
        activityView_->setObjectName(QStringLiteral("mapLocateSpinner"));
    }
    // Centres the spinner on the locate button.
    activityView_->move(locateButton_->geometry().center() - activityView_->rect().center());
    activityView_->raise();
    activityView_->startAnimating();
}

void VKMapViewController::didUpdateLocation(platform::map::LocationProvider *, const Coordinate &coordinate)
{
    if (!myMapView_)
        return;
    falseFlag_ = false;
    if (minePoint_) {
        // The marker is removed and added again at each fix to move it, and pinArray_ holds one
        // copy of it.
        myMapView_->removeAnnotation(minePoint_);
        pinArray_.removeAll(minePoint_);
    } else {
        minePoint_ = std::make_shared<MyLocationAnnotation>();
    }
    minePoint_->setCoordinate(coordinate);
    myMapView_->addAnnotation(minePoint_);
    pinArray_.append(minePoint_);
    // Only the first fix since the last back fits the map around the marker.
    if (!isRecenter_) {
        isRecenter_ = true;
        recenterMap();
    }
}

void VKMapViewController::didFailWithError(platform::map::LocationProvider *provider)
{
    falseFlag_ = true;
    // Puts back the stored heading on the marker after the failure.
    if (minePoint_ && myPositionView_)
        myPositionView_->setTransform(headingRotation_copy_);
    provider->stopUpdatingLocation();
    setLocateBusy(false);
    // Cleared so that the next locate tap starts locating again instead of only recentring.
    isShowCurrentLocation_ = false;
}

void VKMapViewController::didUpdateHeading(platform::map::LocationProvider *, const platform::map::Heading &heading)
{
    // A heading with negative accuracy is ignored.
    if (heading.accuracy < 0)
        return;
    // Uses the true heading when it is positive, and the magnetic heading otherwise.
    currentHeading_ = heading.trueHeading > 0 ? heading.trueHeading : heading.magneticHeading;
    applyHeading();
}

void VKMapViewController::applyHeading()
{
    const double to = currentHeading_;
    // QPointers let the animation and its completion skip a deleted marker or controller.
    QPointer<AnnotationView> marker = myPositionView_;
    QPointer<VKMapViewController> self = this;
    const auto keep = [self, to] {
        if (self)
            self->headingRotation_copy_ = QTransform().rotate(to);
    };
    // With no marker, the rotation is stored at once for the next marker view.
    if (!marker) {
        keep();
        return;
    }
    // The shorter way round.
    const double from = headingOf(marker->transform());
    // std::remainder gives the shortest turn, from −180 to 180: from 350 to 10 gives
    // remainder(−340, 360) = 20, not −340.
    const double turn = std::remainder(to - from, 360.0);
    platform::ui::Animation(0.1, platform::ui::Animation::Curve::EaseOut)
        .track(marker, "heading",
               [marker, from, turn](qreal progress) {
                   if (marker)
                       marker->setTransform(QTransform().rotate(from + turn * progress));
               })
        .start(keep);
}

void VKMapViewController::clickBackButton()
{
    // Resetting the flags makes the next appearance build a new map and fit it again.
    showPopViewFlag_ = false;
    isShowPoiFlag_ = false;
    isShowCurrentLocation_ = false;
    isFromReadVCAndOnlyOnePoint_ = false;
    isRecenter_ = false;
    platform::ui::PanelStack::shared().slideOut(this, backView_);
}
