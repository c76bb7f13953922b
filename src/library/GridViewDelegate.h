#pragma once

class GridView;
class VKGuideView;

// The list screen of a cover grid; every operation defaults to nothing.
class GridViewDelegate {
public:
    virtual ~GridViewDelegate() = default;
    // The user began to drag the grid.
    virtual void gridViewDidScroll(GridView *gridView) { (void)gridView; }
    // A tile of a guide that is not downloading was tapped.
    virtual void gridViewDidShowGuideDetailView(VKGuideView *guideView) { (void)guideView; }
};
