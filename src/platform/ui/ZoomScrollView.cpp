/*
 * Zooms one delegate-chosen subview by resizing its frame to natural size times scale and moving
 * the content offset so an anchor point stays put on screen. Programmatic zooms go through
 * setZoomScale, optionally animated; Ctrl+wheel and pinches go through zoomInteractively, ended by
 * a pause or the gesture's end. A generation counter lets a newer zoom silence an older
 * animation's steps and completion, and every zoom brackets the delegate's will-begin and did-end
 * calls.
 */
#include "platform/ui/ZoomScrollView.h"

#include "platform/ui/Animation.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr double kZoomSeconds = 0.3;
// A pause this long ends a wheel or pinch zoom.
constexpr int kPauseMs = 200;

} // namespace

ZoomScrollView::ZoomScrollView(QWidget *parent)
    : ScrollView(Qt::Horizontal | Qt::Vertical, parent)
{
    // Presses then land on the scroll view itself rather than on the content.
    contentView()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget *ZoomScrollView::zoomView() const
{
    auto *d = delegate_.get();
    return d ? d->viewForZoomingInScrollView(const_cast<ZoomScrollView *>(this)) : nullptr;
}

QSizeF ZoomScrollView::naturalSize(QWidget *view) const
{
    // The kept fractional size avoids rounding drift: 500 natural at scale 1.5 stays 750, not a
    // rounded integer divided back.
    const QSizeF shown =
        view == zoomedView_ && view->size() == zoomedSize_.toSize() ? zoomedSize_ : QSizeF(view->size());
    return shown / displayedScale_;
}

void ZoomScrollView::applyScale(double scale, QPointF anchorInView, QPointF anchorOnScreen)
{
    QWidget *view = zoomView();
    if (!view)
        return;
    const QSizeF size = naturalSize(view) * scale;
    // The anchor scales with the ratio: a point 100 in at scale 1 lies 200 in at scale 2.
    const QPointF anchor = anchorInView * (scale / displayedScale_);
    displayedScale_ = scale;
    zoomedView_ = view;
    zoomedSize_ = size;
    view->setGeometry(QRect(QPoint(), size.toSize()));
    setContentSize(size);
    layoutSubviews();
    // Shifts the content so the scaled anchor sits at anchorOnScreen.
    setContentOffset(view->pos() + anchor - anchorOnScreen);
}

void ZoomScrollView::setZoomScale(double scale, bool animated)
{
    scale = std::clamp(scale, minimumZoomScale_, maximumZoomScale_);
    QWidget *view = zoomView();
    if (!view) {
        // With nothing to scale the value is only recorded, ready for when a view appears.
        zoomScale_ = displayedScale_ = scale;
        return;
    }
    if (scale == zoomScale_ && scale == displayedScale_)
        return;
    // A running pinch reports its end before this zoom reports its beginning.
    endInteractiveZoom();
    zoomScale_ = scale;
    // Any later zoom bumps the counter, turning this one's step and done into no-ops.
    const quint64 generation = ++zoomGeneration_;
    if (auto *d = delegate_.get())
        d->scrollViewWillBeginZooming(this, view);

    const QPointF onScreen(width() * 0.5, height() * 0.5);
    // The view's point under the centre, in natural (scale 1) coordinates.
    const QPointF natural = (contentOffset() + onScreen - view->pos()) / displayedScale_;
    const double from = displayedScale_;
    QPointer<ZoomScrollView> self(this);
    auto step = [self, generation, from, scale, natural, onScreen](qreal t) {
        if (self && self->zoomGeneration_ == generation)
            self->applyScale(from + (scale - from) * t, natural * self->displayedScale_, onScreen);
    };
    auto done = [self, generation, scale] {
        if (!self || self->zoomGeneration_ != generation)
            return;
        if (auto *d = self->delegate_.get())
            d->scrollViewDidEndZooming(self, self->zoomView(), scale);
    };
    if (animated) {
        Animation(kZoomSeconds).track(this, "zoom", step).start(done);
    } else {
        step(1);
        done();
    }
}

void ZoomScrollView::zoomInteractively(double factor, QPointF pointer)
{
    QWidget *view = zoomView();
    if (!view)
        return;
    if (!interactiveZoom_) {
        interactiveZoom_ = true;
        // Stops any animated zoom still under way.
        ++zoomGeneration_;
        if (auto *d = delegate_.get())
            d->scrollViewWillBeginZooming(this, view);
    }
    // Clamped against the displayed scale, so successive events compound: two factors of 1.1 from
    // 1 give 1.21.
    zoomScale_ = std::clamp(displayedScale_ * factor, minimumZoomScale_, maximumZoomScale_);
    applyScale(zoomScale_, contentOffset() + pointer - view->pos(), pointer);
    zoomPause_.cancel();
    // Each event restarts the pause; 200 ms without one ends the zoom.
    zoomPause_ = foundation::after(kPauseMs, this, [this] { endInteractiveZoom(); });
}

void ZoomScrollView::endInteractiveZoom()
{
    if (!interactiveZoom_)
        return;
    interactiveZoom_ = false;
    zoomPause_.cancel();
    if (auto *d = delegate_.get())
        d->scrollViewDidEndZooming(this, zoomView(), zoomScale_);
}

void ZoomScrollView::resizeEvent(QResizeEvent *event)
{
    layoutSubviews();
    ScrollView::resizeEvent(event);
}

void ZoomScrollView::scrollGestureEnded(Gesture gesture, const QPointF &)
{
    auto *d = delegate_.get();
    if (!d)
        return;
    // A wheel turn's pause stands in for the end of a deceleration.
    if (gesture == Gesture::Drag)
        d->scrollViewDidEndDragging(this, false);
    else
        d->scrollViewDidEndDecelerating(this);
}

void ZoomScrollView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier)
        zoomInteractively(std::pow(1.002, event->angleDelta().y()), event->position());
    else
        ScrollView::wheelEvent(event);
}

bool ZoomScrollView::event(QEvent *event)
{
    if (event->type() != QEvent::NativeGesture)
        return ScrollView::event(event);
    auto *gesture = static_cast<QNativeGestureEvent *>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture)
        zoomInteractively(1 + gesture->value(), gesture->position());
    else if (gesture->gestureType() == Qt::EndNativeGesture)
        endInteractiveZoom();
    // Every native gesture is consumed here, none reaching ScrollView.
    return true;
}

} // namespace platform::ui
