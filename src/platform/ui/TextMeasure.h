#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform::ui {

// How a text wraps when measured for a label of several lines.
enum class LineBreakMode { ByWordWrapping, ByCharWrapping };

// The one place that measures wrapped text for row heights, so that tests
// can put in their own measurer and pin heights regardless of fonts.
class TextMeasure {
public:
    using Function = std::function<QSizeF(const QString &text, const QFont &font, double width, LineBreakMode mode,
                                          double heightLimit, int lineLimit)>;

    // The size of the text wrapped at width, its width at most width (a word
    // longer than that is cut where it is drawn) and its height at most
    // heightLimit and that of lineLimit lines when above 0, as a
    // WrappingLabel of that many lines draws it; an empty text measures 0
    // high. What is measured, by the font or by an installed function, is the
    // text within TextBound, as a label shows it.
    static QSizeF sizeWithFont(const QString &text, const QFont &font, double width, LineBreakMode mode,
                               double heightLimit, int lineLimit = 0);
    // An empty function puts back the measuring by the font's metrics.
    static void setFunction(Function function);
};

} // namespace platform::ui
