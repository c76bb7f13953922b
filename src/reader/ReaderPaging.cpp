/*
 * Holds the reader's paging arithmetic: a sliding window of up to three live pages, the slot each
 * one occupies, hit-testing of taps against the edge bands, and the state of a turn by tap. show
 * computes the window around the requested page and compares it with the previous live pages,
 * telling the screen which views to create and which to discard. beginTurn and endTurn bracket a
 * turn, and a turnTarget_ of 0 means none is under way. reset clears both, so the next show builds
 * every view anew.
 */
#include "reader/ReaderPaging.h"

#include <QRectF>

#include <algorithm>

namespace {

constexpr int windowSize = 3;

// Rectangles hold their left and top edges but not their right and bottom
// ones, so a point on the line between a band and the page area is in one.
bool holds(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

} // namespace

// A negative count is treated as an empty document.
ReaderPaging::ReaderPaging(int pageCount)
    : pageCount_(std::max(pageCount, 0))
{
}

int ReaderPaging::pageCountFor(const QVariant &statePageCount, int documentPageCount)
{
    // A valid but non-numeric value converts to 0.
    return statePageCount.isValid() ? statePageCount.toInt() : documentPageCount;
}

int ReaderPaging::firstShowPage(qint64 savedPage, int pageCount)
{
    // The upper bound is at least 1, so with no pages the result is 1; a saved page of 0 or less
    // also gives 1.
    return int(std::clamp<qint64>(savedPage, 1, std::max(pageCount, 1)));
}

int ReaderPaging::contentSlots(int pageCount)
{
    return std::clamp(pageCount, 0, windowSize);
}

std::pair<int, int> ReaderPaging::window(int pageCount, int page)
{
    if (pageCount <= windowSize)
        return {1, pageCount};
    // The window is centred on the page except at the ends. With 10 pages, page 1 gives 1–3, page
    // 5 gives 4–6 and page 10 gives 8–10.
    const int first = std::clamp(page - 1, 1, pageCount - windowSize + 1);
    return {first, first + windowSize - 1};
}

int ReaderPaging::offsetSlot(int pageCount, int page)
{
    // With 10 pages, page 5's window starts at 4, so it sits in slot 1.
    return page - window(pageCount, page).first;
}

ReaderPaging::TapAction ReaderPaging::tapAction(QPointF point, QSizeF size, int taps, int fingers)
{
    const QRectF bounds(QPointF(0, 0), size);
    // A single tap counts the full height as page area. A double tap also leaves out bands at the
    // top and bottom, so a double tap near the top centre means None.
    const QRectF page = taps == 1 ? bounds.adjusted(bandWidth, 0, -bandWidth, 0)
                                  : bounds.adjusted(bandWidth, bandWidth, -bandWidth, -bandWidth);
    if (holds(page, point))
        return taps == 1 ? TapAction::PageTap : fingers == 1 ? TapAction::ZoomIn : TapAction::ZoomOut;
    // The right band spans the full height, whatever the tap count.
    if (holds(bounds.adjusted(size.width() - bandWidth, 0, 0, 0), point))
        return TapAction::TurnNext;
    // Adjusting the right edge by bandWidth minus the width leaves only the leftmost 48 px.
    if (holds(bounds.adjusted(0, 0, bandWidth - size.width(), 0), point))
        return TapAction::TurnPrevious;
    return TapAction::None;
}

bool ReaderPaging::doubleTapActsAsSingle(QPointF point, QSizeF size)
{
    // The two results match only in the side bands. There, both tap counts turn pages, while in
    // the middle one is a PageTap and the other a zoom; in a 1024-wide view, x = 1000 is TurnNext
    // either way.
    return tapAction(point, size, 1, 1) == tapAction(point, size, 2, 1);
}

std::optional<ReaderPaging::Change> ReaderPaging::show(int page)
{
    // Re-showing the current page returns nothing, so repeated calls don't rebuild views.
    if (page == currentPage_ || page < 1 || page > pageCount_)
        return std::nullopt;
    const auto [first, last] = window(pageCount_, page);
    Change change;
    QList<int> live;
    for (int p = first; p <= last; ++p) {
        // Pages already live keep their views but may change slot.
        change.placements.append({p, p - first, !livePages_.contains(p)});
        live.append(p);
    }
    // Pages leaving the window are reported so the screen can free their views.
    for (int p : std::as_const(livePages_)) {
        if (!live.contains(p))
            change.dropped.append(p);
    }
    change.offsetSlot = page - first;
    livePages_ = live;
    currentPage_ = page;
    return change;
}

std::optional<int> ReaderPaging::beginTurn(int step)
{
    const int target = currentPage_ + step;
    // A currentPage_ of 0 means there has been no show yet; a turn past either end is refused.
    if (isTurning() || currentPage_ == 0 || target < 1 || target > pageCount_)
        return std::nullopt;
    turnTarget_ = target;
    return target;
}

std::optional<int> ReaderPaging::endTurn()
{
    if (!isTurning())
        return std::nullopt;
    // Returning the target and clearing it in one step lets the next beginTurn through.
    return std::exchange(turnTarget_, 0);
}

std::optional<int> ReaderPaging::pageAtOffset(qreal offsetX, qreal slotWidth) const
{
    for (int k = 0; k < livePages_.size(); ++k) {
        // The comparison is exact, so only an offset resting precisely on a slot edge matches,
        // e.g. 2 × 768 = 1536.
        if (k * slotWidth == offsetX)
            return livePages_.at(k);
    }
    return std::nullopt;
}

int ReaderPaging::slotOf(int page) const
{
    // indexOf gives -1 for a page that is not live, which is clamped to 0.
    return int(std::max<qsizetype>(livePages_.indexOf(page), 0));
}

void ReaderPaging::reset()
{
    livePages_.clear();
    currentPage_ = 0;
    turnTarget_ = 0;
}
