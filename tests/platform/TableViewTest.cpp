#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "support/DeferredDeletes.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {

// A table of rows whose heights are given; it counts the cells it makes and
// records the selections.
class Rows : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    explicit Rows(std::vector<double> heights)
        : heights(std::move(heights))
    {
    }
    int numberOfRowsInSection(TableView *, int) override { return int(heights.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        ++made;
        auto *cell = new TableViewCell;
        cell->textLabel()->setText(QString::number(indexPath.row));
        if (onCell)
            onCell(table, cell, indexPath);
        return cell;
    }
    double heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override { return heights[indexPath.row]; }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        selected.push_back({table, indexPath.row});
    }

    std::vector<double> heights;
    int made = 0;
    std::vector<std::pair<TableView *, int>> selected;
    std::function<void(TableView *, TableViewCell *, const IndexPath &)> onCell;
};

QList<int> rowsInSight(TableView &table)
{
    QList<int> rows;
    for (TableViewCell *cell : table.visibleCells())
        rows.append(cell->textLabel()->text().toInt());
    return rows;
}

void show(TableView &table, Rows &rows, QSize size)
{
    table.resize(size);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
}

} // namespace

TEST(TableViewTest, MakesCellsOnlyForTheRowsInSightAtTheirHeights)
{
    Rows rows(std::vector<double>(100, 40));
    rows.heights[1] = 70;
    TableView table;
    show(table, rows, {200, 100});

    EXPECT_EQ(rowsInSight(table), (QList<int>{0, 1}));
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->geometry(), QRect(0, 40, 200, 70));
    EXPECT_EQ(table.contentSize().height(), 99 * 40 + 70);

    table.setContentOffset({0, 120});
    EXPECT_EQ(rowsInSight(table), (QList<int>{2, 3, 4}));
    EXPECT_EQ(rows.made, 5);
    testsupport::runDeferredDeletes();
    EXPECT_EQ(table.contentView()->findChildren<TableViewCell *>().size(), 3);

    table.setContentOffset({0, 1e6});
    EXPECT_EQ(rowsInSight(table), (QList<int>{97, 98, 99}));
}

TEST(TableViewTest, ReloadingOneRowKeepsTheOtherCells)
{
    Rows rows({30, 30, 30});
    TableView table;
    show(table, rows, {200, 100});
    QPointer<TableViewCell> first = table.cellForRowAtIndexPath({0, 0});
    QPointer<TableViewCell> second = table.cellForRowAtIndexPath({0, 1});
    QPointer<TableViewCell> third = table.cellForRowAtIndexPath({0, 2});

    rows.heights[1] = 50;
    table.reloadRowsAtIndexPaths({{0, 1}});
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 0}), first.data());
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 2}), third.data());
    EXPECT_NE(table.cellForRowAtIndexPath({0, 1}), second.data());
    EXPECT_EQ(third->geometry(), QRect(0, 80, 200, 30));
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(second.isNull());

    table.reloadData();
    EXPECT_EQ(rows.made, 3 + 1 + 3);
    EXPECT_NE(table.cellForRowAtIndexPath({0, 0}), first.data());
}

TEST(TableViewTest, AClickSelectsItsRowAndTellsTheDelegate)
{
    Rows rows({30, 30});
    TableView table;
    show(table, rows, {200, 100});

    QTest::mouseClick(table.cellForRowAtIndexPath({0, 1})->textLabel(), Qt::LeftButton, {}, {5, 5});
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0].second, 1);
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table.cellForRowAtIndexPath({0, 1})->isSelected());

    // Below the last row nothing is chosen.
    QTest::mouseClick(&table, Qt::LeftButton, {}, {5, 90});
    EXPECT_EQ(rows.selected.size(), 1u);

    table.deselectRowAtIndexPath({0, 1}, true);
    EXPECT_FALSE(table.indexPathForSelectedRow());
    EXPECT_FALSE(table.cellForRowAtIndexPath({0, 1})->isSelected());
}

TEST(TableViewTest, ATableInACellTakesTheClicksOnItsRowsOnly)
{
    Rows outerRows({100});
    Rows innerRows({20, 20});
    outerRows.onCell = [&](TableView *, TableViewCell *cell, const IndexPath &) {
        auto *inner = new TableView(cell);
        inner->setObjectName("inner");
        inner->setGeometry(100, 10, 80, 60);
        inner->setScrollEnabled(false);
        inner->setDataSource(&innerRows);
        inner->setDelegate(&innerRows);
    };
    TableView outer;
    show(outer, outerRows, {200, 200});
    auto *inner = outer.findChild<TableView *>("inner");
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->visibleCells().size(), 2);

    QTest::mouseClick(inner->cellForRowAtIndexPath({0, 1}), Qt::LeftButton, {}, {5, 5});
    QTest::mouseClick(inner, Qt::LeftButton, {}, {5, 50}); // below the inner rows
    QTest::mouseClick(outer.cellForRowAtIndexPath({0, 0}), Qt::LeftButton, {}, {5, 5});

    ASSERT_EQ(innerRows.selected.size(), 1u);
    EXPECT_EQ(innerRows.selected[0], std::make_pair(inner, 1));
    EXPECT_EQ(outerRows.selected.size(), 2u);
}

TEST(TableViewTest, ADragScrollsALongTableWithoutSelecting)
{
    Rows rows(std::vector<double>(10, 40));
    TableView table;
    show(table, rows, {200, 100});

    QTest::mousePress(&table, Qt::LeftButton, {}, {50, 90});
    QTest::mouseMove(&table, {50, 60});
    QTest::mouseMove(&table, {50, 30});
    QTest::mouseRelease(&table, Qt::LeftButton, {}, {50, 30});
    EXPECT_EQ(table.contentOffset().y(), 60);
    EXPECT_TRUE(rows.selected.empty());
}
