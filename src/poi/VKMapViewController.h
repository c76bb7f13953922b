#pragma once

#include "platform/foundation/Clock.h"
#include "platform/map/LocationProvider.h"
#include "platform/map/MapView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "poi/MYCalloutPopViewDelegate.h"
#include "poi/MyLocationAnnotation.h"
#include "poi/PoiListEntry.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTransform>

#include <memory>

namespace platform::map {
class Annotation;
class AnnotationView;
} // namespace platform::map
namespace platform::ui {
class ActivityIndicatorView;
class Button;
class ImageView;
} // namespace platform::ui
class MyPoitAnnotation;
class MyPopAnnotation;

// The map panel, laid over the window at x 100 and kept on the panel stack
// until its back button closes it: the guide's POIs (or one POI) as pins on a
// map of web tiles, a callout for the selected pin with its route and details
// parts, and the user's position with its heading.
class VKMapViewController : public platform::ui::ViewController,
                            public platform::map::MapViewDelegate,
                            public platform::map::LocationProviderDelegate,
                            public platform::ui::AlertViewDelegate,
                            public MYCalloutPopViewDelegate {
    Q_OBJECT
public:
    using Pins = QList<std::shared_ptr<platform::map::Annotation>>;

    explicit VKMapViewController(QObject *parent = nullptr);
    ~VKMapViewController() override;

    // The backdrop the opener laid under the panel; faded and removed when
    // the back button closes the panel.
    void setBackView(QWidget *backView);
    QWidget *backView() const { return backView_; }

    // All-POI mode: one pin per entry; an empty list is ignored. Here and
    // below a POI whose coordinate is not a finite point on the earth gets no pin.
    void initPinarray(const PoiList &entries);
    // One-POI mode: the one pin of the POI info dictionary.
    void initPinarrayWithDic(const PoiInfo &poiInfo);
    // Opened from the POI panel: the callout opens by itself without its
    // details part.
    void setShowPopViewFlag(bool flag) { showPopViewFlag_ = flag; }
    bool showPopViewFlag() const { return showPopViewFlag_; }
    // One POI: a close span and its callout at the first appearance.
    void setIsFromReadVCAndOnlyOnePoint(bool flag) { isFromReadVCAndOnlyOnePoint_ = flag; }
    bool isFromReadVCAndOnlyOnePoint() const { return isFromReadVCAndOnlyOnePoint_; }
    // Spans the map 0.016 degrees about its centre; before the first
    // appearance there is no map yet and it has no effect.
    void setRegion();
    // "%@地图" with the title, on the top bar; needs the view.
    void setNavigationTitle(const QString &title);

    // The pins, and the user's position once located.
    const Pins &pinArray() const { return pinArray_; }
    // Made at the first appearance.
    platform::map::MapView *mapView() const { return myMapView_; }
    bool isShowCurrentLocation() const { return isShowCurrentLocation_; }

    // Map, callout, location and alert delegates.
    platform::map::AnnotationView *
    viewForAnnotation(platform::map::MapView *mapView,
                      const std::shared_ptr<platform::map::Annotation> &annotation) override;
    void didSelectAnnotationView(platform::map::MapView *mapView, platform::map::AnnotationView *view) override;
    void didDeselectAnnotationView(platform::map::MapView *mapView, platform::map::AnnotationView *view) override;
    void didTapMap(platform::map::MapView *mapView, const QPointF &point) override;
    void regionDidChange(platform::map::MapView *mapView, bool animated) override;
    void didUpdateLocation(platform::map::LocationProvider *provider,
                           const platform::map::Coordinate &coordinate) override;
    void didFailWithError(platform::map::LocationProvider *provider) override;
    void didUpdateHeading(platform::map::LocationProvider *provider, const platform::map::Heading &heading) override;
    void popViewDidSelectedWithType(const QString &type, const QString &title, const QString &subtitle, float lat,
                                    float lng, qint32 poiId) override;
    void clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildMap();
    void addPin(std::shared_ptr<MyPoitAnnotation> pin);
    void recenterMap();
    void showCalloutAutomatically();
    void removeCallout(std::shared_ptr<MyPopAnnotation> &callout);
    void selectPin(const std::shared_ptr<MyPoitAnnotation> &pin);
    platform::map::AnnotationView *calloutView(const std::shared_ptr<MyPopAnnotation> &anchor);
    platform::map::AnnotationView *positionView(const std::shared_ptr<platform::map::Annotation> &annotation);
    void popIn(const std::shared_ptr<MyPopAnnotation> &anchor);
    void openPoiPanel();
    void handOffToSystemMap();
    void clickLocateButton();
    void startLocating();
    void setLocateBusy(bool busy);
    void applyHeading();
    void stopLocating();
    void clickBackButton();

    bool isShowPoiFlag_ = false;
    QPointer<platform::ui::ImageView> headView_;
    QPointer<platform::ui::Button> locateButton_;
    bool showPopViewFlag_ = false;
    bool isShowCurrentLocation_ = false;
    bool isFromReadVCAndOnlyOnePoint_ = false;
    QPointer<platform::map::MapView> myMapView_;
    // The automatic callout goes with the first tap on the map.
    bool tapClosesAutoCallout_ = false;
    PoiInfo poilistInfoDic_;
    PoiList poilistInfoDataArray_;
    Pins pinArray_;
    std::shared_ptr<MyPopAnnotation> calloutAnnotation_autoShow_;
    std::shared_ptr<MyPopAnnotation> calloutAnnotation_;
    QPointer<platform::ui::ActivityIndicatorView> activityView_;
    QString chineseName_;
    QString englishName_;
    qint32 cateId_ = 0;
    float lat_ = 0;
    float lng_ = 0;
    qint32 poiId_ = 0;
    QPointer<platform::map::AnnotationView> myPositionView_;
    double currentHeading_ = 0;
    std::unique_ptr<platform::map::LocationProvider> locationManager_;
    std::shared_ptr<MyLocationAnnotation> minePoint_;
    bool isRecenter_ = false;
    bool falseFlag_ = false;
    QTransform headingRotation_copy_;
    QPointer<QWidget> backView_;
};
