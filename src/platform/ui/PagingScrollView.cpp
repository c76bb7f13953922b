#include "platform/ui/PagingScrollView.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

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
    return width() > 0 ? int(std::ceil(contentSize().width() / width())) : 0;
}

int PagingScrollView::currentPage() const
{
    return width() > 0 ? int(std::lround(contentOffset().x() / width())) : 0;
}

void PagingScrollView::scrollGestureEnded(Gesture, const QPointF &startOffset)
{
    if (width() <= 0)
        return;
    const int start = int(std::lround(startOffset.x() / width()));
    const double moved = contentOffset().x() - startOffset.x();
    const int step = moved >= kTurnDistance ? 1 : moved <= -kTurnDistance ? -1 : 0;
    const int page = std::clamp(start + step, 0, std::max(0, pageCount() - 1));
    QPointer<PagingScrollView> self(this);
    animateOffset({page * double(width()), contentOffset().y()}, [self] {
        if (auto *d = self->delegate_.get())
            d->scrollViewDidEndDecelerating(self);
    });
}

void PagingScrollView::scrollingAnimationEnded()
{
    if (auto *d = delegate_.get())
        d->scrollViewDidEndScrollingAnimation(this);
}

} // namespace platform::ui
