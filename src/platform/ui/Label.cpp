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

QString Label::isolated(const QString &outsideText)
{
    constexpr QChar firstStrongIsolate(0x2068), popDirectionalIsolate(0x2069);
    if (outsideText.isEmpty())
        return {};
    QString shown(firstStrongIsolate);
    shown.reserve(outsideText.size() + 2);
    int open = 0;
    for (const QChar c : outsideText) {
        if (c == popDirectionalIsolate) {
            // One without its opening would end our isolate early.
            if (open == 0)
                continue;
            --open;
        } else if (c == QChar(0x2066) || c == QChar(0x2067) || c == firstStrongIsolate) {
            ++open;
        } else if (c.direction() == QChar::DirB) {
            // A paragraph break would end the isolate with its paragraph.
            shown += u' ';
            continue;
        }
        shown += c;
    }
    return shown + QString(open + 1, popDirectionalIsolate);
}

void Label::setTextColor(QLabel *label, const QColor &color)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
}

} // namespace platform::ui
