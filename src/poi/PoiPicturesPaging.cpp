/*
 * Keeps the photo browser's paging state apart from its widgets. pageArrived folds each server
 * page into the held count through a PagingGuard that drops repeats. swipeEnded and
 * thumbnailTapped turn a resting offset or a tapped index into a Turn for the view controller to
 * apply. page_, selected_ and titlePosition_ follow the photo shown, while currentPage_ keeps the
 * previous resting photo so that a swipe's direction is known. The geometry helpers map photo
 * indexes to frames on the large area and on the strip, and map a strip span back to the
 * thumbnails it crosses.
 */
#include "poi/PoiPicturesPaging.h"

#include "core/ShownCount.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Thumbnails: 150 points square, 170 apart, 20 in from the strip's left and top.
constexpr int kThumbInset = 20;
constexpr int kThumbStep = 170;
constexpr int kThumbSize = 150;
// The strip scrolls so that the thumbnail shown sits this far from its left.
constexpr int kStripLead = 320;

} // namespace

PoiPicturesPaging::PoiPicturesPaging(int total)
    : total_(total)
{
}

QList<GetPoiPhotoImages::Photo> PoiPicturesPaging::pageArrived(const QList<GetPoiPhotoImages::Photo> &page)
{
    // Every page after the first repeats the last photo held, so its first row is dropped; the
    // guard then keeps only rows whose imageIdStr it has not seen.
    const QList<GetPoiPhotoImages::Photo> added =
        guard_.newRows(page.mid(count_ > 0 ? 1 : 0), [](const auto &photo) { return photo.imageIdStr; });
    // The last added photo's id becomes the guard's next key; with nothing added the key is 0.
    const qint64 nextKey = added.isEmpty() ? 0 : platform::foundation::intValue(added.constLast().imageIdStr);
    guard_.pageCame(int(page.size()), int(added.size()), nextKey);
    count_ += int(added.size());
    // After a page the title points at the photo the large area rests on.
    titlePosition_ = page_;
    return added;
}

QList<int> PoiPicturesPaging::initialLargeViews() const
{
    QList<int> views;
    // One photo gives {0}; none gives an empty list.
    for (int photo = 0; photo < std::min(2, count_); ++photo)
        views.append(photo);
    return views;
}

int PoiPicturesPaging::clampedToPhotos(int index) const
{
    // Without photos the range is 0..0; with 5 photos, 9 becomes 4 and -1 becomes 0.
    return std::clamp(index, 0, std::max(0, count_ - 1));
}

QList<int> PoiPicturesPaging::viewsAround(int photo, bool withNext) const
{
    if (count_ == 0)
        return {};
    // The last photo gets only its own view: with 5 photos, photo 4 gives {4}, while photo 3 gives
    // {2,3,4} when withNext is set.
    if (photo > count_ - 2)
        return {photo};
    if (photo >= 1)
        return withNext ? QList<int>{photo - 1, photo, photo + 1} : QList<int>{photo - 1, photo};
    // Photo 0 gets only its own view, even when photo 1 exists.
    return {0};
}

PoiPicturesPaging::Turn PoiPicturesPaging::swipeEnded(double offsetX, bool requestInFlight)
{
    showToast_ = false;
    // Truncation rounds toward zero, so offset 1600 gives 1600/768 → photo 2; a bounce past either
    // end is clamped into the held photos.
    page_ = clampedToPhotos(int(std::trunc(offsetX / kPageWidth)));
    Turn turn;
    turn.largeViews = viewsAround(page_, true);
    // std::exchange answers the old highlight for unselecting and moves it to the photo shown.
    turn.unselected = std::exchange(selected_, page_);
    titlePosition_ = page_;
    const bool forward = currentPage_ < page_;
    // Going forward, the strip moves only from the fourth photo up to two before the last; going
    // back or staying, it moves from the third photo on. For photo 5 the offset is 5*170-320 =
    // 530.
    if ((forward && page_ >= 3 && page_ < count_ - 2) || (!forward && page_ >= 2))
        turn.stripOffset = double(page_) * kThumbStep - kStripLead;
    currentPage_ = page_;
    // On the last photo loaded while the POI has more.
    turn.askNextPage = count_ > 0 && page_ == count_ - 1 && count_ < total_ && !guard_.ended() && !requestInFlight;
    return turn;
}

PoiPicturesPaging::Turn PoiPicturesPaging::thumbnailTapped(int index)
{
    Turn turn;
    turn.unselected = std::exchange(selected_, clampedToPhotos(index));
    turn.largeViews = viewsAround(selected_, false);
    // The tapped photo's left edge, e.g. photo 3 at 3*768 = 2304.
    turn.areaOffset = double(kPageWidth) * selected_;
    titlePosition_ = selected_;
    return turn;
}

QString PoiPicturesPaging::scrolled(double offsetX)
{
    // After one message, later scroll reports stay silent until swipeEnded clears showToast_.
    if (showToast_)
        return {};
    QString message;
    if (offsetX < 0)
        message = QStringLiteral("当前已是第一页");
    // With 4 photos the content is 3072 wide, so any offset past 2304 is an overscroll at the end.
    if (offsetX > largeContentWidth() - kPageWidth)
        message = QStringLiteral("当前已是最后一页");
    showToast_ = !message.isEmpty();
    return message;
}

QString PoiPicturesPaging::title() const
{
    if (count_ == 0)
        return {};
    // The claimed total appears only when paging has not ended, the total exceeds the held count
    // and ShownCount allows it in a title. With 50 photos held, 120 claimed and the third photo
    // shown, the title reads 3/120.
    const bool claimed = !guard_.ended() && total_ > count_ && ShownCount::isShown(total_, ShownCount::kTitleMost);
    return QStringLiteral("%1/%2").arg(titlePosition_ + 1).arg(claimed ? total_ : count_);
}

double PoiPicturesPaging::stripContentWidth() const
{
    // Ten thumbnails take 20 + 10*170 = 1720.
    return kThumbInset + double(kThumbStep) * count_;
}

QRect PoiPicturesPaging::largeFrame(int photo)
{
    return {photo * kPageWidth, 0, kPageWidth, kPageHeight};
}

QRect PoiPicturesPaging::thumbnailFrame(int photo)
{
    return {kThumbInset + kThumbStep * photo, kThumbInset, kThumbSize, kThumbSize};
}

std::pair<int, int> PoiPicturesPaging::thumbnailsAcross(double left, double right)
{
    // Thumbnail i ends at 20 + 170i + 150, so the first one reaching past left is found this way.
    // Left 400 gives floor(230/170)+1 = 2, and that thumbnail spans 360..510.
    const int first = int(std::floor((left - kThumbInset - kThumbSize) / kThumbStep)) + 1;
    // The end is the first thumbnail starting at or past right: right 700 gives ceil(680/170) = 4,
    // which starts exactly at 700.
    return {first, int(std::ceil((right - kThumbInset) / kThumbStep))};
}
