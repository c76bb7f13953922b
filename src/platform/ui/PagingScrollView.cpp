/*
 * A horizontal scroll view whose pages are each one view wide. Swipes, arrow keys and wheel
 * notches all end in comeToRest, which clamps the page, animates the offset there and reports the
 * end to the delegate as a swipe's. Turns past the last page while the delegate says more are
 * coming are counted in heldTurns_ against heldOn_, and a content size change replays them. Offset
 * changes reach the delegate only when the offset really moved.
 */
#include "platform/ui/PagingScrollView.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform::ui {

namespace {

// A swipe this far turns the page.
constexpr double kTurnDistance = 40;

} // namespace

PagingScrollView::PagingScrollView(QWidget *parent)
    : ScrollView(Qt::Horizontal, parent)
{
}

int PagingScrollView::pageCount() const
{
    // Content 1000 wide in a 400-wide view gives ceil(2.5) = 3 pages, the last partial; zero width
    // gives none.
    return width() > 0 ? int(std::ceil(contentSize().width() / width())) : 0;
}

int PagingScrollView::currentPage() const
{
    // Offset 250 in a 400-wide view gives 0.625, rounded to page 1.
    return width() > 0 ? int(std::lround(contentOffset().x() / width())) : 0;
}

void PagingScrollView::scrollGestureEnded(Gesture, const QPointF &startOffset)
{
    // A swipe clears any held turns.
    heldTurns_ = 0;
    if (width() <= 0)
        return;
    const int start = int(std::lround(startOffset.x() / width()));
    const double moved = contentOffset().x() - startOffset.x();
    // With kTurnDistance 40: moved 60 goes to the next page, -30 returns to the start page.
    const int step = moved >= kTurnDistance ? 1 : moved <= -kTurnDistance ? -1 : 0;
    comeToRest(start + step);
}

void PagingScrollView::comeToRest(int page)
{
    // Clamped to 0..pageCount-1, and to page 0 when there are no pages.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    QPointer<PagingScrollView> self(this);
    // A key or wheel turn is also reported as scrollViewDidEndDecelerating.
    animateOffset({page * double(width()), contentOffset().y()}, [self] {
        if (auto *d = self->delegate_.get())
            d->scrollViewDidEndDecelerating(self);
    });
}

void PagingScrollView::turn(int step)
{
    if (width() <= 0)
        return;
    // Finishing the slide first puts the offset on the page it was heading to, so each quick press
    // turns on from there.
    finishOffsetAnimation();
    const int from = currentPage();
    // Held only when stepping forward past the last page while the delegate has pages coming.
    const bool held =
        from + step >= pageCount() && step > 0 && delegate_.get() && delegate_.get()->scrollViewHasPagesComing(this);
    // Held turns on the same page add up: two Right presses on the last page hold 2. A held turn
    // on another page starts from its step; any other turn clears the count.
    heldTurns_ = held ? (heldOn_ == from ? heldTurns_ : 0) + step : 0;
    heldOn_ = from;
    comeToRest(from + step);
}

void PagingScrollView::contentSizeChanged()
{
    // Cleared first, so the replayed turn counts afresh only what still lies past the end.
    const int held = std::exchange(heldTurns_, 0);
    // Replayed only if the view is still on the page where the turns were held.
    if (held > 0 && currentPage() == heldOn_)
        turn(held);
}

void PagingScrollView::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    // Other keys, or a view that cannot scroll, go to the base class.
    if (step == 0 || !canScroll()) {
        ScrollView::keyPressEvent(event);
        return;
    }
    turn(step);
}

// A mouse wheel reports its notches as angles alone; a touchpad, which
// reports pixels, swipes.
void PagingScrollView::wheelEvent(QWheelEvent *event)
{
    const int angle = event->angleDelta().x();
    // Pixel deltas from a touchpad and purely vertical wheels scroll as ScrollView handles them.
    if (!event->pixelDelta().isNull() || angle == 0 || !canScroll()) {
        ScrollView::wheelEvent(event);
        return;
    }
    // Turned towards the left, the wheel goes back.
    const int notches = notches_.turn(angle);
    // One page per notch: a negative count turns forward, a positive one back.
    for (int notch = 0; notch < std::abs(notches); ++notch)
        turn(notches < 0 ? 1 : -1);
}

void PagingScrollView::contentOffsetChanged()
{
    // Stores the new offset and compares it with the last one reported; an unchanged offset is not
    // reported.
    if (contentOffset() == std::exchange(reportedOffset_, contentOffset()))
        return;
    if (auto *d = delegate_.get())
        d->scrollViewDidScroll(this);
}

void PagingScrollView::scrollingAnimationEnded()
{
    if (auto *d = delegate_.get())
        d->scrollViewDidEndScrollingAnimation(this);
}

} // namespace platform::ui
