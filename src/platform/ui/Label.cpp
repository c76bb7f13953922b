#include "platform/ui/Label.h"

#include "platform/ui/WrappingLabel.h"

#include <QLabel>

namespace platform::ui {

QLabel *Label::add(QWidget *parent, const char *name, const QRect &frame, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    setUp(label, name, frame, font, color);
    return label;
}

WrappingLabel *Label::addWrapped(QWidget *parent, const char *name, const QRect &frame, const QFont &font,
                                 const QColor &color, LineBreakMode mode)
{
    auto *label = new WrappingLabel(mode, parent);
    setUp(label, name, frame, font, color);
    return label;
}

void Label::setUp(QLabel *label, const char *name, const QRect &frame, const QFont &font, const QColor &color)
{
    label->setObjectName(QLatin1String(name));
    label->setGeometry(frame);
    label->setFont(font);
    setTextColor(label, color);
}

void Label::setTextColor(QLabel *label, const QColor &color)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
}

} // namespace platform::ui
