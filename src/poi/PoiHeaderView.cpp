/*
 * Builds the POI panel's header row in four fixed parts in the constructor: the tappable cover,
 * the map place, the star-and-count panel and the add-comment button. Only the constructor's
 * dictionary decides the map place. With a position there is an inert live map showing the POI's
 * pin, with a control above it. Without one there is a bordered picture. The later data arrive
 * through setHeaderView, which runs once and fills the cover, counts, stars and the no-position
 * picture. Every tap is passed on through the weak delegate_, so the header never outlives or owns
 * the panel it reports to.
 */
#include "poi/PoiHeaderView.h"

#include "core/DeviceHelpers.h"
#include "core/ShownCount.h"
#include "platform/foundation/Clock.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/MapView.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/View.h"
#include "poi/MyPoitAnnotation.h"
#include "poi/PoiImages.h"
#include "poi/PoiStarMaker.h"
#include "poi/WebTileOverlay.h"

#include <QLabel>

#include <algorithm>

using platform::ui::Fonts;
using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::View;

namespace {

// All frames are in the header's coordinates. The cover is a 330-point square on the left. The
// right column stacks map (0–194), star panel (199–262) and add-comment button (267–330) with
// 5-point gaps, ending level with the cover.
constexpr QRect kCoverFrame{0, 0, 330, 330};
constexpr QRect kMapFrame{335, 0, 293, 194};
constexpr QRect kStarAndCountFrame{335, 199, 293, 63};
constexpr QRect kAddCommentFrame{335, 267, 293, 63};
// Relative to the star-and-count panel, not the header.
constexpr QRect kStarsFrame{10, 9, 129, 23};
// The map reaches under the star panel, 18 points below its box.
constexpr QRect kMiniMapFrame{0, 0, 293, 212};
// Relative to the mini map: 167 + 25 = 192, just inside the 194-point box the map shows through.
constexpr QRect kLogoFrame{0, 167, 80, 25};
// The same span on both axes, whatever the pins' spread.
constexpr double kMiniMapSpan = 0.01;
const QColor kBorderColor(211, 211, 211);
// How long the add-comment button stays disabled after a tap.
constexpr int kAddCommentLockMs = 2000;
// The position a device reports when it has none of its own.
const QString kPlaceholderLat = QStringLiteral("37.441898");
const QString kPlaceholderLng = QStringLiteral("-122.141899");

// Transparent to the mouse, so a tap lands on whatever lies beneath: the cover control for the
// cover image, the header itself for the no-position map picture.
platform::ui::RoundedImageLabel *borderedPicture(QWidget *parent, const char *name, const QRect &frame)
{
    auto *picture = new platform::ui::RoundedImageLabel(0, parent);
    picture->setObjectName(QLatin1String(name));
    picture->setGeometry(frame);
    picture->setBorder(1, kBorderColor);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

// A label over a button: the button takes its taps.
QLabel *passThrough(QLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// From system 6 on the maps show the web tiles and their logo.
bool webTilesShown()
{
    return getSystemVersion() >= 6;
}

} // namespace

PoiHeaderView::PoiHeaderView(const QRect &frame, const std::optional<PoiInfo> &poiInfoDic, QWidget *parent)
    : QWidget(parent)
    , poiInfoDic_(poiInfoDic)
{
    setObjectName(QStringLiteral("poiHeaderView"));
    setGeometry(frame);
    addCover();
    addMapPlace();
    addStarAndCountPanel();
    addAddCommentButton();
}

// Both coordinates are compared as exact texts, so only the literal placeholder strings count as
// no position.
bool PoiHeaderView::hasPosition(const std::optional<PoiInfo> &poiInfoDic)
{
    if (!poiInfoDic)
        return false;
    const auto lat = poiInfoDic->constFind(QStringLiteral("lat"));
    const auto lng = poiInfoDic->constFind(QStringLiteral("lng"));
    return lat != poiInfoDic->cend() && lng != poiInfoDic->cend() && *lat != kPlaceholderLat && *lng != kPlaceholderLng;
}

// Crops the longer side evenly: 400×300 gives copy(50, 0, 300, 300), and 300×400 gives copy(0, 50,
// 300, 300).
QImage PoiHeaderView::produceImage(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    return w >= h ? image.copy((w - h) / 2, 0, h, h) : image.copy(0, (h - w) / 2, w, w);
}

// Wider or shifted boxes for more digits: 7 gives x 270 and width 40, 42 gives x 271 and width 40,
// 1234 gives x 268 and width 60. Negative counts fall to the last case.
QRect PoiHeaderView::badgeFrame(int imgCount)
{
    if (imgCount >= 1000)
        return {268, 8, 60, 20};
    if (imgCount >= 100)
        return {271, 8, 50, 20};
    if (imgCount >= 10)
        return {271, 8, 40, 20};
    return {270, 8, 40, 20};
}

// Examples: 5 gives 25, 42 gives 30, 123 gives 40. Negative counts also give 25.
int PoiHeaderView::countWordX(int commentCount)
{
    // Four digits reach past 40 in the count's bold font.
    if (commentCount >= 1000)
        return 50;
    if (commentCount >= 100)
        return 40;
    return commentCount >= 10 ? 30 : 25;
}

// The control is the tap target. The image, badge and label are its children, and the label passes
// taps through. The badge stays hidden until setHeaderView knows the photo count.
void PoiHeaderView::addCover()
{
    auto *cover = new platform::ui::Control(this);
    cover->setObjectName(QStringLiteral("poiCover"));
    cover->setGeometry(kCoverFrame);
    connect(cover, &platform::ui::Control::tapped, this, [this] {
        if (PoiHeaderViewDelegate *delegate = delegate_.get())
            delegate->poiCoverTap();
    });
    poiCoverImage_ = borderedPicture(cover, "poiCoverImage", cover->rect());
    photoBadge_ = ImageView::add(cover, "poiPhotoBadge", QStringLiteral("poi_coverimg_total_number"), badgeFrame(0));
    View::setTag(photoBadge_, kPhotoBadgeTag);
    photoBadge_->hide();
    imageCountLabel_ = passThrough(Label::add(cover, "poiPhotoCount", {279, 10, 100, 20},
                                              Fonts::fontWithName(QStringLiteral("HiraKakuProN-W3"), 12), Qt::white));
}

void PoiHeaderView::addMapPlace()
{
    // No control is laid over the picture, so map taps here never reach poiMapTap. setHeaderView
    // later fills the picture.
    if (!hasPosition(poiInfoDic_)) {
        poiMapView_ = borderedPicture(this, "poiMapPicture", kMapFrame);
        return;
    }
    // The container is the map's parent, so its 194-point box bounds what shows of the 212-point
    // map.
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("poiMiniMapBox"));
    container->setGeometry(kMapFrame);
    View::setBackgroundColor(container, Qt::red);
    initMapView(container);
    // Created after the container as a sibling, so it stacks above the map and receives the taps.
    auto *mapControl = new platform::ui::Control(this);
    mapControl->setObjectName(QStringLiteral("poiMapControl"));
    mapControl->setGeometry(kMapFrame);
    connect(mapControl, &platform::ui::Control::tapped, this, [this] {
        if (PoiHeaderViewDelegate *delegate = delegate_.get())
            delegate->poiMapTap();
    });
    // Raised so the border draws over both the map and the control.
    auto *frameLine = borderedPicture(this, "poiMiniMapBorder", kMapFrame);
    frameLine->raise();
}

void PoiHeaderView::initMapView(QWidget *container)
{
    myMapView_ = new platform::map::MapView(container);
    myMapView_->setObjectName(QStringLiteral("poiMiniMap"));
    myMapView_->setGeometry(kMiniMapFrame);
    // Inert: the control over it takes every press.
    myMapView_->setScrollEnabled(false);
    myMapView_->setZoomEnabled(false);
    myMapView_->setDelegate(this);
    // Starts at bottom() + 1 = 194, right under the map box, and runs 10 points. Its lower part
    // falls under the star panel, which is created later and so stacks above it.
    ImageView::add(this, "poiMiniMapShade", QStringLiteral("vesk_background"),
                   {container->x(), container->geometry().bottom() + 1, container->width(), 10});
    if (webTilesShown()) {
        auto *logo = new ImageView(platform::ui::Images::named(QStringLiteral("map_tiles_mark@2x")));
        logo->setObjectName(QStringLiteral("poiMiniMapLogo"));
        myMapView_->setLogoView(logo, kLogoFrame);
    }
    // Reached only after hasPosition found a dictionary.
    initPinarrayWithDic(*poiInfoDic_);
}

void PoiHeaderView::initPinarrayWithDic(const PoiInfo &poiInfo)
{
    // Clears earlier pins, so the map holds just this POI's one pin.
    myMapView_->removeAnnotations(myMapView_->annotations());
    myMapView_->addAnnotation(MyPoitAnnotation::fromInfo(poiInfo));
    if (webTilesShown())
        myMapView_->setTileSource(std::make_shared<WebTileOverlay>());
    recenterMap();
}

// Centres on the middle of the pins' bounding box; with the single pin this is the pin itself. No
// map view or no pins leaves the region unchanged.
void PoiHeaderView::recenterMap()
{
    const auto annotations = myMapView_->annotations();
    if (annotations.isEmpty())
        return;
    const platform::map::Coordinate first = annotations.first()->coordinate();
    double south = first.latitude, north = first.latitude, west = first.longitude, east = first.longitude;
    for (const auto &annotation : annotations) {
        const platform::map::Coordinate at = annotation->coordinate();
        south = std::min(south, at.latitude);
        north = std::max(north, at.latitude);
        west = std::min(west, at.longitude);
        east = std::max(east, at.longitude);
    }
    const platform::map::Coordinate centre{(south + north) / 2, (west + east) / 2};
    myMapView_->setRegion({centre, {kMiniMapSpan, kMiniMapSpan}}, false);
}

platform::map::AnnotationView *
PoiHeaderView::viewForAnnotation(platform::map::MapView *mapView,
                                 const std::shared_ptr<platform::map::Annotation> &annotation)
{
    // Annotations of any other type get no view from here.
    const auto pin = std::dynamic_pointer_cast<MyPoitAnnotation>(annotation);
    if (!pin)
        return nullptr;
    // Reuse is keyed by the pin's type, and a reused view is rebound to the new annotation.
    platform::map::AnnotationView *view = mapView->dequeueReusableAnnotationView(pin->type());
    if (view)
        view->setAnnotation(annotation);
    else
        view = new platform::map::AnnotationView(annotation, pin->type());
    // Set on every call, because a reused view may still show another pin's image.
    view->setImage(pin->image());
    return view;
}

void PoiHeaderView::addStarAndCountPanel()
{
    poiCommentStarAndCountView_ = new QWidget(this);
    poiCommentStarAndCountView_->setObjectName(QStringLiteral("poiStarAndCount"));
    poiCommentStarAndCountView_->setGeometry(kStarAndCountFrame);
    View::setBackgroundPattern(poiCommentStarAndCountView_,
                               PoiImages::named(QStringLiteral("poi_header_comment_count_bk.png")));
    ImageView::add(poiCommentStarAndCountView_, "poiToComment", QStringLiteral("poi_header_to_comment"),
                   {266, 23, 20, 20});
    // Covers the whole 293×63 panel, so a tap anywhere on the stars or counts opens all comments;
    // the labels above pass their taps down.
    auto *commentButton = new platform::ui::Button(poiCommentStarAndCountView_);
    commentButton->setObjectName(QStringLiteral("poiCommentButton"));
    commentButton->setGeometry(0, 0, 293, 63);
    connect(commentButton, &platform::ui::Control::tapped, this, [this] {
        if (PoiHeaderViewDelegate *delegate = delegate_.get())
            delegate->addAllCommentListView();
    });
    poiCommentCountLabel_ = passThrough(Label::add(poiCommentStarAndCountView_, "poiCommentCount", {10, 41, 40, 16},
                                                   Fonts::boldSystemFont(16), Qt::white));
    lbl_ = passThrough(
        Label::add(poiCommentStarAndCountView_, "poiCommentWord", {30, 41, 90, 16}, Fonts::systemFont(16), Qt::white));
}

void PoiHeaderView::addAddCommentButton()
{
    poiAddCommentBtn_ = new platform::ui::Button(this);
    poiAddCommentBtn_->setObjectName(QStringLiteral("poiAddCommentButton"));
    poiAddCommentBtn_->setGeometry(kAddCommentFrame);
    poiAddCommentBtn_->setBackgroundImage(PoiImages::named(QStringLiteral("poi_add_comment.png")));
    connect(poiAddCommentBtn_, &platform::ui::Control::tapped, this, &PoiHeaderView::clickAddCommentButton);
}

// Disabling the button means a second tap within the lock is never delivered. The delegate is
// still told about the first tap at once.
void PoiHeaderView::clickAddCommentButton()
{
    // A second tap within the lock is not received at all.
    poiAddCommentBtn_->setEnabled(false);
    platform::foundation::after(kAddCommentLockMs, poiAddCommentBtn_,
                                [button = poiAddCommentBtn_] { button->setEnabled(true); });
    if (PoiHeaderViewDelegate *delegate = delegate_.get())
        delegate->clickAddCommentButton();
}

void PoiHeaderView::setHeaderView(const QString &imageUrl, const QPixmap &mapImage, float grade, int commentCount,
                                  int imgCount)
{
    // Only the first call fills the header; later data never replace it.
    if (filled_)
        return;
    filled_ = true;
    // The placeholder shows while the fetch runs. Success shows the image's centred square, and
    // failure puts the placeholder back.
    const QPixmap placeholder = PoiImages::named(QStringLiteral("poi_cover_defaulte.png"));
    poiCoverImage_->setPixmap(placeholder);
    platform::net::ImageCache::shared().fetch(
        imageUrl, poiCoverImage_,
        [cover = poiCoverImage_](const QImage &image) { cover->setPixmap(QPixmap::fromImage(produceImage(image))); },
        [cover = poiCoverImage_, placeholder] { cover->setPixmap(placeholder); });

    // When the count is not shown, its text is emptied and the badge hidden, though the badge's
    // frame is still set for it.
    const bool photosShown = ShownCount::isShown(imgCount, ShownCount::kPoiMost);
    imageCountLabel_->setText(photosShown ? QStringLiteral("%1张").arg(imgCount) : QString());
    photoBadge_->setGeometry(badgeFrame(imgCount));
    photoBadge_->setVisible(photosShown);

    // This picture exists only when the POI had no position.
    if (poiMapView_)
        poiMapView_->setPixmap(mapImage.isNull() ? PoiImages::named(QStringLiteral("poi_map_defaulte.png")) : mapImage);

    // The grade is truncated toward zero before it reaches the stars: 3.7 becomes 3. The new star
    // view is added to the star panel.
    starView_ =
        new PoiStarMaker({QStringLiteral("poi_detaile_header_star"), QStringLiteral("poi_detaile_header_halfstar"),
                          QStringLiteral("poi_detaile_header_graystar")},
                         kStarsFrame, int(grade), poiCommentStarAndCountView_);
    starView_->makePoiStar();
    starView_->show();

    // An empty count also empties the word after it, and the word is moved to clear the count's
    // digits.
    const QString count = ShownCount::text(commentCount, ShownCount::kPoiMost);
    poiCommentCountLabel_->setText(count);
    lbl_->setText(count.isEmpty() ? QString() : QStringLiteral("条点评"));
    lbl_->move(countWordX(commentCount), 41);
}
