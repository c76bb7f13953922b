#pragma once

#include "platform/ui/TextMeasure.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// What the detail panel's cells have in common: their label looks, the white
// frames behind pictures, and the measuring of their texts for row heights.
class GuideCellParts {
public:
    static QColor grey();
    static QFont arialFont();

    // A plain-text label with a white shadow one point below its text.
    static QLabel *shadowedLabel(QWidget *parent, const char *name, const QRect &frame, const QFont &font,
                                 const QColor &color);
    // The same, wrapping its text over as many lines as its height holds,
    // line by line as it was measured.
    static QLabel *wrappingLabel(QWidget *parent, const char *name, const QRect &frame, const QFont &font,
                                 const QColor &color, platform::ui::LineBreakMode mode);
    // A white frame with a grey hairline border; rounded when radius > 0.
    static QWidget *whiteFrame(QWidget *parent, const char *name, const QRect &frame, qreal radius);
    // A picture side x side centred on the frame, clipped to a circle.
    static QLabel *roundPicture(QWidget *parent, const char *name, const QWidget *frame, int side);

    // Measured labels are never lower than one line's frame.
    static constexpr double kMinimumHeight = 20;
    static constexpr double kHeightLimit = 1000;

    // The text's wrapped height within the height limit, then kept within
    // [kMinimumHeight, maximum]; a missing text measures 0.
    static double measuredHeight(const QString &text, const QFont &font, double width, platform::ui::LineBreakMode mode,
                                 double maximum = kHeightLimit);
    // The label keeps its x, y and width.
    static void setHeight(QLabel *label, double height);
};
