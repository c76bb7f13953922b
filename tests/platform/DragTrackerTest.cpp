/*
 * Checks that a press inside scroll views turns into a scroll once the finger moves past the slop,
 * and that the press is then cancelled. The press may land on a button, a link, a label watched by
 * gestures or a table row. Each Case pairs a movement and an expected offset with a builder that
 * makes a Scene under a fresh root. Both table-driven tests run every case through show,
 * testsupport::drag and the Scene's two probes. The fixture's manual clock means a long press can
 * only fire when a test advances time. Further tests drag in a text field and through real window
 * events.
 */
#include "platform/ui/DragTracker.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/LinkControl.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PagingScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "support/Drag.h"
#include "support/HangDeadline.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::foundation::Clock;
using platform::ui::Button;
using platform::ui::Control;
using platform::ui::IndexPath;
using platform::ui::PagingScrollView;
using platform::ui::ScrollView;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {

// Rows of one height; counts the selections. The table owns it.
class Rows : public QObject, public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    // Parented to the table, so it goes when the table goes. Installing itself as both data source
    // and delegate lets one object give the rows and heights and count the selections.
    Rows(TableView *table, int count, double height, std::function<void(TableViewCell *, int)> fill)
        : QObject(table)
        , count_(count)
        , height_(height)
        , fill_(std::move(fill))
    {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    int numberOfRowsInSection(TableView *, int) override { return count_; }
    double heightForRowAtIndexPath(TableView *, const IndexPath &) override { return height_; }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &indexPath) override
    {
        // A fresh cell on every call, with fill_ free to add subviews per row; the nested-table
        // case uses this to put a table in row 0.
        auto *cell = new TableViewCell;
        if (fill_)
            fill_(cell, indexPath.row);
        return cell;
    }
    // Read back through selections(), which is how a row's Scene counts how often the press acted.
    void didSelectRowAtIndexPath(TableView *, const IndexPath &) override { ++selected; }

    int selected = 0;

private:
    int count_;
    double height_;
    std::function<void(TableViewCell *, int)> fill_;
};

// The content size, not the frame, decides how far the view can scroll. A 100 by 100 frame with
// 100 by 300 content leaves 200 to scroll down, and content equal to the frame leaves nothing.
template <class View>
View *framed(View *view, QRect frame, QSizeF contentSize)
{
    view->setGeometry(frame);
    view->setContentSize(contentSize);
    return view;
}

TableView *table(QWidget *parent, QRect frame, int rows, double height = 40,
                 std::function<void(TableViewCell *, int)> fill = {})
{
    auto *view = new TableView(parent);
    view->setGeometry(frame);
    // Not kept anywhere: selections() finds it again among the table's children.
    new Rows(view, rows, height, std::move(fill));
    view->show();
    return view;
}

// Returns -1 when no Rows child is found, a value no case expects, so a table not built by table()
// fails its check rather than passing.
int selections(TableView *view)
{
    for (QObject *child : view->children())
        if (auto *rows = dynamic_cast<Rows *>(child))
            return rows->selected;
    return -1;
}

// What a case builds: the widget pressed, the view a drag should move, how
// often the press acted and whether anything still shows it pressed.
struct Scene {
    QWidget *pressed;
    ScrollView *mover;
    std::function<int()> acts;
    std::function<bool()> looksPressed;
};

// The tap count lives in a shared int captured by both the connection and the acts probe, so it
// outlives this function and survives copies of the Scene.
Scene buttonIn(ScrollView *view, QRect frame, Control::Trigger trigger = Control::Trigger::TouchUpInside)
{
    auto *button = new Button(view->contentView());
    button->setGeometry(frame);
    button->setTrigger(trigger);
    auto taps = std::make_shared<int>(0);
    QObject::connect(button, &Control::tapped, [taps] { ++*taps; });
    return {button, view, [taps] { return *taps; }, [button] { return button->isHighlighted(); }};
}

Scene rowOf(TableView *view, ScrollView *mover)
{
    view->reloadData(); // its cells now, before it shows
    // The cell is taken as the table made it, so the press lands on a real row cell and a
    // selection is what counts as acting.
    TableViewCell *cell = view->cellForRowAtIndexPath({0, 1});
    return {cell, mover, [view] { return selections(view); }, [cell] { return cell->isHighlighted(); }};
}

// A label watched by a tap and a long-press recogniser, as a cover is.
Scene coverIn(ScrollView *view)
{
    // Both recognisers bump the same counter, so either firing counts as the press acting. A plain
    // label shows no pressed state, hence the probe that is always false.
    auto *cover = new QLabel(view->contentView());
    cover->setGeometry(10, 10, 80, 80);
    auto acts = std::make_shared<int>(0);
    auto *tap = new platform::ui::TapGestureRecognizer([acts](auto *) { ++*acts; }, cover);
    tap->addToView(cover);
    auto *longPress = new platform::ui::LongPressGestureRecognizer([acts](auto *) { ++*acts; }, cover);
    longPress->addToView(cover);
    return {cover, view, [acts] { return *acts; }, [] { return false; }};
}

struct Case {
    const char *name;
    QPoint movement;
    // For a vertical ScrollView this equals the negated movement: dragging up 40 moves the offset
    // down 40.
    QPointF moved; // the mover's offset after the drag
    // Zero unless the press acts before the drag starts; only the touch-down button does, at the
    // press itself.
    int actsOnDrag;
    std::function<Scene(QWidget *root)> build;
};

const Case cases[] = {
    {"a button in a scroll view",
     {0, -40},
     {0, 40},
     0,
     [](QWidget *root) {
         return buttonIn(framed(new ScrollView(Qt::Vertical, root), {0, 0, 100, 100}, {100, 300}), {10, 10, 80, 60});
     }},
    {"a button acting on touch-down",
     {0, -40},
     {0, 40},
     1,
     [](QWidget *root) {
         // TouchDown fires on the press, before the drag is recognised, so this case expects one
         // act even though the drag still scrolls.
         return buttonIn(framed(new ScrollView(Qt::Vertical, root), {0, 0, 100, 100}, {100, 300}), {10, 10, 80, 60},
                         Control::Trigger::TouchDown);
     }},
    {"a link",
     {0, -40},
     {0, 40},
     0,
     [](QWidget *root) {
         auto *view = framed(new ScrollView(Qt::Vertical, root), {0, 0, 100, 100}, {100, 300});
         auto *link = new platform::ui::LinkControl(view->contentView());
         link->setGeometry(10, 10, 80, 60);
         auto *site = new QLabel(link);
         link->setSiteLabel(site);
         auto taps = std::make_shared<int>(0);
         QObject::connect(link, &Control::tapped, [taps] { ++*taps; });
         // A link shows its press by colouring the site label, so the probe looks for the pressed
         // colour's name in the label's style sheet.
         return Scene{link, view, [taps] { return *taps; },
                      [site] { return site->styleSheet().contains(platform::ui::LinkControl::kPressedColor.name()); }};
     }},
    {"a page's button in a paging view",
     {-60, 0},
     {100, 0},
     0,
     [](QWidget *root) {
         // A 60-pixel drag left across a 100-wide page leaves the offset at the next page, 100,
         // not at 60. The button fills the whole page so the press lands on it.
         return buttonIn(framed(new PagingScrollView(root), {0, 0, 100, 100}, {300, 100}), {0, 0, 100, 100});
     }},
    {"a cover with tap and long press",
     {0, -40},
     {0, 40},
     0,
     [](QWidget *root) {
         return coverIn(framed(new ScrollView(Qt::Vertical, root), {0, 0, 100, 100}, {100, 300}));
     }},
    {"a table row",
     {0, -40},
     {0, 40},
     0,
     [](QWidget *root) {
         // Ten rows of the default 40 make 400 of content in a 100-high frame, so the table itself
         // can scroll up 40.
         TableView *view = table(root, {0, 0, 100, 100}, 10);
         return rowOf(view, view);
     }},
    {"a row of a table in a row",
     {0, -40},
     {0, 40},
     0,
     [](QWidget *root) {
         // Outer rows are 100 high. Row 0 holds an inner table of two 40-high rows that exactly
         // fills its 80, with scrolling off, so only the outer table can take a vertical drag.
         TableView *outer = table(root, {0, 0, 100, 100}, 10, 100, [](TableViewCell *cell, int row) {
             if (row == 0) {
                 TableView *inner = table(cell, {0, 0, 100, 80}, 2);
                 inner->setObjectName("inner");
                 inner->setScrollEnabled(false);
             }
         });
         // Makes row 0's cell, and with it the inner table, before findChild looks for it by name.
         outer->reloadData();
         return rowOf(outer->findChild<TableView *>("inner"), outer);
     }},
    {"a table in a page, along the table",
     {0, -40},
     {0, 40},
     0,
     [](QWidget *root) {
         auto *pages = framed(new PagingScrollView(root), {0, 0, 100, 100}, {300, 100});
         TableView *view = table(pages->contentView(), {0, 0, 100, 100}, 10);
         return rowOf(view, view);
     }},
    {"a table in a page, across it",
     {-60, 0},
     {100, 0},
     0,
     [](QWidget *root) {
         auto *pages = framed(new PagingScrollView(root), {0, 0, 100, 100}, {300, 100});
         // The table can only scroll vertically, so a horizontal drag on its row must move the
         // pages instead.
         return rowOf(table(pages->contentView(), {0, 0, 100, 100}, 10), pages);
     }},
    {"a button where nothing can scroll",
     {0, -40},
     {0, 0},
     0,
     [](QWidget *root) {
         // Content no larger than the frame: the drag has nowhere to go, the offset stays at zero
         // and the press must still be cancelled.
         return buttonIn(framed(new ScrollView(Qt::Vertical, root), {0, 0, 100, 100}, {100, 100}), {10, 10, 80, 60});
     }},
};

class DragTrackerTest : public ::testing::Test {
protected:
    // Time starts at 0 and moves only through Clock::advance, so the long-press check after a drag
    // does not depend on how fast the test runs.
    DragTrackerTest() { Clock::useManual(0); }

    Scene show(const Case &c)
    {
        // Replacing root deletes the previous case's whole widget tree, so each case starts alone
        // in the window.
        root = std::make_unique<QWidget>();
        root->resize(100, 100);
        Scene scene = c.build(root.get());
        root->show();
        return scene;
    }

    std::unique_ptr<QWidget> root;
};

TEST_F(DragTrackerTest, ADragMovesTheViewThatCanMoveThatWayAndCancelsThePress)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene = show(c);
        // Starts 20,20 inside the pressed widget, which lies within the view's first 100 pixels in
        // every case.
        testsupport::drag(scene.pressed, {20, 20}, c.movement);
        EXPECT_EQ(scene.mover->contentOffset(), c.moved);
        // Long enough for a long press.
        Clock::advance(1000);
        EXPECT_EQ(scene.acts(), c.actsOnDrag);
        EXPECT_FALSE(scene.looksPressed());
    }
}

TEST_F(DragTrackerTest, APressThatStaysWithinTheSlopIsATap)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene = show(c);
        // A 6,6 move stays inside the slop, so nothing scrolls and the press acts exactly once on
        // release.
        testsupport::drag(scene.pressed, {20, 20}, {6, 6});
        EXPECT_EQ(scene.mover->contentOffset(), QPointF(0, 0));
        EXPECT_EQ(scene.acts(), 1);
        EXPECT_FALSE(scene.looksPressed());
    }
}

TEST_F(DragTrackerTest, ADragInATextFieldSelectsItsText)
{
    // No parent: the view itself becomes the root window, and root takes ownership of it.
    auto *view = framed(new ScrollView(Qt::Vertical), {0, 0, 100, 100}, {100, 300});
    root.reset(view);
    auto *field = new QLineEdit(QStringLiteral("some text to select"), view->contentView());
    field->setGeometry(0, 10, 100, 30);
    view->show();
    // A diagonal drag mostly sideways, starting on the field. The field keeps it for selection, so
    // the view's offset stays at zero even though it could scroll down.
    testsupport::drag(field, {20, 20}, {60, -30});
    EXPECT_EQ(view->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(field->hasSelectedText());
}

// As the window system delivers them: the moves go to the widget under the
// press, a button that took it or a label that left it to the view.
TEST_F(DragTrackerTest, DragsThroughTheWindowSystemToo)
{
    root = std::make_unique<QWidget>();
    root->resize(200, 200);
    auto *view = framed(new ScrollView(Qt::Vertical, root.get()), {0, 0, 200, 200}, {200, 600});
    Scene button = buttonIn(view, {10, 10, 100, 50});
    (new QLabel(QStringLiteral("label"), view->contentView()))->setGeometry(10, 100, 100, 50);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get(), testsupport::kHangDeadlineMs));
    QWindow *window = root->windowHandle();
    // 30,30 lands on the button, which spans 10 to 110 by 10 to 60. 30,120 lands on the label,
    // which spans 100 to 150 in height.
    for (const QPoint start : {QPoint(30, 30), QPoint(30, 120)}) {
        SCOPED_TRACE(start.y());
        // Each start drags up 40 from a zero offset, so the expected offset is 40 both times.
        view->setContentOffset({0, 0});
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, start + QPoint(0, -20));
        QTest::mouseMove(window, start + QPoint(0, -40));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, -40));
        EXPECT_EQ(view->contentOffset(), QPointF(0, 40));
        EXPECT_FALSE(button.looksPressed());
    }
    // Neither drag may count as a tap, including the one that started on the button.
    EXPECT_EQ(button.acts(), 0);
}

} // namespace
