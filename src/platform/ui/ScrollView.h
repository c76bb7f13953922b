#pragma once

#include "platform/foundation/Clock.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace platform::ui {

// A view onto a content plane that can be larger than itself, the base of the
// paging, table and zoom views. Subviews go into contentView() with frames
// in content coordinates; the content offset is the content point at the
// view's top-left corner, kept within the content.
//
// The content takes presses (cells, buttons, nested tables) unless a subclass
// makes it transparent to them; what it leaves reaches this view. On the desktop
// dragging with the left button pans along the scroll axes, wherever in the
// view the drag began (see DragTracker), and the wheel scrolls; a press and
// release without a drag is a tap. Drags and wheel turns that find nothing to
// scroll go on to the parent. A view that bounces lets a drag run past its
// edges at half pace and springs back on release. Subviews of the content
// that reach above or left of its origin show in the gap a pull opens there.
class ScrollView : public QWidget {
    Q_OBJECT
public:
    explicit ScrollView(Qt::Orientations axes, QWidget *parent = nullptr);

    QWidget *contentView() const { return content_; }
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return contentOffset_; }
    // An animated change reports its end through scrollingAnimationEnded().
    void setContentOffset(const QPointF &offset, bool animated = false);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // True while an animated offset change is under way; presses wait for it.
    bool isAnimatingOffset() const { return animating_; }

protected:
    bool canScroll() const;
    // Moves the offset on the animation curve; done runs at the end unless a
    // newer offset change took over.
    void animateOffset(const QPointF &offset, std::function<void()> done);
    // The animated offset change under way arrives at once, its done run as
    // at its end; nothing when none is under way.
    void finishOffsetAnimation();

    // Hooks for the subclasses; each does nothing by default.
    virtual void contentOffsetChanged() {}
    virtual void contentSizeChanged() {}
    virtual void scrollingAnimationEnded() {}
    enum class Gesture { Drag, Wheel };
    // A drag or a wheel turn is about to move the content.
    virtual void scrollGestureBegan(Gesture gesture) { Q_UNUSED(gesture); }
    // A drag or a wheel turn ended; startOffset is where it began.
    virtual void scrollGestureEnded(Gesture gesture, const QPointF &startOffset)
    {
        Q_UNUSED(gesture);
        Q_UNUSED(startOffset);
    }
    virtual void tapped(const QPointF &contentPoint) { Q_UNUSED(contentPoint); }
    // A press this view took went down at a content point; pressEnded follows
    // once it is released (before tapped), turns into a drag or is cancelled.
    virtual void pressBegan(const QPointF &contentPoint) { Q_UNUSED(contentPoint); }
    virtual void pressEnded() {}
    // Whether a press there is this view's to take when it cannot scroll.
    virtual bool takesPress(const QPointF &contentPoint) const
    {
        Q_UNUSED(contentPoint);
        return false;
    }

    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class DragTracker;
    bool canScrollAlong(Qt::Orientation axis) const;
    // A drag the tracker hands over: movement is the pointer's since the press.
    void beginDrag();
    void dragBy(const QPointF &movement);
    void endDrag();
    void endPress();
    QPointF clamped(const QPointF &offset) const;
    QPointF rubberBanded(const QPointF &offset) const;
    QPointF alongAxes(const QPointF &delta) const;
    void moveContent(const QPointF &offset);
    void placeContent();
    void endOffsetAnimation();

    QWidget *content_;
    Qt::Orientations axes_;
    QSizeF contentSize_;
    QPointF contentOffset_;
    bool scrollEnabled_ = true;
    bool bounces_ = false;
    bool animating_ = false;
    QPointF animationTarget_;
    std::function<void()> animationDone_;
    quint64 offsetGeneration_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF gestureStartOffset_;
    bool wheeling_ = false;
    foundation::TimerHandle wheelPause_;
};

} // namespace platform::ui
