#pragma once

#include "platform/ui/TextMeasure.h"

#include <QColor>
#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

namespace platform::ui {

class WrappingLabel;

// The screens' plain-text labels: named, framed, one font and colour, clear background.
class Label {
public:
    static QLabel *add(QWidget *parent, const char *name, const QRect &frame, const QFont &font, const QColor &color);
    // A label of several lines wrapped as TextMeasure measures in that mode.
    static WrappingLabel *addWrapped(QWidget *parent, const char *name, const QRect &frame, const QFont &font,
                                     const QColor &color, LineBreakMode mode);
    // Recolours a label made here, keeping its background clear.
    static void setTextColor(QLabel *label, const QColor &color);

private:
    static void setUp(QLabel *label, const char *name, const QRect &frame, const QFont &font, const QColor &color);
};

} // namespace platform::ui
