/*
 * Lays out a sectioned list of rows on a vertical ScrollView and creates cells only for the rows
 * in sight. measure() asks the data source and delegate for counts and heights and builds section
 * and row spans in body coordinates, which start below the table header (bodyTop_). The content
 * height is that header, plus the body, plus the table footer. Every offset change runs
 * layoutRows(), which drops the cells that left sight into per-identifier pools for
 * dequeueReusableCellWithIdentifier and asks for cells for the rows that came in. Loading waits
 * until the table is shown or queried, and setting a data source or delegate marks it unloaded
 * again.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

// Pooled cells of one identifier kept from one layout to the next. Within a
// layout the pool takes every cell that leaves sight, since the rows coming
// into sight usually take them straight back.
constexpr int kPoolSize = 4;

} // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    // Without a delegate override every row takes the default height; measure() uses the same
    // value when there is no delegate at all.
    return TableView::kDefaultRowHeight;
}

double TableViewDelegate::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // A header height of 0 leaves no header space; in grouped style measure() puts kGroupGap there
    // instead.
    return 0;
}

double TableViewDelegate::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return 0;
}

QWidget *TableViewDelegate::viewForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return nullptr;
}

QWidget *TableViewDelegate::viewForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return nullptr;
}

std::optional<IndexPath> TableViewDelegate::willSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    // Returning the row unchanged lets a tap select it; returning nullopt cancels the selection.
    return indexPath;
}

TableView::TableView(QWidget *parent)
    : TableView(Style::Plain, parent)
{
}

TableView::TableView(Style style, QWidget *parent)
    : ScrollView(Qt::Vertical, parent)
    , style_(style)
{
}

void TableView::setTableStyle(Style style)
{
    style_ = style;
    // The style changes the grouped gap and the cells' group positions, so a loaded table is
    // measured again.
    if (loaded_)
        measure();
}

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    dataSource_ = dataSource;
    // Nothing is reloaded now; the next show or query loads with the new source.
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
    // Showing the table is what triggers its first load.
    ensureLoaded();
}

void TableView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // A new width stretches the table header, the table footer and the section views across the
    // content.
    placeTableHeader();
    placeTableFooter();
    placeSectionViews();
}

void TableView::ensureLoaded()
{
    if (!loaded_)
        reloadData();
}

void TableView::reloadData()
{
    // dropCell erases each entry as it goes; reusable cells land in the pools, so the data source
    // can dequeue them during the reload.
    while (!cells_.empty())
        dropCell(cells_.begin()->first);
    // Old index paths mean nothing after a reload, so the selection goes with them.
    selected_.reset();
    measure();
    // The section views come after measure() because they are placed from the new section spans.
    replaceSectionViews();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    // When the table is unloaded, ensureLoaded already measures every row and the drops find
    // nothing.
    ensureLoaded();
    for (const IndexPath &indexPath : indexPaths)
        dropCell(indexPath);
    // The dropped rows get their heights again, and the next layout asks the data source for their
    // cells afresh.
    measure();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    if (!loaded_) {
        // The first load asks for every row anyway.
        reloadData();
        return;
    }
    // insertSpans walks the inserted paths in order beside the old rows, and a duplicate would be
    // counted twice in the per-section totals.
    QList<IndexPath> inserted = indexPaths;
    std::sort(inserted.begin(), inserted.end());
    inserted.erase(std::unique(inserted.begin(), inserted.end()), inserted.end());
    const std::optional<std::vector<int>> added = rowsAddedBy(inserted);
    // When the data source disagrees with the inserted paths, the whole table is reloaded instead.
    if (!added) {
        qCWarning(lcUi) << "table" << objectName() << "got inserted rows that its data source does not hold";
        reloadData();
        return;
    }
    // The highlight refers to an old index path that the insertion is about to shift.
    unhighlight();
    insertSpans(inserted, *added);
    // A kept cell may no longer be its section's last.
    restyleCells();
    // Setting the size lays the rows, the footer and the section views out again.
    updateContentSize();
}

// Gives the number of rows added to each section, or nullopt unless the data source has the same
// section count, each path lies in an existing section, and each section's new count equals old
// plus added. For example, a section of 3 rows with {0,1} and {0,4} inserted must now hold 5 rows;
// both rows are below 5 and pass, while {0,5} would fail.
std::optional<std::vector<int>> TableView::rowsAddedBy(const QList<IndexPath> &inserted)
{
    auto *source = dataSource_.get();
    if (!source || source->numberOfSectionsInTableView(this) != int(sections_.size()))
        return std::nullopt;
    std::vector<int> added(sections_.size(), 0);
    for (const IndexPath &indexPath : inserted) {
        if (indexPath.section < 0 || indexPath.section >= int(sections_.size()) || indexPath.row < 0)
            return std::nullopt;
        ++added[std::size_t(indexPath.section)];
    }
    for (std::size_t section = 0; section < sections_.size(); ++section)
        if (source->numberOfRowsInSection(this, int(section)) != sections_[section].rows + added[section])
            return std::nullopt;
    // Sorted and distinct, each section's rows fit when its last one does.
    for (const IndexPath &indexPath : inserted) {
        const auto section = std::size_t(indexPath.section);
        if (indexPath.row >= sections_[section].rows + added[section])
            return std::nullopt;
    }
    return added;
}

// Merges the inserted rows into the layout without asking again for the kept rows' heights. Kept
// rows keep their height and move down, inserted rows ask the delegate, and cells and the
// selection follow their rows to the new index paths.
void TableView::insertSpans(const QList<IndexPath> &inserted, const std::vector<int> &added)
{
    auto *d = delegate_.get();
    std::vector<RowSpan> rows;
    rows.reserve(rows_.size() + std::size_t(inserted.size()));
    std::map<IndexPath, QPointer<TableViewCell>> cells;
    std::optional<IndexPath> selected;
    auto next = inserted.cbegin();
    // How far everything below the rows placed so far has moved down.
    double shift = 0;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        SectionSpan &span = sections_[s];
        int old = span.firstRow;
        // A section starts at its first old row, or at its footer when it had no rows, moved down
        // by every insertion above it.
        double y = (span.rows > 0 ? rows_[std::size_t(old)].top : span.footerTop) + shift;
        span.top += shift;
        // firstRow now indexes into the new row list.
        span.firstRow = int(rows.size());
        span.rows += added[s];
        for (int row = 0; row < span.rows; ++row) {
            const IndexPath indexPath{int(s), row};
            double height = 0;
            if (next != inserted.cend() && *next == indexPath) {
                // Inserted heights are clamped at 0, as in measure().
                height = d ? std::max(0.0, d->heightForRowAtIndexPath(this, indexPath)) : kDefaultRowHeight;
                ++next;
            } else {
                // Because the inserted paths are sorted, every row of the section that is not
                // inserted is the next old row, in order.
                const RowSpan &was = rows_[std::size_t(old++)];
                height = was.bottom - was.top;
                if (const auto cell = cells_.find(was.indexPath); cell != cells_.end())
                    cells[indexPath] = cell->second;
                if (selected_ == was.indexPath)
                    selected = indexPath;
            }
            rows.push_back({y, y + height, indexPath});
            y += height;
        }
        // For example, with two 44-high rows starting at 0 and a 30-high row inserted at row 0, y
        // ends at 118 against the old footerTop of 88, so every later section moves down by 30.
        shift = y - span.footerTop;
        span.footerTop = y;
    }
    rows_ = std::move(rows);
    cells_ = std::move(cells);
    selected_ = selected;
    // The body grows by the total shift from all sections.
    bodyHeight_ += shift;
}

void TableView::measure()
{
    // Set first, so that ensureLoaded calls made from inside the data source or delegate do not
    // start another load.
    loaded_ = true;
    auto *source = dataSource_.get();
    auto *d = delegate_.get();
    // With no data source the table is empty, and a negative count counts as 0. The loop reads the
    // source only when the count is above 0, so it is never reached without one.
    const int sectionCount = source ? std::max(0, source->numberOfSectionsInTableView(this)) : 0;
    sections_.clear();
    rows_.clear();
    double y = 0;
    for (int section = 0; section < sectionCount; ++section) {
        SectionSpan span{};
        span.top = y;
        span.headerHeight = d ? std::max(0.0, d->heightForHeaderInSection(this, section)) : 0;
        y += span.headerHeight;
        // A grouped section without a header gets kGroupGap above its rows instead.
        if (style_ == Style::Grouped && span.headerHeight == 0)
            y += kGroupGap;
        span.firstRow = int(rows_.size());
        span.rows = std::max(0, source->numberOfRowsInSection(this, section));
        for (int row = 0; row < span.rows; ++row) {
            // Negative heights are clamped to 0, so rows never overlap and stay sorted for
            // firstRowBelow.
            const double height = d ? d->heightForRowAtIndexPath(this, {section, row}) : kDefaultRowHeight;
            rows_.push_back({y, y + std::max(0.0, height), {section, row}});
            y = rows_.back().bottom;
        }
        span.footerTop = y;
        span.footerHeight = d ? std::max(0.0, d->heightForFooterInSection(this, section)) : 0;
        y += span.footerHeight;
        sections_.push_back(span);
    }
    // Each section is laid out as top, header (or gap), rows, footerTop, then footer; bodyHeight_
    // ends where the last footer does.
    bodyHeight_ = y;
    // Rows gone with a shorter list take their cells with them.
    std::vector<IndexPath> gone;
    // The paths are collected first because dropCell erases from cells_.
    for (const auto &[indexPath, cell] : cells_)
        if (!rowSpan(indexPath))
            gone.push_back(indexPath);
    for (const IndexPath &indexPath : gone)
        dropCell(indexPath);
    // A kept cell may have become its section's last.
    restyleCells();
    placeTableHeader();
    // This follows placeTableHeader, which sets the bodyTop_ that the content height uses.
    updateContentSize();
}

void TableView::updateContentSize()
{
    placeTableFooter();
    // The footer keeps its own height; only its width and position are set.
    const double footerHeight = tableFooter_.view ? tableFooter_.view->height() : 0;
    // Setting the size lays the rows and the section views out again.
    setContentSize({0, bodyTop_ + bodyHeight_ + footerHeight});
}

// Asks the delegate for each section's header and footer views. Views that were held before but
// are not returned again are removed, and all views returned are put into the content.
void TableView::replaceSectionViews()
{
    auto *d = delegate_.get();
    std::vector<SectionViews> fresh;
    QSet<QWidget *> kept;
    for (int section = 0; section < int(sections_.size()); ++section) {
        fresh.push_back({d ? d->viewForHeaderInSection(this, section) : nullptr,
                         d ? d->viewForFooterInSection(this, section) : nullptr});
        kept << fresh.back().header << fresh.back().footer;
    }
    // A view answered again stays; the others were the table's to let go.
    for (const SectionViews &views : sectionViews_)
        for (QWidget *view : {views.header.data(), views.footer.data()})
            if (view && !kept.contains(view))
                View::removeFromSuperview(view);
    sectionViews_ = std::move(fresh);
    for (const SectionViews &views : sectionViews_)
        for (QWidget *view : {views.header.data(), views.footer.data()})
            if (view)
                View::addSubview(contentView(), view);
    placeSectionViews();
}

void TableView::placeSectionViews()
{
    // Section views span the full content width, and rows inset only in grouped style.
    const int width = contentView()->width();
    const double offsetY = contentOffset().y();
    const auto place = [&](QWidget *view, double top, double height) {
        if (view)
            view->setGeometry(QRectF(0, bodyTop_ + top, width, height).toRect());
    };
    const std::size_t count = std::min(sections_.size(), sectionViews_.size());
    for (std::size_t section = 0; section < count; ++section) {
        const SectionSpan &span = sections_[section];
        QWidget *header = sectionViews_[section].header;
        const double top = headerTop(span, offsetY);
        place(header, top, span.headerHeight);
        // A pinned header lies over its section's rows.
        if (header && top > span.top)
            header->raise();
        place(sectionViews_[section].footer, span.footerTop, span.footerHeight);
    }
}

// Grouped headers never pin. A plain header sits at the top of the visible area, clamped between
// its natural top and the point where its bottom meets the section's end. For example, with top
// 100, header 22, section end 300, bodyTop_ and inset 0: offset 150 gives 150, and offset 290
// gives 278, so the next section pushes it away.
double TableView::headerTop(const SectionSpan &span, double offsetY) const
{
    if (style_ == Style::Grouped)
        return span.top;
    const double sectionEnd = span.footerTop + span.footerHeight;
    // The content offset is converted into body coordinates.
    const double pinnedAt = offsetY + pinnedHeaderInset_ - bodyTop_;
    return std::max(span.top, std::min(pinnedAt, sectionEnd - span.headerHeight));
}

void TableView::setPinnedHeaderInset(double inset)
{
    pinnedHeaderInset_ = inset;
    placeSectionViews();
}

// A replaced view is hidden and handed back to the parent it had before it was set. The new view's
// parent is recorded before the view moves into the content.
void TableView::hold(HeldView &held, QWidget *view)
{
    if (held.view) {
        held.view->hide();
        held.view->setParent(held.owner);
    }
    held.view = view;
    held.owner = view ? view->parentWidget() : nullptr;
    if (view)
        View::addSubview(contentView(), view);
}

void TableView::setTableHeaderView(QWidget *view)
{
    // Setting the same view again does nothing.
    if (view == tableHeader_.view)
        return;
    hold(tableHeader_, view);
    placeTableHeader();
    // Before the first load, the content size waits for measure().
    if (loaded_)
        updateContentSize();
}

void TableView::setTableFooterView(QWidget *view)
{
    if (view == tableFooter_.view)
        return;
    hold(tableFooter_, view);
    if (loaded_)
        updateContentSize();
}

void TableView::placeTableHeader()
{
    QWidget *header = tableHeader_.view;
    // The body starts below the header at the header's own height; the header is only stretched to
    // the content width.
    bodyTop_ = header ? header->height() : 0;
    if (header)
        header->setGeometry(0, 0, contentView()->width(), header->height());
}

void TableView::placeTableFooter()
{
    if (QWidget *footer = tableFooter_.view)
        footer->setGeometry(QRectF(0, bodyTop_ + bodyHeight_, contentView()->width(), footer->height()).toRect());
}

int TableView::numberOfSections()
{
    // Queries load the table first if needed.
    ensureLoaded();
    return int(sections_.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    // A section out of range reports 0 rows.
    return section >= 0 && section < int(sections_.size()) ? sections_[section].rows : 0;
}

// Gives nullptr for any path outside the current layout; sections' firstRow values index straight
// into rows_.
const TableView::RowSpan *TableView::rowSpan(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= int(sections_.size()))
        return nullptr;
    const SectionSpan &section = sections_[indexPath.section];
    if (indexPath.row < 0 || indexPath.row >= section.rows)
        return nullptr;
    return &rows_[section.firstRow + indexPath.row];
}

QRect TableView::rowRect(const RowSpan &span) const
{
    // Grouped rows are inset by kGroupInset on both sides.
    const double inset = style_ == Style::Grouped ? kGroupInset : 0;
    return QRectF(inset, bodyTop_ + span.top, contentView()->width() - 2 * inset, span.bottom - span.top).toRect();
}

QRect TableView::rectForRowAtIndexPath(const IndexPath &indexPath)
{
    ensureLoaded();
    const RowSpan *span = rowSpan(indexPath);
    return span ? rowRect(*span) : QRect();
}

// A binary search, valid because row bottoms never decrease. For example, with rows 0–44 and
// 44–88, y = 44 gives row 1, since row 0's bottom is not below 44.
std::size_t TableView::firstRowBelow(double y) const
{
    const auto row =
        std::partition_point(rows_.begin(), rows_.end(), [y](const RowSpan &span) { return span.bottom <= y; });
    return std::size_t(row - rows_.begin());
}

std::optional<IndexPath> TableView::rowAt(const QPointF &contentPoint) const
{
    const double y = contentPoint.y() - bodyTop_;
    const std::size_t row = firstRowBelow(y);
    // A point in a header, footer, gap or below the last row hits no row.
    if (row == rows_.size() || rows_[row].top > y)
        return std::nullopt;
    return rows_[row].indexPath;
}

std::optional<IndexPath> TableView::pressedRow(const QPointF &contentPoint) const
{
    // A header pinned over the rows keeps presses off the row under it.
    for (const SectionViews &views : sectionViews_)
        if (views.header && views.header->geometry().contains(contentPoint.toPoint()))
            return std::nullopt;
    return rowAt(contentPoint);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &contentPoint)
{
    ensureLoaded();
    return rowAt(contentPoint);
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    const auto it = cells_.find(indexPath);
    // Only rows in sight have cells; any other path gives nullptr.
    return it != cells_.end() ? it->second.data() : nullptr;
}

QList<TableViewCell *> TableView::visibleCells() const
{
    QList<TableViewCell *> cells;
    for (const auto &[indexPath, cell] : cells_)
        if (cell)
            cells.append(cell);
    return cells;
}

void TableView::contentOffsetChanged()
{
    // An unloaded table has no rows to lay out, but a scroll is still reported.
    if (loaded_) {
        layoutRows();
        placeSectionViews();
    }
    // A resize or a reload that leaves the offset where it was is no scroll.
    if (contentOffset() == reportedOffset_)
        return;
    reportedOffset_ = contentOffset();
    if (auto *d = delegate_.get())
        d->scrollViewDidScroll(this);
}

void TableView::layoutRows()
{
    // Rows [first, end) are in sight: from the first ending below the top to
    // the last starting above the bottom.
    const double top = contentOffset().y() - bodyTop_;
    const double bottom = top + height();
    const std::size_t first = firstRowBelow(top);
    std::size_t end = first;
    while (end < rows_.size() && rows_[end].top < bottom)
        ++end;
    // The cells out of sight go first, so that the rows coming in can take them.
    std::vector<IndexPath> gone;
    for (const auto &[indexPath, cell] : cells_)
        if (first == end || indexPath < rows_[first].indexPath || indexPath > rows_[end - 1].indexPath)
            gone.push_back(indexPath);
    for (const IndexPath &indexPath : gone)
        dropCell(indexPath);
    for (std::size_t row = first; row < end; ++row) {
        const RowSpan &span = rows_[row];
        TableViewCell *cell = cellForRowAtIndexPath(span.indexPath);
        // A row keeps its cell, or gets one from the data source; if the source gives none, the
        // row stays empty.
        if (cell || (cell = makeCell(span.indexPath)))
            cell->setGeometry(rowRect(span));
    }
    placeOverflowLayers();
    // Trimming waits until the end of the layout, so within one pass the pools hold every cell
    // that left sight.
    trimPool();
}

void TableView::placeOverflowLayers()
{
    for (const auto &[indexPath, cell] : cells_) {
        QWidget *layer = cell ? cell->overflowLayerIfAny() : nullptr;
        if (!layer)
            continue;
        View::addSubview(contentView(), layer);
        // The overflow layer covers the cell and extends bottomOverflow below it.
        layer->setGeometry(cell->geometry().adjusted(0, 0, 0, cell->bottomOverflow()));
    }
}

TableViewCell *TableView::makeCell(const IndexPath &indexPath)
{
    auto *source = dataSource_.get();
    TableViewCell *cell = source ? source->cellForRowAtIndexPath(this, indexPath) : nullptr;
    if (!cell) {
        qCWarning(lcUi) << "table" << objectName() << "got no cell for row" << indexPath.section << indexPath.row;
        return nullptr;
    }
    // A pooled cell handed back without being dequeued must not be handed out twice.
    if (const auto pooled = pool_.find(cell->reuseIdentifier()); pooled != pool_.end())
        pooled->removeAll(cell);
    styleCell(cell, indexPath);
    // A row that comes into sight while selected shows its selection.
    cell->setSelected(selected_ == indexPath, false);
    View::addSubview(contentView(), cell);
    cells_[indexPath] = cell;
    return cell;
}

void TableView::styleCell(TableViewCell *cell, const IndexPath &indexPath) const
{
    using Position = TableViewCell::GroupPosition;
    // Needs an indexPath within sections_; every caller passes a row of the current layout.
    const int rows = sections_[indexPath.section].rows;
    const bool first = indexPath.row == 0;
    const bool last = indexPath.row == rows - 1;
    Position position = Position::None;
    if (style_ == Style::Grouped)
        position = first && last ? Position::Only : first ? Position::First : last ? Position::Last : Position::Middle;
    cell->setGroupPosition(position);
    // Separators are transparent unless the style is SingleLine.
    cell->setSeparatorColor(separatorStyle_ == SeparatorStyle::SingleLine ? separatorColor_ : Qt::transparent);
}

void TableView::restyleCells()
{
    for (const auto &[indexPath, cell] : cells_)
        if (cell)
            styleCell(cell, indexPath);
}

void TableView::dropCell(const IndexPath &indexPath)
{
    const auto it = cells_.find(indexPath);
    if (it == cells_.end())
        return;
    // A pooled cell must not come back highlighted for another row.
    if (highlighted_ == indexPath)
        unhighlight();
    const QPointer<TableViewCell> cell = it->second;
    cells_.erase(it);
    // A cell already destroyed leaves only its entry to remove.
    if (!cell)
        return;
    if (QWidget *layer = cell->overflowLayerIfAny())
        layer->hide();
    // Cells with no reuse identifier are never pooled.
    if (cell->reuseIdentifier().isEmpty()) {
        // Deleted later: the cell may be the receiver of the tap being handled.
        View::removeFromSuperview(cell);
        return;
    }
    cell->hide();
    // A pooled cell stays in the content, hidden, until it is dequeued or trimmed.
    pool_[cell->reuseIdentifier()].append(cell);
}

void TableView::trimPool()
{
    for (QList<QPointer<TableViewCell>> &cells : pool_) {
        cells.removeAll(nullptr);
        // The oldest pooled cells go first, and dequeueing takes the newest.
        while (cells.size() > kPoolSize)
            View::removeFromSuperview(cells.takeFirst());
    }
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    const auto it = pool_.find(identifier);
    // Entries for destroyed cells are skipped and discarded.
    while (it != pool_.end() && !it->isEmpty())
        if (const QPointer<TableViewCell> cell = it->takeLast())
            return cell;
    return nullptr;
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    // There is one selection at a time, so the old row is deselected first.
    if (selected_)
        deselectRowAtIndexPath(*selected_, animated);
    selected_ = indexPath;
    // For a row out of sight only selected_ changes; makeCell applies it when the row comes in.
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    // The selection is cleared only when it is this row.
    if (selected_ == indexPath)
        selected_.reset();
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::tapped(const QPointF &contentPoint)
{
    ensureLoaded();
    const std::optional<IndexPath> tappedRow = pressedRow(contentPoint);
    if (!tappedRow)
        return;
    auto *d = delegate_.get();
    // The delegate may redirect the tap to another row or cancel it, and a redirected row must
    // exist in the layout.
    const std::optional<IndexPath> chosen = d ? d->willSelectRowAtIndexPath(this, *tappedRow) : tappedRow;
    if (!chosen || !rowSpan(*chosen))
        return;
    selectRowAtIndexPath(*chosen, false);
    // The weak delegate is read again because it may be gone after willSelectRowAtIndexPath.
    if ((d = delegate_.get()))
        d->didSelectRowAtIndexPath(this, *chosen);
}

void TableView::pressBegan(const QPointF &contentPoint)
{
    unhighlight();
    // The path is kept even when the row has no cell, and unhighlight clears it at the press's
    // end.
    highlighted_ = pressedRow(contentPoint);
    if (TableViewCell *cell = highlighted_ ? cellForRowAtIndexPath(*highlighted_) : nullptr)
        cell->setHighlighted(true, false);
}

void TableView::pressEnded()
{
    unhighlight();
}

void TableView::unhighlight()
{
    const std::optional<IndexPath> row = std::exchange(highlighted_, std::nullopt);
    if (TableViewCell *cell = row ? cellForRowAtIndexPath(*row) : nullptr)
        cell->setHighlighted(false, false);
}

void TableView::scrollGestureBegan(Gesture gesture)
{
    // Drags and wheel turns both report scrollViewWillBeginDragging.
    Q_UNUSED(gesture);
    if (auto *d = delegate_.get())
        d->scrollViewWillBeginDragging(this);
}

bool TableView::takesPress(const QPointF &contentPoint) const
{
    // Presses on rows are taken even when the table cannot scroll, so a short table still
    // highlights and taps its rows.
    return pressedRow(contentPoint).has_value();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    separatorStyle_ = style;
    restyleCells();
}

void TableView::setSeparatorColor(const QColor &color)
{
    separatorColor_ = color;
    // Reapplying the style pushes the new colour to every cell.
    setSeparatorStyle(separatorStyle_);
}

} // namespace platform::ui
