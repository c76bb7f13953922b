#include "platform/ui/TextMeasure.h"

#include "platform/foundation/TextBound.h"
#include "platform/ui/WrappedLines.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Laid out as a label draws it, lines and all.
QSizeF measureByLines(const QString &text, const QFont &font, double width, LineBreakMode mode, double heightLimit,
                      int lineLimit)
{
    if (text.isEmpty())
        return {0, 0};
    const auto lines = WrappedLines::shared(text, font, width, mode, {lineLimit, heightLimit});
    // A word longer than the width is laid out whole, past it.
    return {std::min(std::ceil(lines->naturalWidth()), width), std::min(std::ceil(lines->height()), heightLimit)};
}

TextMeasure::Function &installed()
{
    static TextMeasure::Function function;
    return function;
}

} // namespace

QSizeF TextMeasure::sizeWithFont(const QString &text, const QFont &font, double width, LineBreakMode mode,
                                 double heightLimit, int lineLimit)
{
    const Function &function = installed();
    const QString shown = foundation::TextBound::shown(text);
    return function ? function(shown, font, width, mode, heightLimit, lineLimit)
                    : measureByLines(shown, font, width, mode, heightLimit, lineLimit);
}

void TextMeasure::setFunction(Function function)
{
    installed() = std::move(function);
}

} // namespace platform::ui
