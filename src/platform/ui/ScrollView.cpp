/*
 * Scrolls a content widget by placing it at minus the offset; presses, drags, wheel turns and
 * animated changes all feed one offset that moveContent stores, applies and reports. Offsets are
 * clamped per axis to 0 up to content size less view size, except in a bouncing drag, which lets
 * half the overshoot through and springs back when it ends. Each offset change bumps a generation
 * number, so steps and endings of a superseded animation do nothing. Drags are driven from outside
 * through beginDrag, dragBy and endDrag; a press ends on release, PressCancelEvent, hide or a
 * drag's start.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/DragTracker.h"
#include "platform/ui/PressCancelEvent.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ui {

namespace {

constexpr double kOffsetSeconds = 0.3;
// A pause this long ends a wheel turn.
constexpr int kWheelPauseMs = 200;

} // namespace

ScrollView::ScrollView(Qt::Orientations axes, QWidget *parent)
    : QWidget(parent)
    , content_(new QWidget(this))
    , axes_(axes)
{
    DragTracker::ensureInstalled();
    // The content starts at least the view's size, at offset zero.
    placeContent();
}

void ScrollView::setContentSize(const QSizeF &size)
{
    contentSize_ = size;
    // Re-setting the offset clamps it to the new size and stops any running offset animation.
    setContentOffset(contentOffset_);
    contentSizeChanged();
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    if (animated) {
        // scrollingAnimationEnded runs only if no later offset change supersedes this animation.
        animateOffset(offset, [this] { scrollingAnimationEnded(); });
        return;
    }
    // Supersedes any running animation; its done callback is dropped, not run.
    ++offsetGeneration_;
    animating_ = false;
    animationDone_ = {};
    moveContent(clamped(offset));
}

void ScrollView::animateOffset(const QPointF &offset, std::function<void()> done)
{
    const QPointF from = contentOffset_;
    const QPointF to = clamped(offset);
    // Steps and the ending act only while this generation is current and the view still exists;
    // each step interpolates, e.g. from (0,0) to (0,100) at t 0.3 gives (0,30).
    const quint64 generation = ++offsetGeneration_;
    animating_ = true;
    animationTarget_ = to;
    animationDone_ = std::move(done);
    QPointer<ScrollView> self(this);
    Animation(kOffsetSeconds)
        .track(this, "contentOffset",
               [self, generation, from, to](qreal t) {
                   if (self && self->offsetGeneration_ == generation)
                       self->moveContent(from + (to - from) * t);
               })
        .start([self, generation] {
            if (self && self->offsetGeneration_ == generation)
                self->endOffsetAnimation();
        });
}

void ScrollView::finishOffsetAnimation()
{
    if (!animating_)
        return;
    // The running animation no longer moves the content nor ends.
    ++offsetGeneration_;
    // Jumps straight to where the animation was heading and runs its done callback now.
    moveContent(clamped(animationTarget_));
    endOffsetAnimation();
}

void ScrollView::endOffsetAnimation()
{
    animating_ = false;
    // Taken first: what it runs may start the next animation.
    if (const std::function<void()> done = std::exchange(animationDone_, {}))
        done();
}

void ScrollView::moveContent(const QPointF &offset)
{
    contentOffset_ = offset;
    placeContent();
    contentOffsetChanged();
}

QPointF ScrollView::clamped(const QPointF &offset) const
{
    // Example: content 1000 wide in a 300 wide view allows 0 to 700; content narrower than the
    // view allows only 0.
    const double maxX = std::max(0.0, contentSize_.width() - width());
    const double maxY = std::max(0.0, contentSize_.height() - height());
    return {std::clamp(offset.x(), 0.0, maxX), std::clamp(offset.y(), 0.0, maxY)};
}

QPointF ScrollView::rubberBanded(const QPointF &offset) const
{
    const QPointF inside = clamped(offset);
    // Half the overshoot gets through: 800 against a limit of 700 gives 750.
    return inside + (offset - inside) / 2;
}

QPointF ScrollView::alongAxes(const QPointF &delta) const
{
    return {axes_ & Qt::Horizontal ? delta.x() : 0.0, axes_ & Qt::Vertical ? delta.y() : 0.0};
}

bool ScrollView::canScroll() const
{
    return canScrollAlong(Qt::Horizontal) || canScrollAlong(Qt::Vertical);
}

bool ScrollView::canScrollAlong(Qt::Orientation axis) const
{
    if (!scrollEnabled_ || !(axes_ & axis))
        return false;
    // An axis scrolls only when enabled, allowed and the content is longer than the view along it.
    return axis == Qt::Horizontal ? contentSize_.width() > width() : contentSize_.height() > height();
}

void ScrollView::placeContent()
{
    // Rounded up and never smaller than the view, so the content widget covers it at every clamped
    // offset.
    const QSize size(int(std::ceil(std::max(contentSize_.width(), double(width())))),
                     int(std::ceil(std::max(contentSize_.height(), double(height())))));
    content_->setGeometry(QRect((-contentOffset_).toPoint(), size));
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can shrink the scroll range, so the offset is clamped again.
    moveContent(clamped(contentOffset_));
}

bool ScrollView::event(QEvent *event)
{
    if (event->type() != PressCancelEvent::eventType())
        return QWidget::event(event);
    // The press ends without a tap.
    endPress();
    return true;
}

void ScrollView::mousePressEvent(QMouseEvent *event)
{
    const QPointF point = event->position() + contentOffset_;
    // Presses that are not left-button, arrive during an animation, or find nothing to scroll and
    // no taker are ignored and go to the parent; point is in content coordinates.
    if (event->button() != Qt::LeftButton || animating_ || !(canScroll() || takesPress(point))) {
        event->ignore();
        return;
    }
    pressed_ = true;
    pressBegan(point);
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressed_) {
        event->ignore();
        return;
    }
    // The press ends before any tap is reported, and a tap counts only if released inside the
    // view.
    endPress();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tapped(event->position() + contentOffset_);
}

void ScrollView::beginDrag()
{
    // Ending the press first means the release that follows reports no tap.
    endPress();
    dragging_ = true;
    gestureStartOffset_ = contentOffset_;
    scrollGestureBegan(Gesture::Drag);
}

void ScrollView::dragBy(const QPointF &movement)
{
    if (!dragging_)
        return;
    // Movement is subtracted so the content follows the pointer: moving down 50 lowers the offset
    // by 50, on the allowed axes only.
    const QPointF target = gestureStartOffset_ - alongAxes(movement);
    moveContent(bounces_ ? rubberBanded(target) : clamped(target));
}

void ScrollView::endDrag()
{
    if (!std::exchange(dragging_, false))
        return;
    // A drag past an edge springs back.
    if (clamped(contentOffset_) != contentOffset_)
        animateOffset(clamped(contentOffset_), [] {});
    scrollGestureEnded(Gesture::Drag, gestureStartOffset_);
}

void ScrollView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden view gets no release: the press or drag is cancelled.
    endPress();
    dragging_ = false;
}

void ScrollView::endPress()
{
    if (std::exchange(pressed_, false))
        pressEnded();
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    // Without a pixel delta the angle delta is divided by 3, so a standard 120 notch moves 40.
    const QPointF raw = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 3 : QPointF(event->pixelDelta());
    const QPointF delta = alongAxes(raw);
    if (!canScroll() || delta.isNull()) {
        event->ignore();
        return;
    }
    // During an animation the wheel event is taken but moves nothing.
    if (animating_)
        return;
    if (!wheeling_) {
        wheeling_ = true;
        gestureStartOffset_ = contentOffset_;
        scrollGestureBegan(Gesture::Wheel);
    }
    moveContent(clamped(contentOffset_ - delta));
    // Each event restarts the pause, so the wheel gesture ends 200 ms after the last one.
    wheelPause_.cancel();
    wheelPause_ = foundation::after(kWheelPauseMs, this, [this] {
        wheeling_ = false;
        scrollGestureEnded(Gesture::Wheel, gestureStartOffset_);
    });
}

void ScrollView::paintEvent(QPaintEvent *event)
{
    // A widget clips its children to itself, so the content view cannot show
    // what lies before its origin: those parts are drawn here, in the gap
    // between this view's edge and the content view's.
    const QRect content = content_->geometry();
    // Content at or before the view's origin on both axes leaves no gap to draw.
    if (content.top() <= 0 && content.left() <= 0)
        return;
    QPainter painter(this);
    const QRegion gap = QRegion(event->rect()) - QRegion(content);
    for (QWidget *child : content_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only visible children reaching before the content's origin can show in the gap.
        if (child->isHidden() || (child->y() >= 0 && child->x() >= 0))
            continue;
        const QPoint at = content.topLeft() + child->pos();
        // The gap is mapped into the child's coordinates and cut to its rect.
        const QRect shown = (gap.translated(-at) & QRegion(child->rect())).boundingRect();
        if (shown.isEmpty())
            continue;
        // Through a picture of its own: rendering onto this view's painter
        // would misplace it by this view's place in the window.
        QPixmap part(shown.size() * devicePixelRatio());
        part.setDevicePixelRatio(devicePixelRatio());
        part.fill(Qt::transparent);
        child->render(&part, {}, QRegion(shown));
        painter.drawPixmap(at + shown.topLeft(), part);
    }
}

} // namespace platform::ui
