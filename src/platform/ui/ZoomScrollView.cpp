#include "platform/ui/ZoomScrollView.h"

#include "platform/ui/Animation.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr double kZoomSeconds = 0.3;
// A pause this long ends a wheel scroll or a wheel/pinch zoom.
constexpr int kPauseMs = 200;

} // namespace

ZoomScrollView::ZoomScrollView(QWidget *parent)
    : QWidget(parent)
    , content_(new QWidget(this))
{
    content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeContent();
}

QWidget *ZoomScrollView::zoomView() const
{
    auto *d = delegate_.get();
    return d ? d->viewForZoomingInScrollView(const_cast<ZoomScrollView *>(this)) : nullptr;
}

void ZoomScrollView::setContentSize(const QSizeF &size)
{
    contentSize_ = size;
    setContentOffset(contentOffset_);
}

void ZoomScrollView::setContentOffset(const QPointF &offset)
{
    const double maxX = std::max(0.0, contentSize_.width() - width());
    const double maxY = std::max(0.0, contentSize_.height() - height());
    contentOffset_ = {std::clamp(offset.x(), 0.0, maxX), std::clamp(offset.y(), 0.0, maxY)};
    placeContent();
}

void ZoomScrollView::placeContent()
{
    const QSize size(int(std::ceil(std::max(contentSize_.width(), double(width())))),
                     int(std::ceil(std::max(contentSize_.height(), double(height())))));
    content_->setGeometry(QRect((-contentOffset_).toPoint(), size));
}

bool ZoomScrollView::canScroll() const
{
    return contentSize_.width() > width() || contentSize_.height() > height();
}

QSizeF ZoomScrollView::naturalSize(QWidget *view) const
{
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
    const QPointF anchor = anchorInView * (scale / displayedScale_);
    displayedScale_ = scale;
    zoomedView_ = view;
    zoomedSize_ = size;
    view->setGeometry(QRect(QPoint(), size.toSize()));
    contentSize_ = size;
    layoutSubviews();
    setContentOffset(view->pos() + anchor - anchorOnScreen);
}

void ZoomScrollView::setZoomScale(double scale, bool animated)
{
    scale = std::clamp(scale, minimumZoomScale_, maximumZoomScale_);
    QWidget *view = zoomView();
    if (!view) {
        zoomScale_ = displayedScale_ = scale;
        return;
    }
    if (scale == zoomScale_ && scale == displayedScale_)
        return;
    endInteractiveZoom();
    zoomScale_ = scale;
    const quint64 generation = ++zoomGeneration_;
    if (auto *d = delegate_.get())
        d->scrollViewWillBeginZooming(this, view);

    const QPointF onScreen(width() * 0.5, height() * 0.5);
    const QPointF natural = (contentOffset_ + onScreen - view->pos()) / displayedScale_;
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
        ++zoomGeneration_;
        if (auto *d = delegate_.get())
            d->scrollViewWillBeginZooming(this, view);
    }
    zoomScale_ = std::clamp(displayedScale_ * factor, minimumZoomScale_, maximumZoomScale_);
    applyScale(zoomScale_, contentOffset_ + pointer - view->pos(), pointer);
    zoomPause_.cancel();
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
    QWidget::resizeEvent(event);
    layoutSubviews();
    setContentOffset(contentOffset_);
}

void ZoomScrollView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !canScroll()) {
        event->ignore();
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = event->position();
    pressOffset_ = contentOffset_;
}

void ZoomScrollView::mouseMoveEvent(QMouseEvent *event)
{
    // A press this view left to its parent leaves the rest of the drag there too.
    if (!pressed_) {
        event->ignore();
        return;
    }
    const QPointF moved = event->position() - pressPosition_;
    if (!dragging_ && moved.manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    setContentOffset(pressOffset_ - moved);
}

void ZoomScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressed_) {
        event->ignore();
        return;
    }
    const bool wasDragging = dragging_;
    pressed_ = dragging_ = false;
    if (wasDragging)
        if (auto *d = delegate_.get())
            d->scrollViewDidEndDragging(this, false);
}

void ZoomScrollView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        zoomInteractively(std::pow(1.002, event->angleDelta().y()), event->position());
        return;
    }
    if (!canScroll()) {
        event->ignore();
        return;
    }
    const QPointF delta =
        event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 3 : QPointF(event->pixelDelta());
    setContentOffset(contentOffset_ - delta);
    wheelPause_.cancel();
    wheelPause_ = foundation::after(kPauseMs, this, [this] {
        if (auto *d = delegate_.get())
            d->scrollViewDidEndDecelerating(this);
    });
}

bool ZoomScrollView::event(QEvent *event)
{
    if (event->type() != QEvent::NativeGesture)
        return QWidget::event(event);
    auto *gesture = static_cast<QNativeGestureEvent *>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture)
        zoomInteractively(1 + gesture->value(), gesture->position());
    else if (gesture->gestureType() == Qt::EndNativeGesture)
        endInteractiveZoom();
    return true;
}

} // namespace platform::ui
