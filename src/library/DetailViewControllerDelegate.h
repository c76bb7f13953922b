#pragma once

#include <memory>

class VKGuide;

// The opener of a guide detail panel. The panel asks whether an operation is
// implemented before it sends it; none is by default. Held weakly.
class DetailViewControllerDelegate {
public:
    virtual ~DetailViewControllerDelegate() = default;

    // The panel marked the guide waiting (state 5); the opener re-renders its
    // tile of the guide, which starts the download.
    virtual bool implementsDetailViewControllerDidClickDownloadButton() const { return false; }
    virtual void detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> & /*guide*/) {}
    // The same after the panel started an update.
    virtual bool implementsDetailViewControllerDidUpdate() const { return false; }
    virtual void detailViewControllerDidUpdate(const std::shared_ptr<VKGuide> & /*guide*/) {}
    // Whether the opener shows a tile of a guide with that id.
    virtual bool implementsCanFindGuide() const { return false; }
    virtual bool canFindGuide(const std::shared_ptr<VKGuide> & /*guide*/) { return false; }
};
