/*
 * Shows guide lists as a grid of tiles: a table whose rows each hold up to itemCountPerRow guides.
 * Each loader (newest, category, search, downloaded) fetches a list from the catalogue or the
 * download list. It passes the list through getDownloadInfoWithArray, which copies in download
 * states and clears delete mode, then stores it in guideArray_ and reloads. The table then asks
 * numberOfRowsInSection and cellForRowAtIndexPath, which slice guideArray_ into rows. An empty
 * result puts a picture and a text over the grid, removed before the next list is shown; tile
 * taps, long presses and deletions come back from the cells and drive delete mode or go on to the
 * grid's delegate.
 */
#include "library/GridView.h"

#include "core/Toast.h"
#include "core/VKColorUtils.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideCategory.h"
#include "core/VKGuideData.h"
#include "library/CoachMark.h"
#include "library/GridViewCell.h"
#include "library/VKGuideView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QHash>
#include <QLabel>

#include <cmath>

using platform::foundation::intValue;
using platform::ui::IndexPath;
using platform::ui::View;
using platform::ui::Window;

namespace {

const QString kHideAnnotation = QStringLiteral("hideAnnotation");
constexpr QSize kEmptyLabelSize{375, 100};
constexpr int kEmptyLabelBelowCentre = 40;
constexpr int kEmptyImageAboveCentre = 150;

// Joins the UTF-8 texts with newlines, one per line of the empty-state label.
QString lines(std::initializer_list<const char *> texts)
{
    QStringList all;
    for (const char *text : texts)
        all << QString::fromUtf8(text);
    return all.join(u'\n');
}

// Hides the activity toast on the key window, if there is one; it needs no grid, so it stays
// usable after the grid is gone.
void hideActivityOnWindow()
{
    if (Window *window = Window::keyWindow())
        Toast::hideToastActivity(window);
}

} // namespace

GridView::GridView(QWidget *parent)
    : GridView(VKGuideData::sharedInstance(), VKDownloadData::sharedInstance(), parent)
{
}

// The grid is its own data source and table delegate, so the table's questions about rows and
// cells land in the methods below.
GridView::GridView(VKGuideData &catalogue, VKDownloadData &downloads, QWidget *parent)
    : TableView(parent)
    , catalogue_(catalogue)
    , downloads_(downloads)
{
    View::setBackgroundColor(this, Qt::transparent);
    setSeparatorStyle(SeparatorStyle::None);
    setSeparatorColor(Qt::transparent);
    setDataSource(this);
    setDelegate(this);
}

const VKGuideList &GridView::getDownloadInfoWithArray(const VKGuideList &guides)
{
    return getDownloadInfoWithArray(guides, VKDownloadData::sharedInstance());
}

const VKGuideList &GridView::getDownloadInfoWithArray(const VKGuideList &guides, VKDownloadData &downloads)
{
    // The first record of an id wins, as a search from the front would find it.
    QHash<qint64, qint32> states;
    const VKGuideList &records = downloads.getDownloadGuideList();
    // Walking the records back to front, each insert overwrites an earlier one for the same id, so
    // the front record is inserted last: records [id 7 state 2, id 7 state 5] leave id 7 with
    // state 2.
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        states.insert((*it)->guideId.value(), (*it)->state);
    for (const auto &guide : guides) {
        guide->deleteMode = false;
        // A guide with no record gets GuideDownloadStateNone. The writes go into the guide objects
        // of the list passed in, which is the list returned.
        guide->state = states.value(guide->guideId.value(), GuideDownloadStateNone);
    }
    return guides;
}

void GridView::showList(const VKGuideList &guides)
{
    guideArray_ = getDownloadInfoWithArray(guides, downloads_);
    reloadData();
}

void GridView::showNewestData()
{
    // Hiding first keeps a single activity toast when this is called again before the last load
    // finished.
    if (Window *window = Window::keyWindow()) {
        Toast::hideToastActivity(window);
        Toast::makeToastActivity(window);
    }
    const QPointer<GridView> self(this);
    // The list returned at once is shown straight away. The callback shows a later list only when
    // refreshed is true and the grid still exists, which the QPointer checks; the second callback
    // hides the toast.
    showList(catalogue_.getNewestGuidesListWithSuccessBlock(
        [self](const VKGuideList &guides, bool refreshed) {
            if (self && refreshed)
                self->showList(guides);
        },
        hideActivityOnWindow));
}

void GridView::updateWithCategory(const std::shared_ptr<VKGuideCategory> &category)
{
    if (!category)
        return;
    // Stored before the request, so the callback can compare against the category shown now: after
    // picking category 3 then 5, a late answer whose first guide has category 3 is dropped.
    categoryId_ = category->categoryId;
    const QPointer<GridView> self(this);
    showList(catalogue_.getGuidesListbyCategory(*category, [self](const VKGuideList &guides, bool refreshed) {
        // An empty answer is dropped too, since it has no first guide to read a category from.
        if (!self || !refreshed || guides.isEmpty())
            return;
        if (intValue(guides.first()->guideCategoryId) == intValue(self->categoryId_))
            self->showList(guides);
    }));
}

void GridView::searchText(const std::optional<QString> &key)
{
    // Clearing the old empty state and list first keeps a prompt from stacking on an earlier one
    // and keeps old results from showing.
    removeEmptyState();
    guideArray_.clear();
    if (!key) {
        showEmptyText(QStringLiteral("请输入途笺或国家名称的中文或英文"));
    } else {
        guideArray_ = getDownloadInfoWithArray(catalogue_.getGuidesListByKey(*key), downloads_);
        if (guideArray_.isEmpty())
            showEmptyText(lines(
                {"没有搜索到你要的途笺，", "换一个试试或在意见反馈里告诉我们，", "也许下一个发布的就是你要的！"}));
    }
    reloadData();
}

void GridView::downGuideData()
{
    // Here the shown guides are the download records themselves.
    guideArray_ = getDownloadInfoWithArray(downloads_.getDownloadGuideList(), downloads_);
    // The alert is shown at most once per grid, though records are requeued on every call that
    // finds some.
    if (requeueRecordsWithoutArchive() && !flagShowAlertView_) {
        (new platform::ui::AlertView(QString(),
                                     QStringLiteral("最新版本支持在途笺中直接查看地图，您需要更新已下载途笺"), nullptr,
                                     QStringLiteral("确定")))
            ->show();
        flagShowAlertView_ = true;
    }
    reloadData();
    // The delete hint is offered only when there is something to delete.
    if (!guideArray_.isEmpty())
        CoachMark::showOnce(QStringLiteral("deleteAnnotation"), kHideAnnotation, this);
    // Puts up the no-downloads text when the list is empty.
    showDefaultDownloadView();
}

// Records from before guides were archives are downloaded again from the
// catalogue's archive. One whose guide the catalogue no longer has stays as
// it is: there is nothing to download it from.
bool GridView::requeueRecordsWithoutArchive()
{
    bool requeued = false;
    for (const auto &record : guideArray_) {
        // An empty archive path marks a record from before archives.
        if (!record->zipFilePath.isEmpty())
            continue;
        const auto catalogued = catalogue_.getGuideById(record->guideId);
        if (!catalogued)
            continue;
        // The download list is told, by guide name, to mark the guide waiting, and the record
        // takes the catalogue's archive path and update time.
        downloads_.setGuideState(GuideDownloadStateWaiting, record->guideName);
        record->zipFilePath = catalogued->zipFilePath;
        record->padUpdateTime = catalogued->padUpdateTime;
        requeued = true;
    }
    // True if any record was requeued, which makes downGuideData show its alert.
    return requeued;
}

void GridView::showDefaultDownloadView()
{
    removeEmptyState();
    if (guideArray_.isEmpty())
        showEmptyText(lines({"还没下载任何途笺,", "快去下载第一个吧!"}));
}

void GridView::showEmptyText(const QString &text)
{
    auto *image = new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("blankGuide_search")), this);
    // The picture keeps its natural size in device-independent pixels.
    image->resize(image->image().pixmap().deviceIndependentSize().toSize());
    View::setTag(image, kEmptyImageTag);
    emptyImage_ = image;

    auto *label = new QLabel(text, this);
    label->resize(kEmptyLabelSize);
    label->setFont(platform::ui::Fonts::systemFont(21));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, VKColorUtils::parseColorFromRGB(QStringLiteral("#969696")));
    label->setPalette(palette);
    // The label lets mouse events through to the grid beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setTag(label, kEmptyLabelTag);
    emptyLabel_ = label;

    // Placing before showing keeps the views from appearing at the top-left first.
    placeEmptyState();
    image->show();
    label->show();
}

void GridView::removeEmptyState()
{
    View::removeFromSuperview(emptyLabel_);
    View::removeFromSuperview(emptyImage_);
}

void GridView::placeEmptyState()
{
    // A 768×1024 grid has centre (384, 512), so the label is centred at (384, 552) and the picture
    // at (384, 362). Each is moved only if it still exists.
    const QPoint centre(width() / 2, height() / 2);
    if (emptyLabel_) {
        QRect frame = emptyLabel_->geometry();
        frame.moveCenter(centre + QPoint(0, kEmptyLabelBelowCentre));
        emptyLabel_->setGeometry(frame);
    }
    if (emptyImage_) {
        QRect frame = emptyImage_->geometry();
        frame.moveCenter(centre - QPoint(0, kEmptyImageAboveCentre));
        emptyImage_->setGeometry(frame);
    }
}

void GridView::resizeEvent(QResizeEvent *event)
{
    TableView::resizeEvent(event);
    // Re-centring on each resize keeps the empty state in place when the grid changes size.
    placeEmptyState();
}

qsizetype GridView::indexOfGuide(const VKGuide &guide) const
{
    // Matching by id, not by object, finds the shown guide even when a tile passes a different
    // object for the same guide.
    const auto found = std::find_if(guideArray_.cbegin(), guideArray_.cend(),
                                    [&guide](const auto &shown) { return shown->guideId == guide.guideId; });
    return found == guideArray_.cend() ? -1 : found - guideArray_.cbegin();
}

void GridView::setDeleteModeOfAll(bool deleteMode)
{
    for (const auto &guide : guideArray_)
        guide->deleteMode = deleteMode;
    reloadData();
}

void GridView::cancelDeleteButton()
{
    // Only a delete mode started by a long press is ended here; deleteMode_ itself is left as it
    // is.
    if (!deleteMode_ || !touchMode_)
        return;
    setDeleteModeOfAll(false);
    touchMode_ = false;
}

int GridView::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // A count below one would put no whole tile in a row, and a count of 0 would divide by zero.
    if (itemCountPerRow_ < 1)
        return 0;
    // Rows are rounded up so that a last partial row is shown: 7 guides at 3 per row give
    // ceil(2.33) = 3 rows.
    return int(std::ceil(double(guideArray_.size()) / itemCountPerRow_));
}

platform::ui::TableViewCell *GridView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    // A reused row keeps its tiles; a new row is made only when the table has none to give back.
    auto *cell = static_cast<GridViewCell *>(dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = new GridViewCell(kCellIdentifier, downloads_);
        cell->setDelegate(this);
        View::setBackgroundColor(cell, Qt::black);
        cell->setSelectionStyle(platform::ui::TableViewCell::SelectionStyle::None);
    }
    const auto perRow = quint32(itemCountPerRow_);
    cell->setItemCountPerRow(perRow);
    cell->setItemWidth(itemWidth_);
    cell->setItemHeight(itemHeight_);
    cell->setDeleteMode(deleteMode_);
    cell->setDownloadMode(downloadMode_);
    // Row 2 of 7 guides at 3 per row takes mid(6, 3), which yields the one guide left.
    const VKGuideList items = guideArray_.mid(qsizetype(indexPath.row) * perRow, perRow);
    // In delete mode the guides go in as they are, because getDownloadInfoWithArray would clear
    // the delete mode that a long press set.
    cell->setItems(deleteMode_ ? items : getDownloadInfoWithArray(items, downloads_));
    return cell;
}

double GridView::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    // Every row has the same height, one tile high.
    return itemHeight_;
}

void GridView::scrollViewWillBeginDragging(TableView *tableView)
{
    Q_UNUSED(tableView);
    // The weak delegate is told only while it still exists.
    if (auto *delegate = gridViewDelegate_.get())
        delegate->gridViewDidScroll(this);
}

void GridView::gridViewCellDidTouchWithGuideView(VKGuideView *guideView)
{
    if (auto *delegate = gridViewDelegate_.get())
        delegate->gridViewDidShowGuideDetailView(guideView);
}

void GridView::gridViewCellDidLongPressWithGuideView(VKGuideView *guideView)
{
    Q_UNUSED(guideView);
    // Every shown guide enters delete mode, and touchMode_ records that a long press did it, which
    // cancelDeleteButton needs.
    setDeleteModeOfAll(true);
    touchMode_ = true;
}

void GridView::gridViewCellDidDeleteGuideView(VKGuideView *guideView)
{
    // A null tile, or one without a guide, removes nothing, but the empty state and the table are
    // still refreshed.
    if (const auto deleted = guideView ? guideView->guide() : nullptr)
        if (const qsizetype index = indexOfGuide(*deleted); index >= 0)
            guideArray_.removeAt(index);
    showDefaultDownloadView();
    reloadData();
}
