/*
 * Builds the reader catalogue's rows from a guide's menu.json. Each title becomes a page label, a
 * cleaned title and two heights measured in the 15-point system font at a width of 220. The table
 * height is the sum of the row heights, capped at maxTableHeight.
 */
#include "reader/CatalogueRows.h"

#include "core/RatingKeys.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextMeasure.h"
#include "reader/ReaderLogging.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>

using platform::foundation::JsonValue;

namespace {

constexpr qreal fontSize = 15;
constexpr qreal labelWidth = 220;
constexpr qreal labelMaxHeight = 1000;
constexpr qreal minLabelHeight = 25;
constexpr qreal cellPadding = 16;

// An element's text: a string as it is, any other value as its JSON text.
QString elementText(const JsonValue &element)
{
    switch (element.kind()) {
    case JsonValue::Kind::String:
        return element.toString();
    case JsonValue::Kind::Array:
    case JsonValue::Kind::Object:
        // Arrays and objects become compact JSON, so a nested entry still yields a row instead of
        // being dropped.
        return QString::fromUtf8(QJsonDocument::fromVariant(element.toVariant()).toJson(QJsonDocument::Compact));
    default:
        // Numbers, booleans and null are turned into text by description.
        return platform::foundation::description(element.toScalar());
    }
}

} // namespace

QString CatalogueRows::menuJsonPath(const QString &bookPath, GuideId guideId)
{
    // With bookPath "/b" and guide "12", this gives "/b/12/pdf/menu.json".
    return QStringLiteral("%1/%2/pdf/menu.json").arg(bookPath, guideId.text());
}

std::optional<QStringList> CatalogueRows::readMenuTitles(const QString &path)
{
    QFile file(path);
    // An unreadable file gives no list, unlike an empty array, which gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const JsonValue root = JsonValue::parse(file.readAll());
    if (!root.isArray()) {
        qCDebug(lcReader) << "menu.json is no array:" << path;
        return std::nullopt;
    }
    QStringList titles;
    for (const JsonValue &element : root.elements())
        titles.append(elementText(element));
    return titles;
}

QString CatalogueRows::pageText(int page)
{
    // The page number is padded with spaces to a width of two: page 3 gives "P 3･･･", page 12
    // gives "P12･･･".
    return QStringLiteral("P%1･･･").arg(page, 2);
}

QString CatalogueRows::titleText(const QString &title)
{
    return RatingKeys::replaceAll(title, QStringLiteral("\r\n| |\n"), QString());
}

qreal CatalogueRows::calculateLabelHeightWithString(const QString &title)
{
    // An empty title is not measured and gets the minimum height of 25.
    if (title.isEmpty())
        return minLabelHeight;
    const QSizeF needed =
        platform::ui::TextMeasure::sizeWithFont(title, platform::ui::Fonts::systemFont(fontSize), labelWidth,
                                                platform::ui::LineBreakMode::ByWordWrapping, labelMaxHeight);
    // Floored at 25: a line measured at 18 high gives 25.
    return std::max(needed.height(), minLabelHeight);
}

qreal CatalogueRows::calculateCellHeightByCatelog(const QString &title)
{
    // A label of 25 gives a cell of 41.
    return calculateLabelHeightWithString(title) + cellPadding;
}

QList<CatalogueRow> CatalogueRows::rows(const QStringList &titles, int currentRow,
                                        const platform::foundation::IndexSet &bookmarks)
{
    QList<CatalogueRow> rows;
    rows.reserve(titles.size());
    for (int r = 0; r < titles.size(); ++r) {
        const QString &title = titles.at(r);
        // Rows are 0-based but pages are 1-based: row r shows page r + 1 and is checked against
        // bookmark r + 1, while currentRow is matched against r. The heights are measured on the
        // raw title, not on the cleaned one.
        rows.append({pageText(r + 1), titleText(title), calculateLabelHeightWithString(title),
                     calculateCellHeightByCatelog(title), r == currentRow, bookmarks.contains(r + 1)});
    }
    return rows;
}

qreal CatalogueRows::getBookmarksHight(const QList<CatalogueRow> &rows)
{
    qreal height = 0;
    for (const CatalogueRow &row : rows)
        height += row.height;
    return height;
}

qreal CatalogueRows::tableHeight(const QList<CatalogueRow> &rows)
{
    // A catalogue shorter than maxTableHeight keeps its summed height.
    return std::min(getBookmarksHight(rows), maxTableHeight);
}
