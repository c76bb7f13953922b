/*
 * Tests View's static helpers on plain QWidgets: finding and removing views by tag, alpha and how
 * it affects clicks, background colour and pattern, and picture().
 */
#include "platform/ui/View.h"
#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"
#include "support/DeferredDeletes.h"

#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::View;
using platform::ui::ViewController;
using testsupport::runDeferredDeletes;

namespace {

// Creates a child of parent that carries the given tag.
QWidget *tagged(QWidget *parent, int tag)
{
    auto *view = new QWidget(parent);
    View::setTag(view, tag);
    return view;
}

} // namespace

TEST(ViewTest, ViewWithTagSearchesDepthFirstInStackingOrder)
{
    QWidget root;
    QWidget *first = tagged(&root, 1);
    QWidget *deep = tagged(first, 5);
    QWidget *second = tagged(&root, 5);

    // deep is found before second, because the search finishes the subtree of first before moving
    // on to the next sibling.
    EXPECT_EQ(View::viewWithTag(&root, 5), deep);
    // root has no tag and matches 0, and root itself is checked before its children.
    EXPECT_EQ(View::viewWithTag(&root, 0), &root);
    EXPECT_EQ(View::viewWithTag(&root, 7), nullptr);
    EXPECT_EQ(View::viewWithTag(nullptr, 5), nullptr);

    // raise() puts first last in root's stacking order, so second is now visited first.
    first->raise(); // now above second, so searched after it
    EXPECT_EQ(View::viewWithTag(&root, 5), second);

    View::setTag(&root, 5);
    EXPECT_EQ(View::viewWithTag(&root, 5), &root);
}

TEST(ViewTest, RemovedPlainViewIsGoneAtOnceAndDeleted)
{
    QWidget root;
    QPointer<QWidget> view = tagged(&root, 3);

    // Returns true when a view was found and removed; the second call finds nothing and returns
    // false.
    EXPECT_TRUE(View::removeViewWithTag(&root, 3));
    // The view can no longer be found at once, even though its deletion waits for deferred
    // deletes.
    EXPECT_EQ(View::viewWithTag(&root, 3), nullptr);
    EXPECT_FALSE(View::removeViewWithTag(&root, 3));
    runDeferredDeletes();
    EXPECT_TRUE(view.isNull());
}

TEST(ViewTest, RemovedControllerViewStaysWithItsController)
{
    QWidget root;
    ViewController controller;
    QWidget *view = controller.view();
    View::setTag(view, 4);
    View::addSubview(&root, view);
    controller.setOnScreen(true);

    // Removing a controller's view marks the controller off screen, and the view is not deleted
    // even after deferred deletes run.
    View::removeFromSuperview(view);
    runDeferredDeletes();

    EXPECT_EQ(View::viewWithTag(&root, 4), nullptr);
    EXPECT_EQ(controller.view(), view);
    EXPECT_FALSE(controller.isOnScreen());
}

TEST(ViewTest, AlphaAndBackgroundColour)
{
    QWidget view;
    EXPECT_EQ(View::alpha(&view), 1.0);
    View::setAlpha(&view, 0.8);
    EXPECT_DOUBLE_EQ(View::alpha(&view), 0.8);
    // An alpha below one is drawn through a graphics effect, and setting it back to one removes
    // the effect.
    EXPECT_NE(view.graphicsEffect(), nullptr);
    // Fully opaque views render without an effect.
    View::setAlpha(&view, 1.0);
    EXPECT_EQ(view.graphicsEffect(), nullptr);

    // A colour with any opacity turns autoFillBackground on; a fully transparent one turns it off,
    // so what lies behind shows through.
    View::setBackgroundColor(&view, QColor(0, 0, 0, 128));
    EXPECT_TRUE(view.autoFillBackground());
    EXPECT_EQ(view.palette().color(QPalette::Window).alpha(), 128);
    View::setBackgroundColor(&view, Qt::transparent);
    EXPECT_FALSE(view.autoFillBackground());
}

TEST(ViewTest, APatternTilesTheBackgroundFromTheTopLeft)
{
    // A 10 x 10 tile, red on its left half, blue on its right.
    QPixmap tile(10, 10);
    tile.fill(Qt::blue);
    QPainter(&tile).fillRect(0, 0, 5, 10, Qt::red);
    QWidget view;
    view.resize(40, 20);
    View::setBackgroundPattern(&view, tile);
    const QImage shot = view.grab().toImage();
    // Tiles are 10 pixels wide from x=0, so x mod 10 below 5 is red: 2, 12 and 32 are red and 7,
    // 17 and 37 are blue, across all four tiles.
    for (int x : {2, 12, 32})
        EXPECT_EQ(shot.pixelColor(x, 15), QColor(Qt::red)) << x;
    for (int x : {7, 17, 37})
        EXPECT_EQ(shot.pixelColor(x, 15), QColor(Qt::blue)) << x;

    // An empty pixmap clears the pattern and stops the background fill.
    View::setBackgroundPattern(&view, {});
    EXPECT_FALSE(view.autoFillBackground());
}

// A view that fills no background shows what lies behind it; so does its
// picture, where a plain grab would fill it with the window's grey.
TEST(ViewTest, APictureIsClearWhereTheViewFillsNothing)
{
    QWidget parent;
    View::setBackgroundColor(&parent, Qt::blue);
    auto *view = new QWidget(&parent);
    view->setGeometry(0, 0, 40, 20);
    auto *square = new QWidget(view);
    square->setGeometry(0, 0, 10, 10);
    View::setBackgroundColor(square, Qt::red);
    const QImage picture = View::picture(view).toImage();
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));
    // Outside the red square the view fills nothing, so the picture has alpha 0 there instead of
    // the blue parent.
    EXPECT_EQ(picture.pixelColor(30, 15).alpha(), 0);

    View::setBackgroundColor(view, Qt::green);
    // Once the view has a background of its own, the picture shows it.
    EXPECT_EQ(View::picture(view).toImage().pixelColor(30, 15), QColor(Qt::green)) << "its own background stays";
}

TEST(ViewTest, AViewBelowAlphaOneHundredthLetsClicksThrough)
{
    QWidget root;
    root.resize(100, 100);
    auto *below = new platform::ui::Control(&root);
    below->setGeometry(root.rect());
    auto *above = new platform::ui::Control(&root);
    above->setGeometry(root.rect());
    root.show();
    int belowTaps = 0;
    int aboveTaps = 0;
    QObject::connect(below, &platform::ui::Control::tapped, [&] { ++belowTaps; });
    QObject::connect(above, &platform::ui::Control::tapped, [&] { ++aboveTaps; });
    auto clickAt = [&] { QTest::mouseClick(root.childAt(50, 50), Qt::LeftButton, {}, {50, 50}); };

    // Alpha 0.009 is below one hundredth, so the first click goes through to below; at exactly
    // 0.01 the second click hits above.
    View::setAlpha(above, 0.009);
    clickAt();
    View::setAlpha(above, 0.01);
    clickAt();
    EXPECT_EQ(belowTaps, 1);
    EXPECT_EQ(aboveTaps, 1);

    // A view that let presses through already keeps doing so.
    below->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setAlpha(below, 0);
    View::setAlpha(below, 1);
    EXPECT_TRUE(below->testAttribute(Qt::WA_TransparentForMouseEvents));
}
