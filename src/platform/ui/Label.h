#pragma once

#include "platform/ui/TextMeasure.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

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
    // Text from a user or a server (a name, a title) for a line it shares with
    // other text: isolated in its own direction (first strong isolate ... pop
    // directional isolate), its own isolates balanced and its line breaks
    // made spaces, so that a direction mark it leaves open cannot reorder
    // the text beside it (a date after a name stays a date).
    static QString isolated(const QString &outsideText);
    // Whether text holds a direction mark, override, embedding or isolate, or
    // a right-to-left letter: only such text can reorder what is beside it.
    static bool needsIsolation(const QString &text);
    // Outside text for one line of width points in font, cut with an ellipsis
    // at its end (Qt::ElideRight) or middle (Qt::ElideMiddle). Only its first
    // and last few hundred characters are laid out, so an address of any
    // length costs what a short one does.
    static QString elided(const QString &outsideText, const QFont &font, int width, Qt::TextElideMode mode);
    // Recolours a label made here, keeping its background clear.
    static void setTextColor(QLabel *label, const QColor &color);

private:
    static void setUp(QLabel *label, const char *name, const QRect &frame, const QFont &font, const QColor &color);
};

} // namespace platform::ui
