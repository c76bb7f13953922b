/*
 * Recycles a few thumbnail views over the photo list as the strip scrolls. Each layout pass finds
 * the photo indices in sight plus one spare on each side, returns views outside that range to the
 * spare pool, and binds pooled or new views to the uncovered indices. bound_ maps each photo index
 * to its view, and spare_ holds hidden views with no name. The selection survives rebinding
 * because bind applies the highlight again from selected_.
 */
#include "poi/PoiThumbnailStrip.h"

#include "platform/ui/RoundedImageLabel.h"
#include "poi/PoiImages.h"
#include "poi/PoiPicturesPaging.h"

#include <algorithm>

using platform::ui::RoundedImageLabel;

namespace {

const QColor kHighlight(23, 120, 76);
constexpr int kBorderWidth = 5;
// Views beyond each end of the visible part, so that a short scroll finds its pictures ready.
constexpr int kSpareEachSide = 1;

} // namespace

PoiThumbnailStrip::PoiThumbnailStrip(QWidget *parent)
    : ScrollView(Qt::Horizontal, parent)
{
}

void PoiThumbnailStrip::setPhotos(const QList<GetPoiPhotoImages::Photo> &photos)
{
    photos_ = photos;
    layoutThumbnails();
}

void PoiThumbnailStrip::setSelected(int photo)
{
    // If either index has no bound view, highlight does nothing and bind applies the border once
    // that photo gets a view.
    highlight(selected_, false);
    selected_ = photo;
    highlight(selected_, true);
}

int PoiThumbnailStrip::photoAt(const QPointF &contentPoint) const
{
    auto *view = qobject_cast<RoundedImageLabel *>(contentView()->childAt(contentPoint.toPoint()));
    // Looks up the index from the view; a view not in bound_ gives -1.
    return view ? bound_.key(view, -1) : -1;
}

void PoiThumbnailStrip::contentOffsetChanged()
{
    layoutThumbnails();
}

void PoiThumbnailStrip::layoutThumbnails()
{
    const double left = contentOffset().x();
    const auto [inSight, pastSight] = PoiPicturesPaging::thumbnailsAcross(left, left + width());
    // For example, in sight 4 to 7 (end exclusive) with 6 photos gives first 3 and end 6.
    const int first = std::max(0, inSight - kSpareEachSide);
    const int end = std::min(int(photos_.size()), pastSight + kSpareEachSide);
    // Views are released before binding, so the same pass can reuse the views it just freed.
    releaseOutside(first, end);
    for (int photo = first; photo < end; ++photo)
        if (!bound_.contains(photo))
            bind(freeThumbnail(), photo);
}

void PoiThumbnailStrip::releaseOutside(int first, int end)
{
    for (auto it = bound_.begin(); it != bound_.end();) {
        if (it.key() >= first && it.key() < end) {
            ++it;
            continue;
        }
        it.value()->hide();
        // Found by no name until it is bound again.
        it.value()->setObjectName({});
        spare_.append(it.value());
        it = bound_.erase(it);
    }
}

RoundedImageLabel *PoiThumbnailStrip::freeThumbnail()
{
    // A spare view is reused before a new one is made.
    if (!spare_.isEmpty())
        return spare_.takeLast();
    // New views are children of the content view, which owns them.
    auto *thumbnail = new RoundedImageLabel(0, contentView());
    thumbnail->setAspectFit(true);
    return thumbnail;
}

void PoiThumbnailStrip::bind(RoundedImageLabel *thumbnail, int photo)
{
    bound_.insert(photo, thumbnail);
    thumbnail->setObjectName(QStringLiteral("poiPictureThumbnail%1").arg(photo));
    thumbnail->setGeometry(PoiPicturesPaging::thumbnailFrame(photo));
    // The large picture, as the large views show it, decoded to the thumbnail's size.
    PoiImages::showPhoto(thumbnail, photos_.at(photo).picUrl_big, platform::net::ImageCache::Decode::ToFitView);
    highlight(photo, photo == selected_);
    thumbnail->show();
}

void PoiThumbnailStrip::highlight(int photo, bool highlighted)
{
    // value() gives nullptr for an unbound photo, so unbound photos are skipped.
    if (RoundedImageLabel *thumbnail = bound_.value(photo))
        thumbnail->setBorder(kBorderWidth, highlighted ? kHighlight : QColor(Qt::white));
}
