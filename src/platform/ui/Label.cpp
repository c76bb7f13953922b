/*
 * Builds plain-text QLabels and wrapping labels that share one setup for name, frame, font and
 * colour, and prepares outside text for showing. isolated wraps text in a first strong isolate and
 * closes whatever the text leaves open. needsIsolation tells whether any character could reorder
 * neighbouring text. elided trims very long text to its head (and, for middle elision, its tail)
 * before QFontMetrics measures it. setTextColor sets the whole style sheet, so every recolour also
 * keeps the background clear.
 */
#include "platform/ui/Label.h"

#include "platform/ui/WrappingLabel.h"

#include <QFontMetrics>
#include <QLabel>

namespace platform::ui {

namespace {

// More characters than one line of any font in use shows.
constexpr qsizetype kLaidOutEnd = 400;

// The first count characters, not ending inside a surrogate pair.
QString head(const QString &text, qsizetype count)
{
    // If character count-1 is a high surrogate, its low half sits at count, so one fewer is taken:
    // count 400 with a pair at 399–400 gives 399 characters. Needs 1 ≤ count ≤ text.size(); elided
    // calls it only on texts over 800 characters.
    return text.left(text.at(count - 1).isHighSurrogate() ? count - 1 : count);
}

// The last count characters, not starting inside a surrogate pair: if the first of them is a low
// surrogate, one fewer is taken.
QString tail(const QString &text, qsizetype count)
{
    return text.right(text.at(text.size() - count).isLowSurrogate() ? count - 1 : count);
}

} // namespace

QLabel *Label::add(QWidget *parent, const char *name, const QRect &frame, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(parent);
    // Plain text, so outside text holding markup shows as typed rather than being read as rich
    // text.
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
    // Set through setTextColor, so the style sheet also sets a transparent background.
    setTextColor(label, color);
}

QString Label::isolated(const QString &outsideText)
{
    constexpr QChar firstStrongIsolate(0x2068), popDirectionalIsolate(0x2069);
    // Empty text gets no isolate marks, so an empty label stays empty.
    if (outsideText.isEmpty())
        return {};
    QString shown(firstStrongIsolate);
    shown.reserve(outsideText.size() + 2);
    // Isolates opened inside the text and not yet closed by it.
    int open = 0;
    for (const QChar c : outsideText) {
        if (c == popDirectionalIsolate) {
            // One without its opening would end our isolate early.
            if (open == 0)
                continue;
            --open;
        } else if (c == QChar(0x2066) || c == QChar(0x2067) || c == firstStrongIsolate) {
            // LRI, RLI and FSI each open an isolate that a later PDI in the text may close.
            ++open;
        } else if (c.direction() == QChar::DirB) {
            // A paragraph break would end the isolate with its paragraph.
            shown += u' ';
            continue;
        }
        shown += c;
    }
    // Closes every isolate still open, plus the outer one: "a", RLI, "b" leaves open at 1, so two
    // PDIs are appended. Stray PDIs were dropped, so open is never negative.
    return shown + QString(open + 1, popDirectionalIsolate);
}

bool Label::needsIsolation(const QString &text)
{
    constexpr char32_t leftToRightMark = 0x200E;
    // Works on code points, so a right-to-left letter outside the BMP is classified by its full
    // value, not by its surrogate halves.
    for (const char32_t c : QStringView(text).toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            // The left-to-right mark has direction L, so none of the cases above catches it.
            if (c == leftToRightMark)
                return true;
        }
    }
    // Text of only left-to-right and neutral characters cannot reorder its neighbours.
    return false;
}

QString Label::elided(const QString &outsideText, const QFont &font, int width, Qt::TextElideMode mode)
{
    QString bounded = outsideText;
    // Only texts over 800 characters are cut: 1000 characters become the first 400, an ellipsis
    // and, for ElideMiddle, the last 400, at most 801 to lay out.
    if (outsideText.size() > 2 * kLaidOutEnd) {
        constexpr QChar ellipsis(0x2026);
        bounded = head(outsideText, kLaidOutEnd) + ellipsis;
        if (mode == Qt::ElideMiddle)
            bounded += tail(outsideText, kLaidOutEnd);
    }
    return QFontMetrics(font).elidedText(bounded, mode, width);
}

void Label::setTextColor(QLabel *label, const QColor &color)
{
    // QColor::name() gives #rrggbb, and the call replaces any style sheet the label had.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
}

} // namespace platform::ui
