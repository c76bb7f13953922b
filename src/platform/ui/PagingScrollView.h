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
// there, so every press counts however quickly they come.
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
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int pageCount() const;
    // Slides to page and reports the end as a swipe's.
    void comeToRest(int page);
    // One page on (step 1) or back (-1) from the page a slide under way reaches.
    void turn(int step);

    foundation::WeakDelegate<PagingScrollViewDelegate> delegate_;
    QPointF reportedOffset_;
    WheelNotches notches_;
};

} // namespace platform::ui
