/*
 * Fills one preview comment cell from data that PoiDetailSections already measured, so that the
 * cell's card matches the row height the table was given. The text height comes from the sections'
 * stored measurement, and the card is sized from it. The name is measured here so that the date
 * can sit right after it. The top border and the bottom edge style depend on the row's place among
 * the shown comments.
 */
#include "poi/PoiDetailCommentRow.h"

#include "core/CommentDate.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/TextMeasure.h"
#include "poi/PoiCommentCell.h"
#include "poi/PoiDetailSections.h"
#include "poi/PoiImages.h"
#include "poi/VKPoiComment.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// A one-line comment still gets a card this tall; see the max in fill.
constexpr int kMinimumCardHeight = 61;
constexpr int kCardPadding = 47;
constexpr int kTimeGap = 10;
const QColor kTextGrey(86, 86, 86);

// Measures the name as one line: with 1e6 as the width it never wraps. The result is rounded up to
// whole pixels.
int nameWidth(const QString &name)
{
    const QSizeF size =
        platform::ui::TextMeasure::sizeWithFont(name, platform::ui::Fonts::fontWithName("HiraKakuProN-W6", 13), 1e6,
                                                platform::ui::LineBreakMode::ByWordWrapping, 20);
    return int(std::ceil(size.width()));
}

// Keeps the view's position and width, and changes only its height.
void setHeight(QWidget *view, int height)
{
    QRect frame = view->geometry();
    frame.setHeight(height);
    view->setGeometry(frame);
}

} // namespace

void PoiDetailCommentRow::fill(PoiCommentCell *cell, const PoiDetailSections &sections, int row)
{
    // Row must be below the comment count. Only the first kPreviewComments rows have a measured
    // height; any other row reads 0.
    const VKPoiComment &comment = *sections.commentsArray().at(row);
    const int textHeight = int(std::ceil(sections.commentTextHeight(row)));
    // Example: text 10 high gives 57, raised to 61; text 40 high gives 87.
    const int cardHeight = std::max(kMinimumCardHeight, textHeight + kCardPadding);
    setHeight(cell->userCommentLabel(), textHeight);
    setHeight(cell->bgView(), cardHeight);

    platform::net::ImageCache::setImage(cell->userImageView(), comment.poiCommentUserImage,
                                        PoiImages::named(QStringLiteral("comment_icon_background.png")));
    QLabel *name = cell->userNameLabel();
    name->setText(comment.poiCommentUsername);
    QLabel *time = cell->userCommentTimeLabel();
    // Example: a name label at x 70 whose name measures 45 wide puts the date at x 125, at its own
    // y.
    time->move(name->x() + nameWidth(comment.poiCommentUsername) + kTimeGap, time->y());
    platform::ui::Label::setTextColor(name, kTextGrey);
    platform::ui::Label::setTextColor(cell->userCommentLabel(), kTextGrey);
    cell->userCommentLabel()->setText(comment.poiCommentString);
    time->setText(CommentDate::text(comment.poiCommentDate));

    // Cells are reused, so a later row must remove a border that row 0 may have left.
    if (row == 0)
        cell->initTopBorderView();
    else
        cell->removeTopBorderView();
    // A comment with no star value is shown with 0 stars.
    cell->initCommentRateViewByRate(QString::number(comment.poiCommentStar.value_or(0)));
    cell->initBorderViewWithHeight(cardHeight);
    // Every row first gets the plain line; only the last shown row is then changed.
    cell->setBottomLabelColor(PoiCommentCell::Line);
    // Example: 2 comments give lastRow 1, which gets ClosingEdge; 5 comments show 3, so lastRow is
    // 2, which gets NoLine.
    const int lastRow = std::min(int(sections.commentsArray().size()), PoiDetailSections::kPreviewComments) - 1;
    if (row == lastRow)
        cell->setBottomLabelColor(row == 2 ? PoiCommentCell::NoLine : PoiCommentCell::ClosingEdge);
}
