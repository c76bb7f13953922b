#pragma once

class VKGuideView;

// The owner of guide tiles; every operation defaults to nothing.
class VKGuideViewDelegate {
public:
    virtual ~VKGuideViewDelegate() = default;
    virtual void guideViewDidTouched(VKGuideView *guideView) { (void)guideView; }
    virtual void guideViewDidLongPressed(VKGuideView *guideView) { (void)guideView; }
    virtual void guideViewDidDeleteGuide(VKGuideView *guideView) { (void)guideView; }
};
