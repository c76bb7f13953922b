/*
 * Tests a table view that lays out sections of rows with headers, footers and table header and
 * footer views, keeps cells only for rows in sight and reuses them, and handles clicks, drags,
 * wheel turns, pinned headers and a grouped style. Rows serves as both data source and delegate.
 * It answers heights from nested vectors, labels each cell with its row number, counts cells made,
 * heights asked and section views, and records selections, drag starts and scroll offsets. Each
 * test wires a Rows in through show(), changes offsets, data or style, and checks geometry,
 * visible rows, counters and painted pixels. Where Case tables share one table, the cases run in
 * order, each starting from the state the last one left.
 */
#include "platform/ui/TableView.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "support/DeferredDeletes.h"
#include "support/HangDeadline.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Position = TableViewCell::GroupPosition;

namespace {

// A table of sections of rows whose heights are given, with header and footer
// heights (none by default); it counts the cells and views it makes and
// records the selections and drags.
class Rows : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    // One section with the given row heights; there are no headers or footers, since their height
    // vectors start empty.
    explicit Rows(std::vector<double> heights)
        : sections{std::move(heights)}
    {
    }
    // Builds a Rows with any number of sections; an empty inner vector gives a section with no
    // rows.
    static Rows inSections(std::vector<std::vector<double>> sections)
    {
        Rows rows({});
        rows.sections = std::move(sections);
        return rows;
    }
    int numberOfSectionsInTableView(TableView *) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView *, int section) override { return int(sections[section].size()); }
    // A pooled cell is asked for only when dequeues is set, and each reuse is logged in dequeued;
    // otherwise, or when nothing comes back, a new cell is made and counted. The label is set to
    // the row number on every call, reused cell or not, which is how rowsInSight reads rows back.
    // onCell then lets a test shape the cell further.
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        TableViewCell *cell = dequeues ? table->dequeueReusableCellWithIdentifier(reuseIdentifier) : nullptr;
        if (cell)
            dequeued.push_back(cell);
        else {
            ++made;
            cell = new TableViewCell(reuseIdentifier);
        }
        cell->textLabel()->setText(QString::number(indexPath.row));
        if (onCell)
            onCell(table, cell, indexPath);
        return cell;
    }
    double heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override
    {
        // Counted so a test can check that an insert asks heights only for the new rows.
        ++heightsAsked;
        return sections[indexPath.section][indexPath.row];
    }
    double heightForHeaderInSection(TableView *, int section) override { return at(headerHeights, section); }
    double heightForFooterInSection(TableView *, int section) override { return at(footerHeights, section); }
    QWidget *viewForHeaderInSection(TableView *, int section) override { return sectionView("header", section); }
    QWidget *viewForFooterInSection(TableView *, int section) override { return sectionView("footer", section); }
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        // Without a test hook the base delegate answers; the tests expect that answer to be the
        // tapped row itself.
        return willSelect ? willSelect(indexPath) : TableViewDelegate::willSelectRowAtIndexPath(table, indexPath);
    }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        // The table is kept beside the row so clicks on a nested table can be told from clicks on
        // its outer table.
        selected.push_back({table, indexPath.row});
    }
    void scrollViewWillBeginDragging(TableView *) override { ++dragsBegun; }
    // Every reported offset is recorded, so tests can compare the whole list and catch extra or
    // missing calls.
    void scrollViewDidScroll(TableView *table) override { scrolledTo.push_back(table->contentOffset().y()); }

    std::vector<std::vector<double>> sections;
    std::vector<double> headerHeights;
    std::vector<double> footerHeights;
    QString reuseIdentifier;
    // On by default, yet with the default empty reuseIdentifier the first test still counts a
    // fresh cell for each row entering sight.
    bool dequeues = true;
    int made = 0;
    int heightsAsked = 0;
    int sectionViewsMade = 0;
    std::vector<TableViewCell *> dequeued;
    std::vector<std::pair<TableView *, int>> selected;
    int dragsBegun = 0;
    std::vector<double> scrolledTo;
    std::function<void(TableView *, TableViewCell *, const IndexPath &)> onCell;
    std::function<std::optional<IndexPath>(const IndexPath &)> willSelect;

private:
    // Heights past the vector's end count as 0, so an empty or short header or footer list means
    // none for those sections.
    static double at(const std::vector<double> &heights, int section)
    {
        return section < int(heights.size()) ? heights[section] : 0;
    }
    // A view is made for every section asked about, even one whose height is 0. Its name, such as
    // "footer 3", is how tests find it.
    QWidget *sectionView(const char *kind, int section)
    {
        ++sectionViewsMade;
        auto *view = new QWidget;
        view->setObjectName(QString("%1 %2").arg(kind).arg(section));
        return view;
    }
};

// Reads each visible cell's label back as its row number, in visibleCells() order; row numbers
// repeat across sections, so this suits one-section tables.
QList<int> rowsInSight(TableView &table)
{
    QList<int> rows;
    for (TableViewCell *cell : table.visibleCells())
        rows.append(cell->textLabel()->text().toInt());
    return rows;
}

QList<Position> positionsInSight(TableView &table)
{
    QList<Position> positions;
    for (TableViewCell *cell : table.visibleCells())
        positions.append(cell->groupPosition());
    return positions;
}

// A wheel turn of 30 points down over the table's middle.
void turnWheel(TableView &table)
{
    // The event is sent synchronously, so any offset change and delegate call have happened by the
    // time this returns.
    QWheelEvent event({50, 50}, table.mapToGlobal(QPointF(50, 50)), QPoint(0, -30), QPoint(0, -90), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&table, &event);
}

void show(TableView &table, Rows &rows, QSize size)
{
    // Tests read cells straight after this returns, with no event loop run, so the rows must be
    // laid out once the table has its source and is shown.
    table.resize(size);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
}

} // namespace

TEST(TableViewTest, MakesCellsOnlyForTheRowsInSightAtTheirHeights)
{
    // Rows 0 and 1 cover 0..110, so a 100-point view at offset 0 holds just those two; the content
    // is 99 × 40 + 70 = 4030 high.
    Rows rows(std::vector<double>(100, 40));
    rows.sections[0][1] = 70;
    TableView table;
    show(table, rows, {200, 100});

    EXPECT_EQ(rowsInSight(table), (QList<int>{0, 1}));
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->geometry(), QRect(0, 40, 200, 70));
    EXPECT_EQ(table.contentSize().height(), 99 * 40 + 70);

    // The view now spans 120..220: row 2 lies at 110..150, row 3 at 150..190 and row 4 at
    // 190..230, giving three new cells and five made in all.
    table.setContentOffset({0, 120});
    EXPECT_EQ(rowsInSight(table), (QList<int>{2, 3, 4}));
    EXPECT_EQ(rows.made, 5);
    // Cells that left sight are deleted only later, so deferred deletes must run before the
    // content view's children are counted.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(table.contentView()->findChildren<TableViewCell *>().size(), 3);

    // An offset past the end is clamped to 4030 − 100 = 3930, where rows 97 (3910..3950), 98 and
    // 99 are in sight.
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

    // Row 1 grows to 50, so row 2 moves from 60 to 30 + 50 = 80 and keeps its cell; only row 1's
    // cell is replaced.
    rows.sections[0][1] = 50;
    table.reloadRowsAtIndexPaths({{0, 1}});
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 0}), first.data());
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 2}), third.data());
    EXPECT_NE(table.cellForRowAtIndexPath({0, 1}), second.data());
    EXPECT_EQ(third->geometry(), QRect(0, 80, 200, 30));
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(second.isNull());

    // A full reload makes new cells for all three rows: three at the start, one for the reloaded
    // row and three now.
    table.reloadData();
    EXPECT_EQ(rows.made, 3 + 1 + 3);
    EXPECT_NE(table.cellForRowAtIndexPath({0, 0}), first.data());
}

TEST(TableViewTest, InsertedRowsAskOnlyTheirHeightsAndMoveTheRowsAfterThem)
{
    Rows rows = Rows::inSections({{30, 30, 30}, {40}});
    rows.headerHeights = {10, 10};
    TableView table;
    show(table, rows, {200, 100});
    table.selectRowAtIndexPath({0, 1}, false);
    QPointer<TableViewCell> first = table.cellForRowAtIndexPath({0, 0});
    QPointer<TableViewCell> second = table.cellForRowAtIndexPath({0, 1});

    // One row before the second, one at the end of the section.
    rows.sections[0] = {30, 50, 30, 30, 20};
    // Reset so that only the heights asked by the insert are counted.
    rows.heightsAsked = 0;
    // The paths name places in the new data and may come in any order; only the two new rows'
    // heights are asked.
    table.insertRowsAtIndexPaths({{0, 4}, {0, 1}});
    EXPECT_EQ(rows.heightsAsked, 2);
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 0}), first.data());
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 2}), second.data()) << "moved down, not made again";
    // After the insert, section 0 has its header at 0..10 and rows at 10, 40 (new, 50 high), 90,
    // 120 and 150 (new, 20 high), ending at 170. Section 1's header takes 170..180 and its row
    // 180..220, which is the content height.
    EXPECT_EQ(second->geometry(), QRect(0, 90, 200, 30));
    // The selection follows its row from 1 to 2.
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 0}), QRect(0, 180, 200, 40));
    EXPECT_EQ(table.contentSize().height(), 220);

    // Rows the data source does not hold load the whole table again.
    table.insertRowsAtIndexPaths({{1, 1}});
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    EXPECT_EQ(table.contentSize().height(), 220);
    EXPECT_FALSE(table.indexPathForSelectedRow());
}

TEST(TableViewTest, AClickSelectsItsRowAndTellsTheDelegate)
{
    Rows rows({30, 30});
    TableView table;
    show(table, rows, {200, 100});

    // The click lands on the label inside the cell, and the row is still chosen.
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
        // Each outer cell gets an inner table at (100, 10, 80, 60) inside the cell, with its own
        // Rows as source and delegate.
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
    // The inner rows end at 40, so this click falls below them and goes to the outer row. With the
    // next click that makes two outer selections, while the inner table keeps one.
    QTest::mouseClick(inner, Qt::LeftButton, {}, {5, 50}); // below the inner rows
    QTest::mouseClick(outer.cellForRowAtIndexPath({0, 0}), Qt::LeftButton, {}, {5, 5});

    ASSERT_EQ(innerRows.selected.size(), 1u);
    EXPECT_EQ(innerRows.selected[0], std::make_pair(inner, 1));
    EXPECT_EQ(outerRows.selected.size(), 2u);
}

TEST(TableViewTest, AnOverflowingCellPaintsOverTheNextRowWhichKeepsItsClicks)
{
    // Row 0 lays a red bar 10 points past its row; row 1 is opaque white with
    // a control in the strip the bar covers.
    Rows rows({40, 40, 40, 40});
    int controlTaps = 0;
    rows.onCell = [&](TableView *, TableViewCell *cell, const IndexPath &indexPath) {
        // Row 0 keeps its 40-point frame but gets 10 points of overflow. Its bar at y 30..50 in
        // the overflow layer reaches y 40..50 in the table, over the top of row 1.
        if (indexPath.row == 0) {
            cell->setBottomOverflow(10);
            auto *bar = new QWidget(cell->overflowLayer());
            bar->setGeometry(0, 30, 200, 20);
            platform::ui::View::setBackgroundColor(bar, Qt::red);
            bar->show();
        } else if (indexPath.row == 1) {
            platform::ui::View::setBackgroundColor(cell, Qt::white);
            // The control lies at x 100..150, y 0..20 in row 1, which is y 40..60 in the table,
            // under the red strip.
            auto *control = new platform::ui::Control(cell);
            control->setGeometry(100, 0, 50, 20);
            QObject::connect(control, &platform::ui::Control::tapped, [&] { ++controlTaps; });
        }
    };
    TableView table;
    show(table, rows, {200, 100});
    // Pixel checks need an exposed window. Clicks sent to the window handle are routed to the
    // widget under the point, as real clicks are.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table, testsupport::kHangDeadlineMs));

    const QImage picture = table.grab().toImage();
    EXPECT_EQ(picture.pixelColor(50, 45).name(), "#ff0000") << "past its row, over the next";
    EXPECT_EQ(picture.pixelColor(50, 55).name(), "#ffffff");
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 0})->geometry(), QRect(0, 0, 200, 40)) << "the cell keeps its row";
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->geometry(), QRect(0, 40, 200, 40));

    // Clicks from the window system on the strip reach the next row's control and row.
    QTest::mouseClick(table.windowHandle(), Qt::LeftButton, {}, {120, 45});
    EXPECT_EQ(controlTaps, 1);
    QTest::mouseClick(table.windowHandle(), Qt::LeftButton, {}, {50, 45});
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0].second, 1);

    // Out of sight the overflow goes with its cell.
    QWidget *layer = table.cellForRowAtIndexPath({0, 0})->overflowLayer();
    // The view now spans 60..160 and row 0 (0..40) is out of sight, so its overflow layer must be
    // hidden with it.
    table.setContentOffset({0, 60});
    EXPECT_FALSE(layer->isVisible());
}

TEST(TableViewTest, ADragScrollsALongTableWithoutSelecting)
{
    Rows rows(std::vector<double>(10, 40));
    TableView table;
    show(table, rows, {200, 100});

    // A press at 90 and release at 30 drags 60 points upward, moving the offset by 60; a press
    // that became a drag selects nothing.
    QTest::mousePress(&table, Qt::LeftButton, {}, {50, 90});
    QTest::mouseMove(&table, {50, 60});
    QTest::mouseMove(&table, {50, 30});
    QTest::mouseRelease(&table, Qt::LeftButton, {}, {50, 30});
    EXPECT_EQ(table.contentOffset().y(), 60);
    EXPECT_TRUE(rows.selected.empty());
}

TEST(TableViewTest, SectionsStackTheirHeadersRowsAndFootersPlainOrInGroups)
{
    const auto plain = TableView::Style::Plain;
    const auto grouped = TableView::Style::Grouped;
    const Position none = Position::None;
    struct Case {
        const char *shape;
        TableView::Style style;
        std::vector<std::vector<double>> sections;
        std::vector<double> headers;
        std::vector<double> footers;
        int tableHeader;
        IndexPath row;
        QRect rect;
        double gapY; // a point off every row
        QRect lastFooter;
        double contentHeight;
        QList<Position> positions; // of every row, in order
    };
    // In the first case, sections 0..3 each put a 2-point header (0 for section 0) above one
    // 58-point row, so section 3's row starts at 3 × 60 = 180. The rowless section 4 has its
    // header at 238..240 and its 165-point footer at 240..405, and y 59 lies in section 1's
    // header.
    const Case cases[] = {
        {"one-row sections and a rowless last one with a tall footer",
         plain,
         {{58}, {58}, {58}, {58}, {}},
         {0, 2, 2, 2, 2},
         {0, 0, 0, 0, 165},
         0,
         {3, 0},
         {0, 180, 165, 58},
         59,
         {0, 240, 165, 165},
         4 * 58 + 4 * 2 + 165,
         {none, none, none, none}},
        {"headers and footers between sections",
         plain,
         {{30, 40}, {20}},
         {10, 5},
         {15, 25},
         0,
         {1, 0},
         {0, 100, 165, 20},
         85,
         {0, 120, 165, 25},
         145,
         {none, none, none}},
        {"below a table header view",
         plain,
         {{30, 30}},
         {12},
         {},
         50,
         {0, 1},
         {0, 92, 165, 30},
         55,
         {0, 122, 165, 0},
         122,
         {none, none}},
        {"one inset group of three rows below a gap",
         grouped,
         {{40, 40, 40}},
         {},
         {},
         0,
         {0, 2},
         {10, 90, 145, 40},
         5,
         {0, 130, 165, 0},
         130,
         {Position::First, Position::Middle, Position::Last}},
        {"groups gapped, one of a single row",
         grouped,
         {{40}, {30, 30}},
         {},
         {},
         0,
         {1, 0},
         {10, 60, 145, 30},
         55,
         {0, 120, 165, 0},
         120,
         {Position::Only, Position::First, Position::Last}},
        {"headers in the gaps' place, footers between groups",
         grouped,
         {{40}, {40}},
         {20, 30},
         {5, 0},
         0,
         {1, 0},
         {10, 95, 145, 40},
         62,
         {0, 135, 165, 0},
         135,
         {Position::Only, Position::Only}},
        {"a header on the second group only",
         grouped,
         {{40, 40}, {40}},
         {0, 25},
         {},
         0,
         {1, 0},
         {10, 115, 145, 40},
         100,
         {0, 155, 165, 0},
         155,
         {Position::First, Position::Last, Position::Only}},
        {"a group gapped below a table header view",
         grouped,
         {{30, 30}},
         {},
         {},
         50,
         {0, 1},
         {10, 90, 145, 30},
         55,
         {0, 120, 165, 0},
         120,
         {Position::First, Position::Last}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shape);
        Rows rows = Rows::inSections(c.sections);
        rows.headerHeights = c.headers;
        rows.footerHeights = c.footers;
        // Grouped cases inset rows 10 points on each side (165 → 145 wide) and put a 10-point gap
        // above a group with no header. In "groups gapped", rows lie at 10..50, then 60..90 and
        // 90..120. A header takes the gap's place: in "headers in the gaps' place", header 0 is
        // 0..20, its row 20..60, footer 60..65, header 1 65..95 and its row 95..135.
        TableView table(c.style);
        if (c.tableHeader) {
            auto *header = new QWidget;
            header->resize(10, c.tableHeader);
            table.setTableHeaderView(header);
        }
        // The 1000-point height keeps every row in sight, so each case's row has a cell and every
        // row's position is listed.
        show(table, rows, {165, 1000});

        EXPECT_EQ(table.numberOfSections(), int(c.sections.size()));
        EXPECT_EQ(table.rectForRowAtIndexPath(c.row), c.rect);
        ASSERT_TRUE(table.cellForRowAtIndexPath(c.row));
        EXPECT_EQ(table.cellForRowAtIndexPath(c.row)->geometry(), c.rect);
        // Hit testing is checked both ways: the rect's centre finds the row, while gapY, inside a
        // header, footer, gap or table header view, finds none.
        EXPECT_EQ(table.indexPathForRowAtPoint(QRectF(c.rect).center()), c.row);
        EXPECT_FALSE(table.indexPathForRowAtPoint({5, c.gapY}));
        // Every section gets a footer view, even at height 0, so the last section's is always
        // there to check.
        const auto *footer = table.contentView()->findChild<QWidget *>(QString("footer %1").arg(c.sections.size() - 1));
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->geometry(), c.lastFooter);
        EXPECT_EQ(table.contentSize().height(), c.contentHeight);
        EXPECT_EQ(positionsInSight(table), c.positions);
    }
}

TEST(TableViewTest, SectionViewsAreAskedForOnReloadOnly)
{
    // Twenty sections of one 40-point row, each with a 5-point footer and a 0-high header; both
    // views are still asked for, giving 40.
    Rows rows = Rows::inSections(std::vector<std::vector<double>>(20, {40}));
    rows.footerHeights.assign(20, 5);
    TableView table;
    show(table, rows, {200, 100});
    EXPECT_EQ(rows.sectionViewsMade, 40);
    QPointer<QWidget> footer = table.contentView()->findChild<QWidget *>("footer 19");
    ASSERT_TRUE(footer);
    // Each section takes 40 + 5 = 45 points, so section 19's footer starts at 19 × 45 + 40 = 895.
    EXPECT_EQ(footer->geometry(), QRect(0, 19 * 45 + 40, 200, 5));

    // Scrolling past every section asks for no new views: they are made once per load and kept.
    table.setContentOffset({0, 400});
    table.setContentOffset({0, 1e6});
    EXPECT_EQ(rows.sectionViewsMade, 40);

    // A reload asks for all 40 views again and deletes the old ones later, so the old footer is
    // gone only after deferred deletes, while a new "footer 19" is in place.
    table.reloadData();
    EXPECT_EQ(rows.sectionViewsMade, 80);
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(footer.isNull());
    EXPECT_TRUE(table.contentView()->findChild<QWidget *>("footer 19"));
}

TEST(TableViewTest, TheTableHeaderViewShiftsTheRowsAndGoesBackToItsHolder)
{
    Rows rows({30, 30, 30});
    TableView table;
    show(table, rows, {200, 300});
    QPointer<TableViewCell> first = table.cellForRowAtIndexPath({0, 0});
    QWidget holder;
    QPointer<QWidget> header = new QWidget(&holder);
    header->resize(10, 50);

    // The table header is stretched to the table's width and keeps its 50-point height. The rows
    // shift down by 50 without new cells, giving 50 + 3 × 30 = 140 of content.
    table.setTableHeaderView(header);
    EXPECT_EQ(table.tableHeaderView(), header.data());
    EXPECT_EQ(header->geometry(), QRect(0, 0, 200, 50));
    EXPECT_TRUE(header->isVisibleTo(&table));
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 0}), first.data());
    EXPECT_EQ(first->geometry(), QRect(0, 50, 200, 30));
    EXPECT_EQ(table.contentSize().height(), 140);
    // y 45 lies in the table header view, not in a row.
    EXPECT_FALSE(table.indexPathForRowAtPoint({5, 45}));

    // Removing the header gives it back to its former parent, hidden, instead of deleting it;
    // deferred deletes run to show that it survives.
    table.setTableHeaderView(nullptr);
    testsupport::runDeferredDeletes();
    ASSERT_FALSE(header.isNull());
    EXPECT_EQ(header->parentWidget(), &holder);
    EXPECT_TRUE(header->isHidden());
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 30));
    EXPECT_EQ(table.contentSize().height(), 90);

    // Set again, the header puts row 2 at 50 + 2 × 30 = 110, and still no cell has been made anew.
    table.setTableHeaderView(header);
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 2})->geometry(), QRect(0, 110, 200, 30));
    EXPECT_EQ(rows.made, 3);
}

TEST(TableViewTest, ScrollingALongTableKeepsItsCellsBounded)
{
    struct Case {
        const char *source;
        QString identifier;
        bool dequeues;
        bool madeOnlyAScreenful;
        int mostCells; // live and pooled
    };
    // The 400-point view holds exactly ten 40-point rows at every offset that is a multiple of 40.
    // With dequeuing, the first screenful's ten cells serve all 5000 rows. Making cells anew
    // leaves up to 14 live or pooled cells when they carry an identifier, and at most 10 when they
    // do not.
    const Case cases[] = {
        {"reuses", "GridViewCell", true, true, 10},
        {"makes new cells with an identifier", "GridViewCell", false, false, 14},
        {"makes cells without an identifier", "", false, false, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        Rows rows(std::vector<double>(5000, 40));
        rows.reuseIdentifier = c.identifier;
        rows.dequeues = c.dequeues;
        TableView table;
        show(table, rows, {200, 400});
        QPointer<TableViewCell> top = table.cellForRowAtIndexPath({0, 0});

        // Scrolling by one row takes row 0 out and brings row 10 in, so a reusing source gets row
        // 0's old cell back for row 10.
        table.setContentOffset({0, 40});
        if (c.dequeues) {
            // Row 0 left sight and its cell came back as row 10.
            ASSERT_EQ(rows.dequeued.size(), 1u);
            EXPECT_EQ(rows.dequeued[0], top.data());
            EXPECT_EQ(table.cellForRowAtIndexPath({0, 10}), top.data());
        }
        qsizetype most = 0;
        for (int y = 80; y < 5000 * 40; y += 40) {
            table.setContentOffset({0, double(y)});
            most = std::max(most, table.visibleCells().size());
        }
        table.setContentOffset({0, 0});
        // Back at the top and reloaded, the content view's cells left after deferred deletes must
        // stay within mostCells.
        table.reloadData();
        EXPECT_EQ(most, 10);
        EXPECT_EQ(rows.made == 10, c.madeOnlyAScreenful);
        testsupport::runDeferredDeletes();
        EXPECT_LE(table.contentView()->findChildren<TableViewCell *>().size(), c.mostCells);
    }
}

TEST(TableViewTest, WillSelectDecidesWhichRowATapSelects)
{
    struct Case {
        const char *answer;
        std::function<std::optional<IndexPath>(const IndexPath &)> willSelect;
        std::optional<IndexPath> selected;
    };
    // A null hook uses the default answer, the tapped row. An empty answer selects nothing and
    // skips didSelect. Another path selects that row instead, and didSelect hears it.
    const Case cases[] = {
        {"the same row", nullptr, IndexPath{0, 1}},
        {"no row", [](const IndexPath &) { return std::optional<IndexPath>(); }, std::nullopt},
        {"another row",
         [](const IndexPath &) {
             return std::optional<IndexPath>({0, 0});
         },
         IndexPath{0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        Rows rows({30, 30});
        rows.willSelect = c.willSelect;
        TableView table;
        show(table, rows, {200, 100});

        QTest::mouseClick(table.cellForRowAtIndexPath({0, 1}), Qt::LeftButton, {}, {5, 5});
        EXPECT_EQ(table.indexPathForSelectedRow(), c.selected);
        ASSERT_EQ(rows.selected.size(), c.selected ? 1u : 0u);
        if (c.selected) {
            EXPECT_EQ(rows.selected[0].second, c.selected->row);
            EXPECT_TRUE(table.cellForRowAtIndexPath(*c.selected)->isSelected());
        }
    }
}

TEST(TableViewTest, EachDragAndWheelTurnTellsTheDelegateOnceAsItBegins)
{
    // A manual clock fixed at 0 lets the test decide when wheel turns count as separate gestures.
    platform::foundation::Clock::useManual(0);
    Rows rows(std::vector<double>(20, 40));
    TableView table;
    show(table, rows, {200, 100});
    const auto wheel = [&table] { turnWheel(table); };

    QTest::mousePress(&table, Qt::LeftButton, {}, {50, 90});
    QTest::mouseMove(&table, {50, 70});
    QTest::mouseMove(&table, {50, 50});
    QTest::mouseMove(&table, {50, 30});
    QTest::mouseRelease(&table, Qt::LeftButton, {}, {50, 30});
    EXPECT_EQ(rows.dragsBegun, 1);

    // A click without movement does not begin a drag.
    QTest::mouseClick(&table, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(rows.dragsBegun, 1);

    // Two wheel turns at the same clock time form one gesture and tell the delegate once; after
    // the clock moves by 200, the next turn begins a new one.
    wheel();
    wheel();
    EXPECT_EQ(rows.dragsBegun, 2);
    platform::foundation::Clock::advance(200);
    wheel();
    EXPECT_EQ(rows.dragsBegun, 3);
}

TEST(TableViewTest, ABouncingTableRunsPastItsEdgeAndSpringsBack)
{
    // Without bouncing the offset stays at 0 whatever the pull. With bouncing, a 30-point pull
    // down (press at 10, move to 40) runs the offset to −15, and the release brings it straight
    // back to 0.
    for (const bool bounces : {false, true}) {
        SCOPED_TRACE(bounces);
        Rows rows(std::vector<double>(10, 40));
        TableView table;
        table.setBounces(bounces);
        show(table, rows, {200, 100});

        QTest::mousePress(&table, Qt::LeftButton, {}, {50, 10});
        QTest::mouseMove(&table, {50, 25});
        QTest::mouseMove(&table, {50, 40});
        EXPECT_EQ(table.contentOffset().y(), bounces ? -15 : 0);
        // At −15 the view spans −15..85, still within rows 0..2.
        EXPECT_EQ(rowsInSight(table), (QList<int>{0, 1, 2}));
        QTest::mouseRelease(&table, Qt::LeftButton, {}, {50, 40});
        EXPECT_EQ(table.contentOffset().y(), 0);
    }
}

TEST(TableViewTest, ASectionHeaderStaysAtTheTopUntilTheNextSectionPushesItUp)
{
    // Below a 20-point table header: section 0 of two rows (no header),
    // section 1 a 50-point header over 600 points of rows, section 2 a
    // 40-point header over 300; its header starts at 870 in the content.
    Rows rows = Rows::inSections({{100, 100}, std::vector<double>(10, 60), std::vector<double>(5, 60)});
    rows.headerHeights = {0, 50, 40};
    TableView table;
    auto *tableHeader = new QWidget;
    tableHeader->resize(10, 20);
    table.setTableHeaderView(tableHeader);
    show(table, rows, {200, 300});
    auto *first = table.contentView()->findChild<QWidget *>("header 1");
    auto *second = table.contentView()->findChild<QWidget *>("header 2");
    ASSERT_TRUE(first && second);

    struct Case {
        double offset;
        int firstTop; // in the table's own coordinates
        int secondTop;
        bool clickAtTopSelects; // a row, not the table header view or a section header
    };
    // The content holds the table header at 0..20, section 0's rows at 20..220, section 1's header
    // at 220..270 and rows at 270..870, and section 2's header at 870..910 and rows at 910..1210.
    // A 300-point view can therefore reach an offset of 910. A header's top in the table is its
    // section's start minus the offset, raised to 0 while pinned, but never below its section's
    // end minus its own height. At 840 that gives 870 − 50 − 840 = −20.
    const Case cases[] = {
        {0, 220, 870, false},  // both where their sections begin
        {200, 20, 670, true},  // scrolled, not yet at the top
        {221, 0, 649, false},  // pinned
        {700, 0, 170, false},  // still pinned deep in its section
        {840, -20, 30, false}, // pushed up by the end of its section
        {870, -50, 0, false},  // handed over
        {910, -90, 0, false},  // the last one pinned to the end
        {100, 120, 770, true}, // back up: both at their places again
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        table.setContentOffset({0, c.offset});
        // Geometry is in content coordinates, so the expected top in the table is shifted by the
        // offset.
        EXPECT_EQ(first->geometry(), QRect(0, c.firstTop + int(c.offset), 200, 50));
        EXPECT_EQ(second->geometry(), QRect(0, c.secondTop + int(c.offset), 200, 40));
        // A pinned header lies over the rows scrolling under it.
        for (QWidget *header : {first, second})
            if (header->y() == c.offset)
                EXPECT_EQ(table.contentView()->childAt(5, header->y() + 5), header);
        // A click on a header is not one on the row under it.
        QTest::mouseClick(&table, Qt::LeftButton, {}, {5, 5});
        // A click at table y 5 selects only when a row lies there. At offset 100, content y 105 is
        // row 0 of section 0 (20..120); at 200 it is row 1. At 0 the click hits the table header
        // view, and at the other offsets a pinned or pushed header.
        EXPECT_EQ(rows.selected.size(), c.clickAtTopSelects ? 1u : 0u);
        rows.selected.clear();
    }
}

TEST(TableViewTest, AnInsetLetsPinnedHeadersScrollAwayWithoutChangingTheRange)
{
    // Two sections, each a 33-point header over five 60-point rows.
    Rows rows = Rows::inSections({std::vector<double>(5, 60), std::vector<double>(5, 60)});
    // Section 0's header spans 0..33 of the content and its five rows 33..333. The inset sets
    // where a pinned header rests, with negative values above the view's top.
    rows.headerHeights = {33, 33};
    TableView table;
    show(table, rows, {200, 300});
    auto *first = table.contentView()->findChild<QWidget *>("header 0");
    ASSERT_TRUE(first);
    const QSizeF range = table.contentSize();

    struct Case {
        double inset;
        double offset;
        int topInTable;
    };
    // At inset −33 and offset 10, the pinned place is −33 but the section starts at −10, which is
    // lower, so the header stays at its section's start.
    const Case cases[] = {
        {0, 100, 0},     // sticks at the top
        {-20, 20, -20},  // half gone
        {-33, 100, -33}, // wholly above the top
        {-33, 10, -10},  // not yet pinned: where its section begins
        {12, 100, 12},   // below the top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inset);
        table.setPinnedHeaderInset(c.inset);
        table.setContentOffset({0, c.offset});
        EXPECT_EQ(first->y() - int(c.offset), c.topInTable);
        // The inset only moves headers; the scrollable range stays the same in every case.
        EXPECT_EQ(table.contentSize(), range);
    }
}

TEST(TableViewTest, TheFooterViewFollowsTheRowsAndSwapsBackToItsHolder)
{
    Rows rows({30, 30, 30});
    TableView table;
    show(table, rows, {200, 300});
    QWidget holder;
    QPointer<QWidget> more = new QWidget(&holder);
    more->resize(10, 37);
    QPointer<QWidget> empty = new QWidget(&holder);
    empty->resize(320, 9);

    // The footer view is stretched to the table's 200-point width, keeps its 37-point height and
    // sits right after the rows at 90, giving 127 of content.
    table.setTableFooterView(more);
    EXPECT_EQ(more->geometry(), QRect(0, 90, 200, 37));
    EXPECT_TRUE(more->isVisibleTo(&table));
    EXPECT_EQ(table.contentSize().height(), 127);

    // Swapping gives the previous footer back to its holder, hidden. The 320-point-wide one is
    // narrowed to 200, and the content becomes 90 + 9 = 99.
    table.setTableFooterView(empty);
    testsupport::runDeferredDeletes();
    ASSERT_FALSE(more.isNull());
    EXPECT_EQ(more->parentWidget(), &holder);
    EXPECT_TRUE(more->isHidden());
    EXPECT_EQ(empty->geometry(), QRect(0, 90, 200, 9));
    EXPECT_EQ(table.contentSize().height(), 99);
    EXPECT_EQ(rows.made, 3) << "swapping the footer keeps the cells";

    // It moves with a header above the rows and with the rows themselves.
    auto *header = new QWidget;
    header->resize(10, 50);
    // A 50-point table header pushes the footer to 50 + 90 = 140. Dropping a row and reloading
    // brings it to 50 + 60 = 110 and the content to 119.
    table.setTableHeaderView(header);
    EXPECT_EQ(empty->y(), 140);
    rows.sections[0].pop_back();
    table.reloadData();
    EXPECT_EQ(empty->y(), 110);
    EXPECT_EQ(table.contentSize().height(), 119);
}

TEST(TableViewTest, APressedRowIsHighlightedUntilTheReleaseADragOrACancel)
{
    struct Case {
        const char *ending;
        std::function<void(TableView &)> end;
        bool selects;
    };
    // A press at y 50 highlights row 1 (40..80). A release selects it; a 30-point drag, hiding the
    // table or reloading it while pressed each clear the highlight and select nothing.
    const Case cases[] = {
        {"release",
         [](TableView &t) {
             QTest::mouseRelease(&t, Qt::LeftButton, {}, {50, 50});
         },
         true},
        {"drag",
         [](TableView &t) {
             QTest::mouseMove(&t, {50, 35});
             QTest::mouseMove(&t, {50, 20});
             QTest::mouseRelease(&t, Qt::LeftButton, {}, {50, 20});
         },
         false},
        {"hidden while pressed", [](TableView &t) { t.hide(); }, false},
        {"reloaded while pressed", [](TableView &t) { t.reloadData(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ending);
        Rows rows(std::vector<double>(10, 40));
        TableView table;
        show(table, rows, {200, 100});
        QPointer<TableViewCell> pressed = table.cellForRowAtIndexPath({0, 1});

        QTest::mousePress(&table, Qt::LeftButton, {}, {50, 50});
        EXPECT_TRUE(pressed->isHighlighted());
        EXPECT_FALSE(table.cellForRowAtIndexPath({0, 0})->isHighlighted());

        c.end(table);
        // Deferred deletes have not run, so the pressed cell still exists even after a reload, and
        // it must be unhighlighted.
        ASSERT_FALSE(pressed.isNull());
        EXPECT_FALSE(pressed->isHighlighted());
        for (TableViewCell *cell : table.visibleCells())
            EXPECT_FALSE(cell->isHighlighted());
        EXPECT_EQ(rows.selected.size(), c.selects ? 1u : 0u);
    }
}

TEST(TableViewTest, TheDelegateHearsOfEveryMoveOfTheOffsetAndNothingElse)
{
    platform::foundation::Clock::useManual(0);
    Rows rows(std::vector<double>(20, 40));
    TableView table;
    show(table, rows, {200, 100});
    const auto wheel = [&table] { turnWheel(table); };
    struct Case {
        const char *move;
        std::function<void()> act;
        std::vector<double> heard;
    };
    // The cases share one table, each starting from the offset the last one left. The offset goes
    // 0 → 200, then 120 animated, heard only as 120, then 120 again, heard not at all. The drag
    // from 90 to 70 to 40 moves 120 to 140 and then 170. The wheel adds 30 to reach 200. Cutting
    // to five rows, 200 points of content in a 100-point view, clamps 200 to 100.
    const Case cases[] = {
        {"by code",
         [&] {
             table.setContentOffset({0, 200});
         },
         {200}},
        {"by code, animated",
         [&] {
             table.setContentOffset({0, 120}, true);
         },
         {120}},
        {"to where it is",
         [&] {
             table.setContentOffset({0, 120});
         },
         {}},
        {"reload and resize in place",
         [&] {
             table.reloadData();
             table.resize(190, 100);
         },
         {}},
        {"a drag",
         [&] {
             QTest::mousePress(&table, Qt::LeftButton, {}, {50, 90});
             QTest::mouseMove(&table, {50, 70});
             QTest::mouseMove(&table, {50, 40});
             QTest::mouseRelease(&table, Qt::LeftButton, {}, {50, 40});
         },
         {140, 170}},
        {"a wheel turn", wheel, {200}},
        {"a shorter list pulls the offset in",
         [&] {
             rows.sections[0].resize(5);
             table.reloadData();
         },
         {100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.move);
        rows.scrolledTo.clear();
        c.act();
        EXPECT_EQ(rows.scrolledTo, c.heard);
    }
}

TEST(TableViewTest, AThousandRowsOfMixedHeightsKeepTheirCellsBoundedFromTopToBottom)
{
    std::vector<double> heights;
    // Heights run from 30 to 199, since (i × 37) % 170 spans 0..169.
    for (int i = 0; i < 1000; ++i)
        heights.push_back(30 + (i * 37) % 170);
    Rows rows(heights);
    rows.reuseIdentifier = "Comment";
    TableView table;
    show(table, rows, {668, 949});
    // A screenful of the shortest rows, one cut at each edge, and a small pool.
    const int inSight = 949 / 30 + 2;
    const int bound = inSight + 4;

    qsizetype most = 0;
    for (double y = 0; y < table.contentSize().height(); y += 97) {
        table.setContentOffset({0, y});
        const QList<TableViewCell *> cells = table.visibleCells();
        most = std::max(most, cells.size());
        // The cells in sight are the rows that cover the view, at their frames.
        const double top = table.contentOffset().y();
        // The rows under the view's top line and its last line, 948 below it, are the first and
        // last rows that must have cells.
        const auto first = table.indexPathForRowAtPoint({1, top});
        const auto last = table.indexPathForRowAtPoint({1, top + 948});
        ASSERT_TRUE(first && last);
        ASSERT_EQ(cells.size(), last->row - first->row + 1) << y;
        for (int row = first->row; row <= last->row; ++row)
            ASSERT_EQ(table.cellForRowAtIndexPath({0, row})->geometry(), table.rectForRowAtIndexPath({0, row}));
    }
    // QRect's bottom() is y + height − 1, so a last row ending at the content's height gives that
    // height − 1.
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 999})->geometry().bottom(), table.contentSize().height() - 1);
    EXPECT_LE(most, inSight);
    EXPECT_LE(rows.made, bound);
    testsupport::runDeferredDeletes();
    EXPECT_LE(table.contentView()->findChildren<TableViewCell *>().size(), bound);
}

TEST(TableViewTest, GroupedHeadersAndFootersScrollWithTheRows)
{
    // Two sections of ten 60-point rows under 50-point headers, with
    // 20-point footers: section 1's header starts at 670 in the content.
    Rows rows = Rows::inSections({std::vector<double>(10, 60), std::vector<double>(10, 60)});
    rows.headerHeights = {50, 50};
    rows.footerHeights = {20, 20};
    TableView table(TableView::Style::Grouped);
    show(table, rows, {200, 300});
    auto *first = table.contentView()->findChild<QWidget *>("header 0");
    auto *second = table.contentView()->findChild<QWidget *>("header 1");
    auto *footer = table.contentView()->findChild<QWidget *>("footer 0");
    ASSERT_TRUE(first && second && footer);

    // Offsets where a plain table pins a header, pushes one up or hands over.
    for (double offset : {0.0, 60.0, 400.0, 640.0, 700.0, 1040.0}) {
        SCOPED_TRACE(offset);
        table.setContentOffset({0, offset});
        EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 50));
        EXPECT_EQ(footer->geometry(), QRect(0, 650, 200, 20));
        EXPECT_EQ(second->geometry(), QRect(0, 670, 200, 50));
        // A click at the top reaches the row there unless a header is there.
        const auto atTop = table.indexPathForRowAtPoint({100, offset + 5});
        QTest::mouseClick(&table, Qt::LeftButton, {}, {100, 5});
        EXPECT_EQ(rows.selected.size(), atTop ? 1u : 0u);
        rows.selected.clear();
    }
}

TEST(TableViewTest, AGroupedCellKeepsItsOwnBackgroundInsideTheGroupsRoundedShape)
{
    // One group of three 40-point rows at (10, 10, 180, 120) on a red table:
    // the outer rows blue of their own, the middle one white by default.
    Rows rows(std::vector<double>(3, 40));
    rows.onCell = [](TableView *, TableViewCell *cell, const IndexPath &indexPath) {
        if (indexPath.row != 1)
            platform::ui::View::setBackgroundColor(cell, Qt::blue);
    };
    TableView table(TableView::Style::Grouped);
    platform::ui::View::setBackgroundColor(&table, Qt::red);
    show(table, rows, {200, 200});
    const QImage image = table.grab().toImage();
    // The border colour is read from the group's top edge rather than named, and it must differ
    // from both fills.
    const QColor border = image.pixelColor(100, 10);
    EXPECT_NE(border, QColor(Qt::red));
    EXPECT_NE(border, QColor(Qt::blue));

    struct Case {
        const char *where;
        QPoint at;
        QColor colour;
    };
    // The group's corners are rounded, so (10, 10) and (10, 129) show the table. A separator lies
    // on row 0's last pixel line (49), while under row 2 the border is drawn instead.
    const Case cases[] = {
        {"margin", {5, 30}, Qt::red},
        {"top outer corner", {10, 10}, Qt::red},
        {"first row", {100, 30}, Qt::blue},
        {"separator under the first row", {100, 49}, table.separatorColor()},
        {"middle row", {100, 70}, Qt::white},
        {"middle row's side", {10, 70}, border},
        {"last row", {100, 110}, Qt::blue},
        {"border, not separator, under the last row", {100, 129}, border},
        {"bottom outer corner", {10, 129}, Qt::red},
        {"below the group", {100, 150}, Qt::red},
    };
    for (const Case &c : cases)
        EXPECT_EQ(image.pixelColor(c.at), c.colour) << c.where;
}

TEST(TableViewTest, ACellWithoutItsGroupBoxShowsTheTableAndAnIndicatorNarrowsTheText)
{
    // One group of two 40-point rows at (10, 10, 180, 80) on a red table: the
    // first draws no box, the second has a disclosure indicator.
    Rows rows(std::vector<double>(2, 40));
    rows.onCell = [](TableView *, TableViewCell *cell, const IndexPath &indexPath) {
        cell->textLabel();
        if (indexPath.row == 0)
            cell->setDrawsGroupBox(false);
        else
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    };
    TableView table(TableView::Style::Grouped);
    platform::ui::View::setBackgroundColor(&table, Qt::red);
    show(table, rows, {200, 200});
    const QImage image = table.grab().toImage();
    // Row 0 draws no box, so the table's red shows through both its middle and its side.
    EXPECT_EQ(image.pixelColor(100, 30), QColor(Qt::red)) << "no fill";
    EXPECT_EQ(image.pixelColor(10, 30), QColor(Qt::red)) << "no border";
    EXPECT_EQ(image.pixelColor(100, 70), QColor(Qt::white));
    // The chevron's point, 15 points in from the row's right end.
    EXPECT_LT(image.pixelColor(174, 70).lightness(), 200);
    EXPECT_EQ(image.pixelColor(160, 58), QColor(Qt::white)) << "beside the chevron";
    // The indicator narrows the label from 160 to 130 points; both labels start 10 points in from
    // the cell's left.
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->textLabel()->geometry(), QRect(10, 0, 130, 40));
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 0})->textLabel()->geometry(), QRect(10, 0, 160, 40));
}

TEST(TableViewTest, ScrollingALongGroupedTableGivesReusedCellsTheirNewPlaceInTheGroup)
{
    // Groups of three 40-point rows, 130 points apart with their gaps.
    Rows rows = Rows::inSections(std::vector<std::vector<double>>(200, {40, 40, 40}));
    rows.reuseIdentifier = "Row";
    TableView table(TableView::Style::Grouped);
    show(table, rows, {200, 400});
    const Position byRow[] = {Position::First, Position::Middle, Position::Last};

    qsizetype most = 0;
    // At every 55-point step, each cell in sight must have the group position and frame of the row
    // it now shows, not of the row it served before reuse. Since 55 is not a multiple of 130, many
    // different cuts through the groups are seen.
    for (double y = 0; y < table.contentSize().height(); y += 55) {
        table.setContentOffset({0, y});
        most = std::max(most, table.visibleCells().size());
        for (int section = 0; section < 200; ++section)
            for (int row = 0; row < 3; ++row)
                if (TableViewCell *cell = table.cellForRowAtIndexPath({section, row})) {
                    ASSERT_EQ(cell->groupPosition(), byRow[row]) << y;
                    ASSERT_EQ(cell->geometry(), table.rectForRowAtIndexPath({section, row}));
                    ASSERT_EQ(cell->geometry().x(), 10);
                }
    }
    EXPECT_LE(most, 12);
    EXPECT_LE(rows.made, 16);
}

TEST(TableViewTest, SwitchingTheStyleKeepsTheCellsAndReshapesThem)
{
    Rows rows(std::vector<double>(3, 40));
    TableView table;
    show(table, rows, {200, 200});
    QPointer<TableViewCell> middle = table.cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(middle);
    // The plain table's cells are whole rows, unshaped.
    EXPECT_EQ(middle->geometry(), QRect(0, 40, 200, 40));
    EXPECT_EQ(middle->groupPosition(), Position::None);
    EXPECT_TRUE(middle->mask().isEmpty());

    // Switching to grouped keeps the same cell. A 10-point gap and 10-point insets put row 1 at
    // (10, 50, 180, 40), with 10 + 3 × 40 = 130 of content.
    table.setTableStyle(TableView::Style::Grouped);
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1}), middle.data());
    EXPECT_EQ(middle->geometry(), QRect(10, 50, 180, 40));
    EXPECT_EQ(middle->groupPosition(), Position::Middle);
    EXPECT_EQ(table.contentSize().height(), 130);

    // Its row becomes the last: its bottom corners round.
    rows.sections[0].pop_back();
    // Even an empty list refreshes group positions after the data change, and row 1 is now the
    // last of two.
    table.reloadRowsAtIndexPaths({});
    EXPECT_EQ(middle->groupPosition(), Position::Last);
    // As the last row, its bottom-left corner is cut from the mask while the top-left stays.
    EXPECT_FALSE(middle->mask().contains(QPoint(0, 39)));
    EXPECT_TRUE(middle->mask().contains(QPoint(0, 0)));

    table.setTableStyle(TableView::Style::Plain);
    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1}), middle.data());
    // Back in the plain style the mask is cleared, and two 40-point rows give 80 of content.
    EXPECT_EQ(middle->geometry(), QRect(0, 40, 200, 40));
    EXPECT_EQ(middle->groupPosition(), Position::None);
    EXPECT_TRUE(middle->mask().isEmpty());
    EXPECT_EQ(table.contentSize().height(), 80);
}
