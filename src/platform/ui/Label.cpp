#include "platform/ui/Label.h"

#include <QLabel>

namespace platform::ui {

QLabel *Label::add(QWidget *parent, const char *name, const QRect &frame, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

} // namespace platform::ui
