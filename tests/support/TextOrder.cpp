#include "support/TextOrder.h"

#include <QLabel>
#include <QTextLayout>

#include <limits>

namespace testsupport {

bool showsTailInReadingOrder(const QLabel *label, qsizetype from)
{
    const QString text = label->text();
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setTextDirection(label->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || from >= text.size())
        return false;

    // A cursor at a character stands on its leading edge, the right one for a
    // character laid out right to left.
    qreal rightmost = -std::numeric_limits<qreal>::infinity();
    for (qsizetype i = 0; i < from; ++i)
        rightmost = std::max(rightmost, line.cursorToX(int(i)));
    for (qsizetype i = from; i < text.size(); ++i) {
        const qreal x = line.cursorToX(int(i));
        if (x <= rightmost)
            return false;
        rightmost = x;
    }
    return true;
}

} // namespace testsupport
