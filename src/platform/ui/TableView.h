#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ScrollView.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <compare>
#include <map>
#include <optional>
#include <vector>

namespace platform::ui {

class TableView;
class TableViewCell;

// A row of a table; every table has the one section 0 so far.
struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath &) const = default;
};

// Where a table's rows come from; held weakly, each operation answers nothing
// by default.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRowsInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return 0;
    }
    // A new cell, asked for only when its row comes into sight; the table
    // takes it over.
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
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
};

// A vertical list of rows of their own heights. Every row's height is asked
// on each load, but cells are made only for the rows in sight and let go when
// they leave it, so a long list costs what a screenful does. The rows load when
// the table is first shown or on reloadData(). A tap on a row selects it and
// tells the delegate. Tables nest: a table inside a cell takes the taps on its
// own rows and leaves the rest to the cell's table.
class TableView : public ScrollView {
    Q_OBJECT
public:
    static constexpr double kDefaultRowHeight = 44;
    enum class SeparatorStyle { None, SingleLine };

    explicit TableView(QWidget *parent = nullptr);

    void setDataSource(TableViewDataSource *dataSource);
    void setDelegate(TableViewDelegate *delegate);

    // Asks for every height again and replaces every cell in sight; clears
    // the selection.
    void reloadData();
    // Asks for every height again and replaces the cells of these rows only;
    // the others stay the same objects, moved to their new frames.
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths);

    int numberOfRowsInSection(int section);
    QRect rectForRowAtIndexPath(const IndexPath &indexPath);
    // The row at a point of the content; none past the last row.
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
    void tapped(const QPointF &contentPoint) override;
    bool takesPress(const QPointF &contentPoint) const override;
    void showEvent(QShowEvent *event) override;

private:
    void ensureLoaded();
    void measureRows();
    int rowAt(double y) const;
    void layoutRows();
    TableViewCell *makeCell(int row);
    void dropCell(int row);
    void styleCell(TableViewCell *cell, int row) const;

    foundation::WeakDelegate<TableViewDataSource> dataSource_;
    foundation::WeakDelegate<TableViewDelegate> delegate_;
    bool loaded_ = false;
    // rowTops_[r] is row r's top; the last entry is the bottom of the last row.
    std::vector<double> rowTops_{0};
    std::map<int, QPointer<TableViewCell>> cells_;
    std::optional<IndexPath> selected_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    QColor separatorColor_{224, 224, 224};
};

} // namespace platform::ui
