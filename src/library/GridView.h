#pragma once

#include "core/VKGuide.h"
#include "library/CoachMark.h"
#include "library/GridViewCellDelegate.h"
#include "library/GridViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

class QLabel;
class VKDownloadData;
class VKGuideCategory;
class VKGuideData;

// The cover grid of every guide list: rows of up to itemCountPerRow guide
// tiles. It loads one list kind itself (newest, one category, search results,
// downloaded) and copies the download list's states into the guides it shows.
class GridView : public platform::ui::TableView,
                 public platform::ui::TableViewDataSource,
                 public platform::ui::TableViewDelegate,
                 public GridViewCellDelegate {
    Q_OBJECT
public:
    static constexpr int kEmptyLabelTag = 9000;
    static constexpr int kEmptyImageTag = 9001;
    static constexpr int kAnnotationTag = CoachMark::kTag;
    static inline const QString kCellIdentifier = QStringLiteral("GridViewCell");

    // The program's grid, over the shared catalogue and download list.
    explicit GridView(QWidget *parent = nullptr);
    GridView(VKGuideData &catalogue, VKDownloadData &downloads, QWidget *parent = nullptr);

    // Clears each guide's delete mode and gives it the state of its record in
    // downloads (0 without one); the same list is returned.
    static const VKGuideList &getDownloadInfoWithArray(const VKGuideList &guides, VKDownloadData &downloads);
    // The same over the program's download list.
    static const VKGuideList &getDownloadInfoWithArray(const VKGuideList &guides);

    void showNewestData();
    // Late answers for a category no longer shown are ignored.
    void updateWithCategory(const std::shared_ptr<VKGuideCategory> &category);
    // No key shows the search prompt.
    void searchText(const std::optional<QString> &key);
    void downGuideData();

    void showDefaultDownloadView();
    // Ends the downloaded list's delete mode.
    void cancelDeleteButton();

    const VKGuideList &guideArray() const { return guideArray_; }
    // The position of the shown guide with guide's id; -1 when none.
    qsizetype indexOfGuide(const VKGuide &guide) const;

    double itemCountPerRow() const { return itemCountPerRow_; }
    void setItemCountPerRow(double count) { itemCountPerRow_ = count; }
    double itemWidth() const { return itemWidth_; }
    void setItemWidth(double width) { itemWidth_ = width; }
    double itemHeight() const { return itemHeight_; }
    void setItemHeight(double height) { itemHeight_ = height; }
    void setGridViewDelegate(GridViewDelegate *delegate) { gridViewDelegate_ = delegate; }
    GridViewDelegate *gridViewDelegate() const { return gridViewDelegate_.get(); }
    bool deleteMode() const { return deleteMode_; }
    void setDeleteMode(bool deleteMode) { deleteMode_ = deleteMode; }
    bool downloadMode() const { return downloadMode_; }
    void setDownloadMode(bool downloadMode) { downloadMode_ = downloadMode; }
    // True while the downloaded list is in delete mode after a long press.
    bool touchMode() const { return touchMode_; }

    using TableView::cellForRowAtIndexPath;
    using TableView::numberOfRowsInSection;
    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ui::TableView *tableView) override;

    void gridViewCellDidTouchWithGuideView(VKGuideView *guideView) override;
    void gridViewCellDidLongPressWithGuideView(VKGuideView *guideView) override;
    void gridViewCellDidDeleteGuideView(VKGuideView *guideView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showList(const VKGuideList &guides);
    void showEmptyText(const QString &text);
    void removeEmptyState();
    void placeEmptyState();
    bool requeueRecordsWithoutArchive();
    void setDeleteModeOfAll(bool deleteMode);

    VKGuideData &catalogue_;
    VKDownloadData &downloads_;
    VKGuideList guideArray_;
    double itemCountPerRow_ = 3;
    double itemWidth_ = 185;
    double itemHeight_ = 237;
    platform::foundation::WeakDelegate<GridViewDelegate> gridViewDelegate_;
    bool deleteMode_ = false;
    bool downloadMode_ = false;
    bool touchMode_ = false;
    bool flagShowAlertView_ = false;
    // The category shown last: answers for any other are late.
    QVariant categoryId_;
    QPointer<QLabel> emptyLabel_;
    QPointer<QWidget> emptyImage_;
};
