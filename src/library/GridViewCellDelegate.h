#pragma once

class VKGuideView;

// The grid of a row of guide tiles; every operation defaults to nothing.
class GridViewCellDelegate {
public:
    virtual ~GridViewCellDelegate() = default;
    virtual void gridViewCellDidTouchWithGuideView(VKGuideView *guideView) { (void)guideView; }
    virtual void gridViewCellDidLongPressWithGuideView(VKGuideView *guideView) { (void)guideView; }
    virtual void gridViewCellDidDeleteGuideView(VKGuideView *guideView) { (void)guideView; }
};
