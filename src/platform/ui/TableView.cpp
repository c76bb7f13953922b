#include "platform/ui/TableView.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace platform::ui {

double TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return TableView::kDefaultRowHeight;
}

TableView::TableView(QWidget *parent)
    : ScrollView(Qt::Vertical, parent)
{
}

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    dataSource_ = dataSource;
    loaded_ = false;
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    delegate_ = delegate;
    loaded_ = false;
}

void TableView::showEvent(QShowEvent *event)
{
    ScrollView::showEvent(event);
    ensureLoaded();
}

void TableView::ensureLoaded()
{
    if (!loaded_)
        reloadData();
}

void TableView::reloadData()
{
    while (!cells_.empty())
        dropCell(cells_.begin()->first);
    selected_.reset();
    measureRows();
    layoutRows();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    ensureLoaded();
    for (const IndexPath &indexPath : indexPaths)
        dropCell(indexPath.row);
    measureRows();
    layoutRows();
}

void TableView::measureRows()
{
    loaded_ = true;
    auto *source = dataSource_.get();
    const int rows = source ? std::max(0, source->numberOfRowsInSection(this, 0)) : 0;
    rowTops_.assign(1, 0);
    for (int row = 0; row < rows; ++row) {
        auto *d = delegate_.get();
        const double height = d ? d->heightForRowAtIndexPath(this, {0, row}) : kDefaultRowHeight;
        rowTops_.push_back(rowTops_.back() + std::max(0.0, height));
    }
    // Rows gone with a shorter list take their cells with them.
    while (!cells_.empty() && cells_.rbegin()->first >= rows)
        dropCell(cells_.rbegin()->first);
    setContentSize({0, rowTops_.back()});
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    return section == 0 ? int(rowTops_.size()) - 1 : 0;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return {};
    const double top = rowTops_[indexPath.row];
    return QRectF(0, top, contentView()->width(), rowTops_[indexPath.row + 1] - top).toRect();
}

int TableView::rowAt(double y) const
{
    // The first row whose bottom lies below y.
    const auto bottom = std::upper_bound(rowTops_.begin() + 1, rowTops_.end(), y);
    return bottom == rowTops_.end() || y < 0 ? -1 : int(bottom - rowTops_.begin()) - 1;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &contentPoint)
{
    ensureLoaded();
    const int row = rowAt(contentPoint.y());
    return row < 0 ? std::nullopt : std::optional<IndexPath>({0, row});
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    const auto it = cells_.find(indexPath.row);
    return indexPath.section == 0 && it != cells_.end() ? it->second.data() : nullptr;
}

QList<TableViewCell *> TableView::visibleCells() const
{
    QList<TableViewCell *> cells;
    for (const auto &[row, cell] : cells_)
        if (cell)
            cells.append(cell);
    return cells;
}

void TableView::contentOffsetChanged()
{
    if (loaded_)
        layoutRows();
}

void TableView::layoutRows()
{
    const double top = contentOffset().y();
    const double bottom = top + height();
    // Rows [first, end) are in sight: from the first ending below the top to
    // the last starting above the bottom.
    const int first = rowAt(top);
    const int end =
        first < 0 ? first
                  : int(std::lower_bound(rowTops_.begin() + first, rowTops_.end() - 1, bottom) - rowTops_.begin());
    std::vector<int> gone;
    for (const auto &[row, cell] : cells_)
        if (row < first || row >= end)
            gone.push_back(row);
    for (int row : gone)
        dropCell(row);
    for (int row = std::max(first, 0); row < end; ++row) {
        TableViewCell *cell = cellForRowAtIndexPath({0, row});
        if (cell || (cell = makeCell(row)))
            cell->setGeometry(rectForRowAtIndexPath({0, row}));
    }
}

TableViewCell *TableView::makeCell(int row)
{
    auto *source = dataSource_.get();
    TableViewCell *cell = source ? source->cellForRowAtIndexPath(this, {0, row}) : nullptr;
    if (!cell) {
        qCWarning(lcUi) << "table" << objectName() << "got no cell for row" << row;
        return nullptr;
    }
    styleCell(cell, row);
    View::addSubview(contentView(), cell);
    cells_[row] = cell;
    return cell;
}

void TableView::styleCell(TableViewCell *cell, int row) const
{
    cell->setSeparatorColor(separatorStyle_ == SeparatorStyle::SingleLine ? separatorColor_ : Qt::transparent);
    cell->setSelected(selected_ && selected_->row == row, false);
}

void TableView::dropCell(int row)
{
    const auto it = cells_.find(row);
    if (it == cells_.end())
        return;
    // Deleted later: the cell may be the receiver of the tap being handled.
    View::removeFromSuperview(it->second);
    cells_.erase(it);
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    if (selected_)
        deselectRowAtIndexPath(*selected_, animated);
    selected_ = indexPath;
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    if (selected_ == indexPath)
        selected_.reset();
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::tapped(const QPointF &contentPoint)
{
    const std::optional<IndexPath> indexPath = indexPathForRowAtPoint(contentPoint);
    if (!indexPath)
        return;
    selectRowAtIndexPath(*indexPath, false);
    if (auto *d = delegate_.get())
        d->didSelectRowAtIndexPath(this, *indexPath);
}

bool TableView::takesPress(const QPointF &contentPoint) const
{
    return rowAt(contentPoint.y()) >= 0;
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    separatorStyle_ = style;
    for (const auto &[row, cell] : cells_)
        if (cell)
            styleCell(cell, row);
}

void TableView::setSeparatorColor(const QColor &color)
{
    separatorColor_ = color;
    setSeparatorStyle(separatorStyle_);
}

} // namespace platform::ui
