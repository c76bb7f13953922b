#include "platform/ui/TextMeasure.h"

#include "platform/ui/TextBound.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

int wrapFlag(LineBreakMode mode)
{
    return mode == LineBreakMode::ByCharWrapping ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

QSizeF measureByMetrics(const QString &text, const QFont &font, double width, LineBreakMode mode, double heightLimit)
{
    if (text.isEmpty())
        return {0, 0};
    const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, heightLimit), wrapFlag(mode), text);
    // A word longer than the width is laid out whole, past it.
    return {std::min(std::ceil(needed.width()), width), std::min(std::ceil(needed.height()), heightLimit)};
}

TextMeasure::Function &installed()
{
    static TextMeasure::Function function;
    return function;
}

} // namespace

QSizeF TextMeasure::sizeWithFont(const QString &text, const QFont &font, double width, LineBreakMode mode,
                                 double heightLimit)
{
    const Function &function = installed();
    const QString shown = TextBound::shown(text);
    return function ? function(shown, font, width, mode, heightLimit)
                    : measureByMetrics(shown, font, width, mode, heightLimit);
}

void TextMeasure::setFunction(Function function)
{
    installed() = std::move(function);
}

} // namespace platform::ui
