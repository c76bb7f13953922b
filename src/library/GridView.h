#pragma once

#include "core/VKGuide.h"
#include "library/GridViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <optional>

class VKGuideCategory;

// The cover grid of every guide list: rows of up to itemCountPerRow guide
// tiles. It loads one list kind itself (newest, one category, search results,
// downloaded) and copies the download list's states into the guides it shows.
class GridView : public platform::ui::TableView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    // Clears each guide's delete mode and gives it the state of its download
    // record (0 without one); the same list is returned.
    static const VKGuideList &getDownloadInfoWithArray(const VKGuideList &guides);

    void showNewestData();
    void updateWithCategory(const std::shared_ptr<VKGuideCategory> &category);
    // No key shows the search prompt.
    void searchText(const std::optional<QString> &key);
    void downGuideData();

    void showDefaultDownloadView();
    void addAnnotationView();
    void tapAnnotationView();
    // Ends the downloaded list's delete mode.
    void cancelDeleteButton();

    const VKGuideList &guideArray() const { return guideArray_; }

    double itemCountPerRow() const { return itemCountPerRow_; }
    void setItemCountPerRow(double count) { itemCountPerRow_ = count; }
    double itemWidth() const { return itemWidth_; }
    void setItemWidth(double width) { itemWidth_ = width; }
    double itemHeight() const { return itemHeight_; }
    void setItemHeight(double height) { itemHeight_ = height; }
    void setGridViewDelegate(GridViewDelegate *delegate) { gridViewDelegate_ = delegate; }
    GridViewDelegate *gridViewDelegate() const { return gridViewDelegate_.get(); }
    bool deleteMode() const { return deleteMode_; }
    void setDeleteMode(bool deleteMode) { deleteMode_ = deleteMode; }
    bool downloadMode() const { return downloadMode_; }
    void setDownloadMode(bool downloadMode) { downloadMode_ = downloadMode; }

private:
    VKGuideList guideArray_;
    double itemCountPerRow_ = 3;
    double itemWidth_ = 185;
    double itemHeight_ = 237;
    platform::foundation::WeakDelegate<GridViewDelegate> gridViewDelegate_;
    bool deleteMode_ = false;
    bool downloadMode_ = false;
};
