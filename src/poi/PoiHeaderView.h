#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewDelegate.h"
#include "poi/PoiHeaderViewDelegate.h"
#include "poi/PoiListEntry.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class PoiStarMaker;
class QLabel;

namespace platform::ui {
class Button;
class Control;
class ImageView;
class RoundedImageLabel;
} // namespace platform::ui

// The first row of the POI panel: the cover with its photo count, a mini map
// with the POI's pin (a plain picture when the POI has no position), the
// grade as stars, the comment count as a button to all comments, and the
// add-comment button. Taps go to the delegate, the panel.
class PoiHeaderView : public QWidget, public platform::map::MapViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPhotoBadgeTag = 89000;

    PoiHeaderView(const QRect &frame, const std::optional<PoiInfo> &poiInfoDic, QWidget *parent = nullptr);

    // Fills the header once the details have come: the cover of imageUrl
    // (cut to its centred square), the no-position picture (a default one
    // without mapImage), the stars, the comment and photo counts. A count
    // past ShownCount::kPoiMost or below 0 is not shown, nor its badge or word.
    void setHeaderView(const QString &imageUrl, const QPixmap &mapImage, float grade, int commentCount, int imgCount);

    void setDelegate(PoiHeaderViewDelegate *delegate) { delegate_ = delegate; }
    const std::optional<PoiInfo> &poiInfoDic() const { return poiInfoDic_; }

    // Whether a POI info dictionary gives a position: it needs both
    // coordinates, and neither may be the platform's placeholder position.
    static bool hasPosition(const std::optional<PoiInfo> &poiInfoDic);
    // The centred square of a picture, as the cover shows it.
    static QImage produceImage(const QImage &image);
    // Where the photo badge lies for a photo count.
    static QRect badgeFrame(int imgCount);
    // The x of the word after the comment count.
    static int countWordX(int commentCount);

    // The mini map, when the POI has a position.
    platform::map::MapView *mapView() const { return myMapView_; }
    platform::map::AnnotationView *
    viewForAnnotation(platform::map::MapView *mapView,
                      const std::shared_ptr<platform::map::Annotation> &annotation) override;

private:
    void addCover();
    void addMapPlace();
    void addStarAndCountPanel();
    void addAddCommentButton();
    void initMapView(QWidget *container);
    void initPinarrayWithDic(const PoiInfo &poiInfo);
    void recenterMap();
    void clickAddCommentButton();

    std::optional<PoiInfo> poiInfoDic_;
    platform::foundation::WeakDelegate<PoiHeaderViewDelegate> delegate_;
    QPointer<platform::ui::RoundedImageLabel> poiCoverImage_;
    QPointer<platform::ui::ImageView> photoBadge_;
    QPointer<QLabel> imageCountLabel_;
    QPointer<platform::ui::RoundedImageLabel> poiMapView_;
    QPointer<platform::map::MapView> myMapView_;
    QPointer<QWidget> poiCommentStarAndCountView_;
    QPointer<PoiStarMaker> starView_;
    QPointer<QLabel> poiCommentCountLabel_;
    QPointer<QLabel> lbl_;
    QPointer<platform::ui::Button> poiAddCommentBtn_;
    bool filled_ = false;
};
