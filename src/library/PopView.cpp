/*
 * Fills a bookmark list from dataArr_ through one data source serving two levels of table. The
 * outer table has one row per entry, and each row holds a cover tile and a non-scrolling inner
 * table of that entry's bookmark texts. Every table asks this same PopView, which tells them apart
 * by tag through entryOf. setDataArr followed by loadData shows the rows. A tapped bookmark looks
 * its guide up again in the download list by name, and a tapped cover opens the tile's copy; both
 * go to ReadingRoad with currentVC_ as presenter.
 */
#include "library/PopView.h"

#include "core/VKColorUtils.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "library/ReadingRoad.h"
#include "library/VKGuideView.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QFrame>
#include <QLabel>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;

namespace {

constexpr int minFrameHeight = 60;
constexpr int shortFrameHeight = 44;
constexpr int innerRowHeight = 40;
constexpr QRect guideTileFrame(50, 36, 130, 165);
constexpr QPoint innerTableOrigin(198, 16);
constexpr int innerTableWidth = 356;
const QColor rowTextColor(50, 50, 50);

// A frame of the given size centred at a point.
QRect centredAt(QPointF centre, QSize size)
{
    // For centre (100, 50) and size 25×20, x = qRound(87.5) = 88 and y = 40.
    return QRect(QPoint(qRound(centre.x() - size.width() / 2.0), qRound(centre.y() - size.height() / 2.0)), size);
}

// The inner table's rounded border, drawn over its rows.
void addRoundedBorder(TableView *table)
{
    auto *border = new QFrame(table);
    // Clicks pass through the border to the rows beneath, while raise keeps it drawn above them.
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->setGeometry(table->rect());
    border->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid %1; border-radius: 5px; background: transparent; }")
            .arg(table->separatorColor().name()));
    border->raise();
}

} // namespace

PopView::PopView(const QRect &frame, VKDownloadData &downloads, QWidget *parent)
    : QWidget(parent)
    , downloads_(downloads)
    , contentView_(new TableView(this))
    , backView_(nullptr)
{
    // A frame under 60 px high is cut to 44 px, keeping its origin and width. For example, 50
    // becomes 44 while 60 stays 60.
    setGeometry(frame.height() < minFrameHeight ? QRect(frame.topLeft(), QSize(frame.width(), shortFrameHeight))
                                                : frame);
    // The outer table is inset 1 px on every side.
    contentView_->setGeometry(1, 1, width() - 2, height() - 2);
    contentView_->setSeparatorColor(Qt::transparent);
    View::setTag(contentView_, outerTableTag);
    contentView_->setDataSource(this);
    contentView_->setDelegate(this);
    backView_ = makeBackView();
}

QWidget *PopView::makeBackView()
{
    auto *back = new QWidget(this);
    back->setObjectName("backView");
    back->setGeometry(rect());
    back->hide();
    // The mark is centred 147 px above the middle and 1 px right of it. The message is centred 45
    // px below the middle and 5 px right of it.
    const QPointF middle(width() / 2.0, height() / 2.0);
    auto *picture = new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("blankMark")), back);
    picture->setGeometry(centredAt(middle + QPointF(1, -147), picture->image().size()));
    auto *label = new QLabel(QStringLiteral("您还没有添加任何书签，\n 请前往阅读页添加。"), back);
    label->setGeometry(centredAt(middle + QPointF(5, 45), QSize(250, 60)));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::ui::Fonts::systemFont(21));
    platform::ui::Label::setTextColor(label, VKColorUtils::parseColorFromRGB("#969696"));
    return back;
}

void PopView::loadData()
{
    // An empty list shows only the empty state, with no separators drawn.
    backView_->setVisible(dataArr_.isEmpty());
    contentView_->setSeparatorStyle(dataArr_.isEmpty() ? TableView::SeparatorStyle::None
                                                       : TableView::SeparatorStyle::SingleLine);
    contentView_->reloadData();
}

std::optional<qsizetype> PopView::entryOf(const TableView *tableView) const
{
    // Inner tables carry tag firstInnerTableTag + row, so the table of row 3 has tag 11004 and
    // maps to entry 3.
    if (tableView == contentView_)
        return std::nullopt;
    return View::tag(tableView) - firstInnerTableTag;
}

int PopView::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(section);
    const auto entry = entryOf(tableView);
    if (!entry)
        return int(dataArr_.size());
    // An entry index past the current list, left by a table built before setDataArr replaced it,
    // gives zero rows.
    return *entry < dataArr_.size() ? int(dataArr_.at(*entry).BOOKMARK.size()) : 0;
}

double PopView::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (entryOf(tableView))
        return innerRowHeight;
    // An outer row's height depends on its entry's bookmark count, matching the inner table's
    // height computed in makeInnerTable.
    return BookmarkEntries::outerRowHeight(dataArr_.at(indexPath.row).BOOKMARK.size());
}

TableViewCell *PopView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const auto entry = entryOf(tableView);
    if (!entry)
        return makeOuterCell(indexPath.row);
    return makeInnerCell(dataArr_.at(*entry).BOOKMARK.at(indexPath.row));
}

TableViewCell *PopView::makeOuterCell(int row)
{
    auto *cell = new TableViewCell;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // A state-0 copy: the tile shows the plain cover and starts no download.
    if (const auto guide = downloads_.getGuideWithName(dataArr_.at(row).GUIDENAME)) {
        auto shown = guide->copy();
        shown->state = GuideDownloadStateNone;
        makeGuideTile(shown, cell);
    }
    makeInnerTable(row, cell);
    return cell;
}

VKGuideView *PopView::makeGuideTile(const std::shared_ptr<VKGuide> &guide, QWidget *cell)
{
    auto *tile = new VKGuideView(guideTileFrame, cell);
    View::setTag(tile, guideTileTag);
    tile->setGuide(guide);
    tile->setDelegate(this);
    return tile;
}

void PopView::guideViewDidTouched(VKGuideView *guideView)
{
    openGuide(guideView->guide(), std::nullopt);
}

TableView *PopView::makeInnerTable(int row, QWidget *cell)
{
    const auto count = dataArr_.at(row).BOOKMARK.size();
    auto *table = new TableView(cell);
    table->setGeometry(
        QRect(innerTableOrigin, QSize(innerTableWidth, qRound(BookmarkEntries::innerTableHeight(count)))));
    View::setTag(table, firstInnerTableTag + row);
    // The inner table does not scroll, because it is sized to hold all its rows.
    table->setScrollEnabled(false);
    table->setDataSource(this);
    table->setDelegate(this);
    addRoundedBorder(table);
    return table;
}

TableViewCell *PopView::makeInnerCell(const QString &rowText)
{
    auto *cell = new TableViewCell;
    QLabel *label = cell->textLabel();
    // Bookmark text is shown as plain text, never as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(rowText);
    QFont font = platform::ui::Fonts::systemFont(16);
    font.setWeight(QFont::Light);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, rowTextColor);
    label->setPalette(palette);
    return cell;
}

void PopView::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const auto entry = entryOf(tableView);
    // Taps on the outer table itself do nothing; only bookmark rows open a guide.
    if (!entry)
        return;
    const BookmarkEntry &chosen = dataArr_.at(*entry);
    const QString rowText = chosen.BOOKMARK.at(indexPath.row);
    platform::services::AnalyticsRecorder::event(QStringLiteral("bookmarkClickBookmark"), rowText);
    // The guide may have left the download list since the list was built.
    if (const auto guide = downloads_.getGuideWithName(chosen.GUIDENAME))
        openGuide(guide, BookmarkEntries::pageFromRowText(rowText));
    // The row is deselected even when the guide is no longer in the download list and nothing
    // opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void PopView::openGuide(const std::shared_ptr<VKGuide> &guide, std::optional<qint64> page)
{
    // Both the cover and bookmark rows open with fromBookmark set. Without a page, ReadingRoad
    // leaves the document's own page in place.
    ReadingRoad::openGuide(guide, currentVC_, this, this, {.fromBookmark = true, .pageNumber = page});
}

void PopView::dismissReaderViewController(ReaderViewController *reader)
{
    Q_UNUSED(reader);
    // When the presenter is already gone, the QPointer is null and nothing is dismissed.
    if (currentVC_)
        currentVC_->dismissViewController(true);
}
