#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ScrollView.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <compare>
#include <map>
#include <optional>
#include <vector>

namespace platform::ui {

class TableView;
class TableViewCell;

// A row of a table: its section and its place in that section.
struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath &) const = default;
};

// Where a table's sections and rows come from; held weakly, each operation
// answers the plain table (one empty section) by default.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *tableView)
    {
        Q_UNUSED(tableView);
        return 1;
    }
    virtual int numberOfRowsInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return 0;
    }
    // The cell of a row coming into sight: one from
    // dequeueReusableCellWithIdentifier() filled in again, or a new one the
    // table takes over.
    virtual TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return nullptr;
    }
};

// What a table asks and tells beyond its rows; held weakly, each operation
// defaults to the plain behaviour.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual double heightForHeaderInSection(TableView *tableView, int section);
    virtual double heightForFooterInSection(TableView *tableView, int section);
    // Section views are asked for on each load only; the table owns them
    // until the next one.
    virtual QWidget *viewForHeaderInSection(TableView *tableView, int section);
    virtual QWidget *viewForFooterInSection(TableView *tableView, int section);
    // The row a tap selects instead of this one; none selects nothing.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    // A drag or a wheel turn is about to scroll the table.
    virtual void scrollViewWillBeginDragging(TableView *tableView) { Q_UNUSED(tableView); }
    // The content offset moved, by the user or by code.
    virtual void scrollViewDidScroll(TableView *tableView) { Q_UNUSED(tableView); }
};

// A vertical list of sections, each a header, rows of their own heights and
// a footer, between an optional table header view and an optional table
// footer view. Every height is asked on each load, but cells live only for
// the rows in sight: a cell that leaves sight goes to a small pool of its
// reuse identifier (or is let go), from which the data source takes it back
// for another row, so a long list costs what a screenful does. The rows load
// when the table is first shown or on reloadData(). In the plain style a
// section's header stays at the table's top (or at the pinned-header inset,
// which may lie above it so that headers scroll out of sight) while its rows
// scroll under it, until the end of its section pushes it up and away. In
// the grouped style each section's rows form one white group with rounded
// outer corners and a hairline border, inset 10 points from both sides at
// any table width; a section whose header has no height has a 10-point gap
// above its group, and headers and footers scroll with the rows. A pressed
// row's cell is highlighted until the press is released, cancelled or turns
// into a drag. Each cell is clipped to its row; what it lays in its overflow
// layer shows past the row's bottom, over the rows after it, and takes no
// presses. A tap on a row selects it, as the delegate allows, and tells
// the delegate. Tables nest: a table inside a cell takes the taps on its own
// rows and leaves the rest to the cell's table.
class TableView : public ScrollView {
    Q_OBJECT
public:
    static constexpr double kDefaultRowHeight = 44;
    enum class SeparatorStyle { None, SingleLine };
    enum class Style { Plain, Grouped };
    static constexpr double kGroupInset = 10;
    static constexpr double kGroupGap = 10;

    explicit TableView(QWidget *parent = nullptr);
    explicit TableView(Style style, QWidget *parent = nullptr);

    Style tableStyle() const { return style_; }
    // Lays the rows out again in the new style, keeping their cells.
    void setTableStyle(Style style);

    void setDataSource(TableViewDataSource *dataSource);
    void setDelegate(TableViewDelegate *delegate);

    // Asks for every section, height and section view again and replaces
    // every cell in sight; clears the selection.
    void reloadData();
    // Asks for every height again and replaces the cells of these rows only;
    // the others stay the same objects, moved to their new frames.
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    // The data source gained these rows (index paths as they are now): asks
    // the heights of these rows only and moves the rows after them down; the
    // cells in sight stay the same objects. Rows that do not add up to what
    // the data source now holds load the whole table again.
    void insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths);

    // A pooled cell of this identifier, shown again once the data source
    // hands it back; nullptr when the pool has none.
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);

    // Above section 0, shifting every row by its height; setting it keeps the
    // cells. The table holds the view in its content while it is set; when it
    // is replaced or removed (nullptr) it goes back, hidden, to the parent it
    // had, and its holder keeps it.
    void setTableHeaderView(QWidget *view);
    QWidget *tableHeaderView() const { return tableHeader_.view; }
    // Below the last section, held like the table header view; the content
    // grows by its height. Swapping it keeps the cells.
    void setTableFooterView(QWidget *view);
    QWidget *tableFooterView() const { return tableFooter_.view; }

    // Where plain section headers stick, in points below the table's top
    // (negative: above it, so a header that high scrolls out of sight).
    // The scroll range stays as it is.
    double pinnedHeaderInset() const { return pinnedHeaderInset_; }
    void setPinnedHeaderInset(double inset);

    int numberOfSections();
    int numberOfRowsInSection(int section);
    QRect rectForRowAtIndexPath(const IndexPath &indexPath);
    // The row at a point of the content; none between or past the rows.
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &contentPoint);
    // The cell of a row in sight; nullptr otherwise.
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    QList<TableViewCell *> visibleCells() const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath &indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const QColor &color);

protected:
    void contentOffsetChanged() override;
    void scrollGestureBegan(Gesture gesture) override;
    void tapped(const QPointF &contentPoint) override;
    void pressBegan(const QPointF &contentPoint) override;
    void pressEnded() override;
    bool takesPress(const QPointF &contentPoint) const override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Vertical extents below the table header view.
    struct RowSpan {
        double top;
        double bottom;
        IndexPath indexPath;
    };
    struct SectionSpan {
        double top;
        double headerHeight;
        double footerTop;
        double footerHeight;
        int firstRow;
        int rows;
    };
    struct SectionViews {
        QPointer<QWidget> header;
        QPointer<QWidget> footer;
    };
    // A table header or footer view and the parent it goes back to.
    struct HeldView {
        QPointer<QWidget> view;
        QPointer<QWidget> owner;
    };

    void ensureLoaded();
    void measure();
    // The rows each section gains with inserted (sorted, distinct); none when
    // they do not make up what the data source now holds.
    std::optional<std::vector<int>> rowsAddedBy(const QList<IndexPath> &inserted);
    // The row extents with inserted added: only their heights are asked, the
    // rows after them move down and keep their cells and selection.
    void insertSpans(const QList<IndexPath> &inserted, const std::vector<int> &added);
    void replaceSectionViews();
    void placeSectionViews();
    // Where a section's header stands with the content scrolled to offsetY.
    double headerTop(const SectionSpan &span, double offsetY) const;
    // Puts view in held's place, handing the one it replaces back to its owner.
    void hold(HeldView &held, QWidget *view);
    void placeTableHeader();
    void placeTableFooter();
    void updateContentSize();
    const RowSpan *rowSpan(const IndexPath &indexPath) const;
    QRect rowRect(const RowSpan &span) const;
    // The first row whose bottom lies below y, as an index into rows_.
    std::size_t firstRowBelow(double y) const;
    std::optional<IndexPath> rowAt(const QPointF &contentPoint) const;
    // The row a press there is for: none over a section header.
    std::optional<IndexPath> pressedRow(const QPointF &contentPoint) const;
    void layoutRows();
    // Lays the overflow layers of the cells in sight over their rows, above
    // every cell.
    void placeOverflowLayers();
    TableViewCell *makeCell(const IndexPath &indexPath);
    void dropCell(const IndexPath &indexPath);
    void trimPool();
    // Separator and place in the group of a cell in sight.
    void styleCell(TableViewCell *cell, const IndexPath &indexPath) const;
    void restyleCells();
    void unhighlight();

    foundation::WeakDelegate<TableViewDataSource> dataSource_;
    foundation::WeakDelegate<TableViewDelegate> delegate_;
    bool loaded_ = false;
    std::vector<SectionSpan> sections_;
    std::vector<RowSpan> rows_;
    std::vector<SectionViews> sectionViews_;
    double bodyHeight_ = 0;
    HeldView tableHeader_;
    HeldView tableFooter_;
    double bodyTop_ = 0;
    double pinnedHeaderInset_ = 0;
    std::map<IndexPath, QPointer<TableViewCell>> cells_;
    QHash<QString, QList<QPointer<TableViewCell>>> pool_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    // The offset the delegate last heard of.
    QPointF reportedOffset_;
    Style style_ = Style::Plain;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    QColor separatorColor_{224, 224, 224};
};

} // namespace platform::ui
