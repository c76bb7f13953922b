#pragma once

#include "core/VKGuide.h"
#include "library/GridViewCellDelegate.h"
#include "library/VKGuideViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

class VKDownloadData;
class VKGuideView;

// One row of the cover grid: up to itemCountPerRow guide tiles side by side.
// The row keeps its tiles when it is reused and binds them to its new guides;
// tiles it does not need are hidden. It passes its tiles' taps, long presses
// and deletions on to the grid.
class GridViewCell : public platform::ui::TableViewCell, public VKGuideViewDelegate {
    Q_OBJECT
public:
    static constexpr int kFirstTileTag = 91111;
    static constexpr int kPortraitMargin = 20;
    static constexpr int kLandscapeMargin = 35;

    // Its tiles work on downloads.
    GridViewCell(const QString &reuseIdentifier, VKDownloadData &downloads, QWidget *parent = nullptr);

    // Binds the row's tiles to these guides, with the row's modes already set.
    void setItems(const VKGuideList &items);
    const VKGuideList &items() const { return items_; }
    // The tile at position i, once made; nullptr before.
    VKGuideView *tileAt(int i) const;

    void setItemCountPerRow(quint32 count) { itemCountPerRow_ = count; }
    void setItemWidth(double width) { itemWidth_ = width; }
    void setItemHeight(double height) { itemHeight_ = height; }
    void setDeleteMode(bool deleteMode) { deleteMode_ = deleteMode; }
    void setDownloadMode(bool downloadMode) { downloadMode_ = downloadMode; }
    void setDelegate(GridViewCellDelegate *delegate) { delegate_ = delegate; }

    void guideViewDidTouched(VKGuideView *guideView) override;
    void guideViewDidLongPressed(VKGuideView *guideView) override;
    void guideViewDidDeleteGuide(VKGuideView *guideView) override;

private:
    VKGuideView *takeTile(int i);
    bool isTileInUse(const QWidget *child) const;

    VKDownloadData &downloads_;
    VKGuideList items_;
    quint32 itemCountPerRow_ = 0;
    double itemWidth_ = 0;
    double itemHeight_ = 0;
    bool deleteMode_ = false;
    bool downloadMode_ = false;
    platform::foundation::WeakDelegate<GridViewCellDelegate> delegate_;
};
