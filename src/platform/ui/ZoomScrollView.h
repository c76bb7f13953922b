#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

class ZoomScrollView;

// What a zoom scroll view tells its delegate; each operation defaults to doing
// nothing. The delegate is held weakly.
class ZoomScrollViewDelegate {
public:
    virtual ~ZoomScrollViewDelegate() = default;
    // The subview that zooming scales; none means the view does not zoom.
    virtual QWidget *viewForZoomingInScrollView(ZoomScrollView *scrollView)
    {
        Q_UNUSED(scrollView);
        return nullptr;
    }
    virtual void scrollViewDidEndDragging(ZoomScrollView *scrollView, bool willDecelerate)
    {
        Q_UNUSED(scrollView);
        Q_UNUSED(willDecelerate);
    }
    virtual void scrollViewDidEndDecelerating(ZoomScrollView *scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewWillBeginZooming(ZoomScrollView *scrollView, QWidget *view)
    {
        Q_UNUSED(scrollView);
        Q_UNUSED(view);
    }
    virtual void scrollViewDidEndZooming(ZoomScrollView *scrollView, QWidget *view, double scale)
    {
        Q_UNUSED(scrollView);
        Q_UNUSED(view);
        Q_UNUSED(scale);
    }
};

// A scroll view over both axes whose content can zoom.
//
// Zooming scales one subview (the delegate's view for zooming): its frame size
// becomes its natural size times the zoom scale, its origin the content origin,
// and the content size follows it. The zoom scale reads as the new value at
// once, also while an animated zoom is still under way.
//
// The content takes no presses itself: they land on the scroll view, so a tap
// on a page image finds the scroll view under it. On the desktop: dragging with the left button pans, the wheel scrolls
// (its pause ends the "deceleration"), and Ctrl + wheel or a touchpad pinch zooms about the pointer. Presses that find
// nothing to pan go to the parent, so a paging view around this one still turns pages.
class ZoomScrollView : public ScrollView {
    Q_OBJECT
public:
    explicit ZoomScrollView(QWidget *parent = nullptr);

    void setDelegate(ZoomScrollViewDelegate *delegate) { delegate_ = delegate; }

    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }

    // Lays the subviews out now.
    void layoutIfNeeded() { layoutSubviews(); }

protected:
    // Called after every change of size, zoom or content size.
    virtual void layoutSubviews() {}

    void scrollGestureEnded(Gesture gesture, const QPointF &startOffset) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    QWidget *zoomView() const;
    QSizeF naturalSize(QWidget *view) const;
    // Scales the zoom view to scale; anchorInView, a point of the view's frame
    // at the displayed scale, stays at anchorOnScreen.
    void applyScale(double scale, QPointF anchorInView, QPointF anchorOnScreen);
    void zoomInteractively(double factor, QPointF pointer);
    void endInteractiveZoom();

    foundation::WeakDelegate<ZoomScrollViewDelegate> delegate_;
    double zoomScale_ = 1;
    double displayedScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    quint64 zoomGeneration_ = 0;
    // The zoom view's frame size as last set here, kept exact between zooms.
    QPointer<QWidget> zoomedView_;
    QSizeF zoomedSize_;
    bool interactiveZoom_ = false;
    foundation::TimerHandle zoomPause_;
};

} // namespace platform::ui
