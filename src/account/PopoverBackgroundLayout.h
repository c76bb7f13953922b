#pragma once

#include <QRectF>
#include <QSizeF>

// Where the black popover frame and its arrow stand inside a popover
// background view of a given size. The share popovers (reader and guide
// detail panel) use the plain frame; the reader's catalogue popover uses the
// frame raised for its heading.
class PopoverBackgroundLayout {
public:
    enum class Style { Plain, Heading };
    // The platform's arrow directions; any other value is no single arrow.
    enum Direction : unsigned { Up = 1, Down = 2, Left = 4, Right = 8 };
    enum class ArrowImage { Unchanged, Top, Bottom, Left, Right };

    static constexpr qreal arrowBase = 14;
    static constexpr qreal arrowHeight = 9;
    static constexpr qreal contentViewInset = 8;

    struct Frames {
        QRectF background;
        QRectF arrow;
        ArrowImage arrowImage = ArrowImage::Unchanged;
    };

    static Frames layout(Style style, QSizeF bounds, unsigned direction, qreal arrowOffset);
    // The heading "目录" of the catalogue background, placed once from the
    // width the view is made with.
    static QRectF headingFrame(qreal initialWidth);
    // The arrow's start along an edge of the given length: centred, moved by
    // the offset, kept clear of the corners.
    static qreal arrowPosition(qreal edgeLength, qreal arrowOffset);

private:
    static Frames plainLayout(QSizeF bounds, unsigned direction, qreal arrowOffset);
};
