#include "poi/PoiRichText.h"

#include <QStringView>

#include <initializer_list>

namespace {

struct Step {
    const char16_t *from;
    const char16_t *to;
};
using Steps = std::initializer_list<Step>;

constexpr Steps kLineBreaks = {{u"<br>", u"\n"}, {u"<br/>", u"\n"}, {u"<br />", u"\n"}};
constexpr Steps kEntitiesAndDivs = {
    {u"&ldquo;", u""}, {u"&rdquo;", u""}, {u"&nbsp;", u""}, {u"<div>", u""}, {u"</div>", u""}};
constexpr Steps kBlankLines = {{u"\n\n\n\n", u"\n\n"}, {u"\n\n\n", u"\n\n"}};
constexpr Steps kTags = {{u"<p>", u""},    {u"</p>", u""},    {u"<strong>", u""}, {u"</strong>", u""},
                         {u"<head>", u""}, {u"</head>", u""}, {u"<body>", u""},   {u"</body>", u""},
                         {u"<span>", u""}, {u"</span>", u""}};
constexpr Steps kArrowAndLastBreak = {{u"&harr;", u"↔"}, {u"<br />\r\n", u""}};

// Every occurrence, left to right and not overlapping, in one pass.
QString replaced(const QString &text, QStringView from, QStringView to)
{
    qsizetype at = text.indexOf(from);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    for (; at >= 0; at = text.indexOf(from, start)) {
        result.append(QStringView(text).mid(start, at - start)).append(to);
        start = at + from.size();
    }
    return result.append(QStringView(text).mid(start));
}

QString run(QString text, Steps steps)
{
    for (const Step &step : steps)
        text = replaced(text, step.from, step.to);
    return text;
}

// Every tag goes: an opening angle bracket up to the next closing one. A
// bracket left open keeps the rest of the text, and once no closing bracket
// follows none can, so each character is looked at a bounded number of times.
QString withoutTags(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', start)) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        result.append(QStringView(text).mid(start, open - start));
        start = close + 1;
    }
    return result.append(QStringView(text).mid(start));
}

// The cell's cleaning, removing spaces as given.
QString cellCleaning(const QString &text, const char16_t *spaces)
{
    QString cleaned = run(text, kLineBreaks);
    cleaned = run(cleaned, kEntitiesAndDivs);
    cleaned = run(cleaned, {{u"\r\n", u"\n"}, {u"\t", u""}, {spaces, u""}});
    cleaned = run(cleaned, kLineBreaks);
    cleaned = run(cleaned, {{u"<br />\r\n", u"\n"}});
    cleaned = run(cleaned, kBlankLines);
    cleaned = run(cleaned, kTags);
    return run(cleaned, kArrowAndLastBreak);
}

} // namespace

QString PoiRichText::panelText(const QString &text)
{
    QString cleaned = withoutTags(run(text, kLineBreaks));
    cleaned = run(cleaned, kEntitiesAndDivs);
    cleaned = run(cleaned, {{u"\r\n", u""}, {u"\t", u""}, {u"   ", u""}, {u"&mdash;", u""}});
    cleaned = run(cleaned, kBlankLines);
    cleaned = run(cleaned, kTags);
    return run(cleaned, kArrowAndLastBreak);
}

QString PoiRichText::cellText(const QString &text)
{
    return cellCleaning(text, u"   ");
}

QString PoiRichText::measuredText(const QString &text)
{
    return cellCleaning(text, u" ");
}
