#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WheelNotches.h"

namespace platform::ui {

class PagingScrollView;

// What a paging scroll view tells its delegate; each operation defaults to
// doing nothing. The delegate is held weakly.
class PagingScrollViewDelegate {
public:
    virtual ~PagingScrollViewDelegate() = default;
    // A swipe has come to rest on a page.
    virtual void scrollViewDidEndDecelerating(PagingScrollView *scrollView) { Q_UNUSED(scrollView); }
    // An animated setContentOffset has arrived.
    virtual void scrollViewDidEndScrollingAnimation(PagingScrollView *scrollView) { Q_UNUSED(scrollView); }
    // Whether pages past the last one are on their way (a next page of a list
    // being loaded).
    virtual bool scrollViewHasPagesComing(PagingScrollView *scrollView)
    {
        Q_UNUSED(scrollView);
        return false;
    }
    // The content offset moved (a drag, the wheel, an animation or code), to
    // a point past either end too while a drag of a bouncing view pulls there.
    virtual void scrollViewDidScroll(PagingScrollView *scrollView) { Q_UNUSED(scrollView); }
};

// Pages side by side, each as wide as the view. A swipe (a left-button drag,
// or a touchpad's horizontal scroll ended by a pause) comes to rest on a page:
// the next or previous one once it has moved a little way, else the one it
// started from. Each notch of a horizontal mouse wheel, and with the focus
// each press of Left or Right, turns one page as a swipe does; one that comes
// while a page slides ends that slide on its page at once and turns on from
// there, so every press counts however quickly they come. A press past the
// last page while more are on their way is carried out when they come,
// unless the view has left that page meanwhile.
class PagingScrollView : public ScrollView {
    Q_OBJECT
public:
    explicit PagingScrollView(QWidget *parent = nullptr);

    void setDelegate(PagingScrollViewDelegate *delegate) { delegate_ = delegate; }
    // The page whose left edge is nearest to the content offset.
    int currentPage() const;

protected:
    void scrollGestureEnded(Gesture gesture, const QPointF &startOffset) override;
    void scrollingAnimationEnded() override;
    void contentOffsetChanged() override;
    void contentSizeChanged() override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int pageCount() const;
    // Slides to page and reports the end as a swipe's.
    void comeToRest(int page);
    // Pages on (step > 0) or back (< 0) from the page a slide under way reaches.
    void turn(int step);

    foundation::WeakDelegate<PagingScrollViewDelegate> delegate_;
    QPointF reportedOffset_;
    // Presses past the last page waiting for more pages, and the page they came on.
    int heldTurns_ = 0;
    int heldOn_ = 0;
    WheelNotches notches_;
};

} // namespace platform::ui
