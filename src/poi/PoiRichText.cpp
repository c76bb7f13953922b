#include "poi/PoiRichText.h"

#include "core/RatingKeys.h"

#include <initializer_list>

namespace {

struct Step {
    const char *pattern;
    const char *replacement;
};
using Steps = std::initializer_list<Step>;

// Matches every tag, from an opening angle bracket to the next closing one.
constexpr const char *kAnyTag = "<(S*?)[^>]*>.*?|<.*? />";

constexpr Steps kLineBreaks = {{"<br>", "\n"}, {"<br/>", "\n"}, {"<br />", "\n"}};
constexpr Steps kEntitiesAndDivs = {{"&ldquo;", ""}, {"&rdquo;", ""}, {"&nbsp;", ""}, {"<div>", ""}, {"</div>", ""}};
constexpr Steps kBlankLines = {{"\n\n\n\n", "\n\n"}, {"\n\n\n", "\n\n"}};
constexpr Steps kTags = {{"<p>", ""},     {"</p>", ""},   {"<strong>", ""}, {"</strong>", ""}, {"<head>", ""},
                         {"</head>", ""}, {"<body>", ""}, {"</body>", ""},  {"<span>", ""},    {"</span>", ""}};
constexpr Steps kArrowAndLastBreak = {{"&harr;", "↔"}, {"<br />\r\n", ""}};

QString run(QString text, Steps steps)
{
    for (const Step &step : steps)
        text = RatingKeys::replaceAll(text, QString::fromUtf8(step.pattern), QString::fromUtf8(step.replacement));
    return text;
}

// The cell's cleaning, removing spaces as given.
QString cellCleaning(const QString &text, const char *spaces)
{
    QString cleaned = run(text, kLineBreaks);
    cleaned = run(cleaned, kEntitiesAndDivs);
    cleaned = run(cleaned, {{"\r\n", "\n"}, {"\t", ""}, {spaces, ""}});
    cleaned = run(cleaned, kLineBreaks);
    cleaned = run(cleaned, {{"<br />\r\n", "\n"}});
    cleaned = run(cleaned, kBlankLines);
    cleaned = run(cleaned, kTags);
    return run(cleaned, kArrowAndLastBreak);
}

} // namespace

QString PoiRichText::panelText(const QString &text)
{
    QString cleaned = run(text, kLineBreaks);
    cleaned = run(cleaned, {{kAnyTag, ""}});
    cleaned = run(cleaned, kEntitiesAndDivs);
    cleaned = run(cleaned, {{"\r\n", ""}, {"\t", ""}, {"   ", ""}, {"&mdash;", ""}});
    cleaned = run(cleaned, kBlankLines);
    cleaned = run(cleaned, kTags);
    return run(cleaned, kArrowAndLastBreak);
}

QString PoiRichText::cellText(const QString &text)
{
    return cellCleaning(text, "   ");
}

QString PoiRichText::measuredText(const QString &text)
{
    return cellCleaning(text, " ");
}
