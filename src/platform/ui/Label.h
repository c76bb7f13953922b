#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

namespace platform::ui {

// The screens' plain-text labels: named, framed, one font and colour, clear background.
class Label {
public:
    static QLabel *add(QWidget *parent, const char *name, const QRect &frame, const QFont &font, const QColor &color);
};

} // namespace platform::ui
