/*
 * Turns a POI record into the panel's list of sections and answers the table's questions about
 * titles, row counts and heights. fill resets every list, cleans the rich text and measures the
 * tips, the summary and the preview comments once. Height queries after that only look up stored
 * numbers. Sections keep a fixed order and are left out when empty, so a kind's section number can
 * change from one POI to the next. Header heights, however, go by number, not by kind.
 */
#include "poi/PoiDetailSections.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/TextMeasure.h"
#include "poi/PoiDetailBaseInfoCell.h"
#include "poi/PoiDetailTextCell.h"
#include "poi/PoiRichText.h"
#include "poi/VKPoiComment.h"
#include "poi/VKPoiDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::ui::Fonts;
using platform::ui::LineBreakMode;
using platform::ui::TextMeasure;

namespace {

// The width comment texts are wrapped to when measured; it must match the comment label for the
// heights to fit.
constexpr double kCommentTextWidth = 556;
constexpr double kTextRowPadding = 25;
constexpr double kCommentRowPadding = 48;
constexpr double kLaterCommentRowHeight = 38;
constexpr double kClosingRowExtra = 10;
constexpr double kLinkOnlyRowExtra = 15;
constexpr int kCardX = 20;
constexpr int kCardWidth = 629;

// Height is not limited when measuring, so the whole text counts.
double unlimited()
{
    return std::numeric_limits<double>::max();
}

} // namespace

void PoiDetailSections::fill(const VKPoiDetail &data)
{
    // Starting again from the header alone lets a repeated fill build the list anew instead of
    // appending to it.
    kinds_ = {Kind::Header};
    baseInfoArray_.clear();
    // Each row is copied and its third entry cleaned, so every info row needs at least three
    // entries.
    for (QStringList row : data.getBaseInfoList()) {
        row[2] = PoiRichText::panelText(row[2]);
        baseInfoArray_.append(row);
    }
    if (!baseInfoArray_.isEmpty())
        kinds_.append(Kind::BaseInfo);
    // An empty server text gives no section and leaves an empty Text in place of an earlier one.
    const auto tips = cleanedText(data.getPoiTips());
    tips_ = tips.value_or(Text{});
    if (tips)
        kinds_.append(Kind::Tips);
    const auto summary = cleanedText(data.getPoiSummary());
    summary_ = summary.value_or(Text{});
    if (summary)
        kinds_.append(Kind::Summary);
    commentsArray_ = data.getPoiCommentList();
    if (!commentsArray_.isEmpty()) {
        kinds_.append(Kind::Comments);
        // Heights are measured only when there are comments to show.
        countHeightOfComment();
    }
}

QString PoiDetailSections::title(int section) const
{
    // kind() treats an out-of-range section as the header, so such a section gets no title.
    switch (kind(section)) {
    case Kind::Header:
        return {};
    case Kind::BaseInfo:
        return QStringLiteral("基础信息");
    case Kind::Tips:
        return QStringLiteral("小贴士");
    case Kind::Summary:
        return QStringLiteral("简介");
    case Kind::Comments:
        return QStringLiteral("点评");
    }
    return {};
}

int PoiDetailSections::rows(int section) const
{
    switch (kind(section)) {
    case Kind::BaseInfo:
        return int(baseInfoArray_.size());
    case Kind::Comments:
        return std::min(int(commentsArray_.size()), kPreviewComments);
    default:
        return 1;
    }
}

double PoiDetailSections::rowHeight(const platform::ui::IndexPath &indexPath) const
{
    const int row = indexPath.row;
    switch (kind(indexPath.section)) {
    case Kind::Header:
        return kHeaderRowHeight;
    case Kind::BaseInfo: {
        const double height = PoiDetailBaseInfoCell::calculateCellHeightByArray(baseInfoArray_.value(row));
        // Only the last info row gets the closing extra. Example: with 4 rows, row 3 is c + 10
        // high.
        return row == baseInfoArray_.size() - 1 ? height + kClosingRowExtra : height;
    }
    case Kind::Tips:
    case Kind::Summary:
        return textHeight(kind(indexPath.section)) + kTextRowPadding;
    case Kind::Comments:
        // rows() never goes past the preview, so the fixed height applies only to a row asked for
        // beyond it.
        return row < kPreviewComments ? commentTextHeight(row) + kCommentRowPadding : kLaterCommentRowHeight;
    }
    return 0;
}

// Section 0 is the header row and has no header. Section 2 gets 40 and every later section 33,
// whichever kind lands there.
double PoiDetailSections::headerHeight(int section)
{
    if (section == 0)
        return 0;
    return section == 2 ? 40 : 33;
}

int PoiDetailSections::headerLabelY(int section)
{
    if (section == 2)
        return 14;
    return section == 3 || section == 4 ? 7 : 4;
}

// Example: 3 rows are coded 0, 1 and kLastRow. A single row is coded kOnlyRow, even though it is
// also the last.
int PoiDetailSections::baseInfoIndex(int row) const
{
    if (baseInfoArray_.size() == 1)
        return PoiDetailBaseInfoCell::kOnlyRow;
    return row == baseInfoArray_.size() - 1 ? PoiDetailBaseInfoCell::kLastRow : row;
}

// Adds the same closing extra as rowHeight, except that a link row that is alone gets 15. Example:
// c = 40 for a lone link row gives the frame (20, 0, 629, 55).
QRect PoiDetailSections::baseInfoCard(int row) const
{
    const QStringList &info = baseInfoArray_.at(row);
    const double c = PoiDetailBaseInfoCell::calculateCellHeightByArray(info);
    double height = c;
    const int index = baseInfoIndex(row);
    if (index == PoiDetailBaseInfoCell::kOnlyRow)
        height += PoiDetailBaseInfoCell::isLinkRow(info) ? kLinkOnlyRowExtra : kClosingRowExtra;
    else if (index == PoiDetailBaseInfoCell::kLastRow)
        height += kClosingRowExtra;
    return {kCardX, 0, kCardWidth, int(std::ceil(height))};
}

std::optional<PoiDetailSections::Text> PoiDetailSections::cleanedText(const QString &serverText)
{
    if (serverText.isEmpty())
        return std::nullopt;
    Text text{PoiRichText::panelText(serverText)};
    text.height = PoiDetailTextCell::labelHeight(text.cleaned);
    return text;
}

void PoiDetailSections::countHeightOfComment()
{
    // Cleared first so that a refill with fewer comments keeps no heights from before.
    heightDic_.clear();
    const QFont font = Fonts::fontWithName(QStringLiteral("HiraKakuProN-W3"), 13);
    // Only the preview's rows are shown: a long list costs no more.
    const int shown = std::min(int(commentsArray_.size()), kPreviewComments);
    for (int row = 0; row < shown; ++row)
        heightDic_.insert(row, TextMeasure::sizeWithFont(commentsArray_.at(row)->poiCommentString, font,
                                                         kCommentTextWidth, LineBreakMode::ByWordWrapping, unlimited())
                                   .height());
}
