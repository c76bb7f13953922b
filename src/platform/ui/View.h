#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace platform::ui {

// Helpers for plain QWidgets used as views: integer tags, depth-first lookup,
// adding on top of a parent, removal, alpha and background colour.
class View {
public:
    static void setTag(QWidget *view, int tag);
    // 0 for a view never tagged.
    static int tag(const QWidget *view);
    // The view itself or its first descendant with the tag, depth first, in
    // stacking order (bottom to top); nullptr when none.
    static QWidget *viewWithTag(QWidget *root, int tag);

    // Puts view into parent, on top of its siblings, and shows it.
    static void addSubview(QWidget *parent, QWidget *view);
    // Takes view out of its parent at once. A view controller's view stays
    // with its controller (after its disappear hooks); any other view is
    // deleted, so holders of a plain view keep a QPointer.
    static void removeFromSuperview(QWidget *view);
    // Removes the first view viewWithTag finds; false when there is none.
    static bool removeViewWithTag(QWidget *root, int tag);

    // Opacity of the view and its subviews, 0 to 1. Below 0.01 the view and
    // its subviews take no presses: they reach what lies beneath.
    static void setAlpha(QWidget *view, qreal alpha);
    static qreal alpha(const QWidget *view);
    // A colour with alpha lets what lies beneath show through the background
    // only, not through the subviews.
    static void setBackgroundColor(QWidget *view, const QColor &color);
    // The picture tiled over the view's background from its top-left corner,
    // at its own size in points; a null picture clears the background.
    static void setBackgroundPattern(QWidget *view, const QPixmap &picture);
    // The view and its subviews as they show: where the view fills no
    // background of its own the picture is clear (QWidget::grab would fill it
    // with the window's grey). Subviews left out of pictures are not in it.
    static QPixmap picture(QWidget *view);
    // A passing overlay (a message, a spinner) keeps showing live or fading:
    // a picture that stands in for the view under it during an animation
    // would hold it in sight after it has gone.
    static void leaveOutOfPictures(QWidget *view);
};

} // namespace platform::ui
