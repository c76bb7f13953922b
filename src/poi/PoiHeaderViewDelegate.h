#pragma once

// Told of the taps on the POI panel's header; each does nothing by default.
class PoiHeaderViewDelegate {
public:
    virtual ~PoiHeaderViewDelegate() = default;
    virtual void poiCoverTap() {}
    virtual void poiMapTap() {}
    virtual void clickAddCommentButton() {}
    virtual void addAllCommentListView() {}
};
