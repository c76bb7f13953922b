/*
 * Holds one grid row's guide tiles as child views tagged kFirstTileTag plus their position.
 * setItems hides every direct child that is not a tile for a current guide. For each guide it then
 * fetches the tile at that position with takeTile, making it on first need, and sets the tile's
 * modes, guide and place. The tiles' callbacks pass on to the row's weak delegate.
 */
#include "library/GridViewCell.h"

#include "core/DeviceHelpers.h"
#include "library/VKGuideView.h"
#include "platform/ui/View.h"

using platform::ui::View;

GridViewCell::GridViewCell(const QString &reuseIdentifier, VKDownloadData &downloads, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , downloads_(downloads)
{
}

VKGuideView *GridViewCell::tileAt(int i) const
{
    // Tiles are found by tag among the row's children, so no list of them is kept.
    for (QObject *child : children())
        if (auto *tile = qobject_cast<VKGuideView *>(child); tile && View::tag(tile) == kFirstTileTag + i)
            return tile;
    return nullptr;
}

VKGuideView *GridViewCell::takeTile(int i)
{
    if (VKGuideView *tile = tileAt(i))
        return tile;
    // A new tile takes the item size current when it is made.
    auto *tile = new VKGuideView(QRectF(0, 0, itemWidth_, itemHeight_).toRect(), downloads_, this);
    View::setTag(tile, kFirstTileTag + i);
    tile->setDelegate(this);
    return tile;
}

bool GridViewCell::isTileInUse(const QWidget *child) const
{
    const int slot = View::tag(child) - kFirstTileTag;
    // Non-tile children count as not in use: with 2 guides, tiles tagged 91111 and 91112 stay and
    // every other child is hidden.
    return qobject_cast<const VKGuideView *>(child) && slot >= 0 && slot < int(items_.size());
}

void GridViewCell::setItems(const VKGuideList &items)
{
    items_ = items;
    // Tiles that stay in use are not hidden and shown again: that would lay
    // out and repaint every one of them on each bind.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!isTileInUse(child))
            child->hide();
    const int margin = isLandscapeOrientation() ? kLandscapeMargin : kPortraitMargin;
    for (int i = 0; i < int(items_.size()); ++i) {
        VKGuideView *tile = takeTile(i);
        tile->setDownloadMode(downloadMode_);
        tile->setDeleteMode(deleteMode_);
        tile->setGuide(items_[i]);
        // In portrait at width 185, the third tile goes to x = 20 + 2 × 185 = 390; its y is kept.
        tile->move(int(margin + i * itemWidth_), tile->y());
        tile->show();
    }
}

void GridViewCell::guideViewDidTouched(VKGuideView *guideView)
{
    if (auto *delegate = delegate_.get())
        delegate->gridViewCellDidTouchWithGuideView(guideView);
}

void GridViewCell::guideViewDidLongPressed(VKGuideView *guideView)
{
    if (auto *delegate = delegate_.get())
        delegate->gridViewCellDidLongPressWithGuideView(guideView);
}

void GridViewCell::guideViewDidDeleteGuide(VKGuideView *guideView)
{
    if (auto *delegate = delegate_.get())
        delegate->gridViewCellDidDeleteGuideView(guideView);
}
