#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

// Where a callout's parts lie for its names, in the callout's 320 x 63
// points: a row of 36-point tiles wide enough for the longer name (3, 5 or 7,
// centred), the route part on the first tile, the details part over the
// rest, and the names from the second tile on. Names are measured through
// TextMeasure, so tests can pin the widths.
struct CalloutLayout {
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 63;
    static constexpr int kTileWidth = 36;
    static constexpr int kButtonHeight = 58;
    static constexpr double kFontSize = 17;
    static constexpr double kSmallFontSize = 13;

    struct Text {
        QString text;
        QRectF frame;
        double fontSize = kFontSize;
        QColor color;
    };

    int tileCount = 3;
    // Every tile left to right; the middle one carries the pointer.
    QList<QRectF> tiles;
    QRectF routeButton;
    QRectF detailsButton;
    double positionX = 0;
    double positionLastX = 0;
    // The title line, and the subtitle line under it when there are both names.
    QList<Text> texts;
    // Only with the right arrow.
    QRectF arrow;

    int middleTile() const { return (tileCount - 1) / 2; }

    // An empty name counts as none.
    static CalloutLayout make(const QString &title, const QString &subtitle, bool hasRightArrow);
    // The width of text on one line in the callout's font.
    static double measure(const QString &text, double fontSize);
    static int tileCountFor(double width);
};
