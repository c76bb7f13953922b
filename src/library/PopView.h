#pragma once

#include "library/BookmarkEntries.h"
#include "library/VKGuideViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "reader/ReaderViewControllerDelegate.h"

#include <QPointer>

#include <memory>
#include <optional>

class VKDownloadData;
class VKGuide;
class VKGuideView;

// The bookmark list's view: one outer row per guide with bookmarks, its cover
// on the left and an inner table of its bookmarked pages beside it; an empty
// state when there is none. A page opens the guide there, the cover at the
// page where the reader last stood.
class PopView : public QWidget,
                public platform::ui::TableViewDataSource,
                public platform::ui::TableViewDelegate,
                public ReaderViewControllerDelegate,
                public VKGuideViewDelegate {
    Q_OBJECT
public:
    static constexpr int outerTableTag = 1718;
    static constexpr int guideTileTag = 10073;
    static constexpr int firstInnerTableTag = 11001;

    // The download list is where a tapped entry's guide is looked up again.
    PopView(const QRect &frame, VKDownloadData &downloads, QWidget *parent = nullptr);

    const QList<BookmarkEntry> &dataArr() const { return dataArr_; }
    void setDataArr(const QList<BookmarkEntry> &entries) { dataArr_ = entries; }
    // The home screen, which presents the reader.
    void setCurrentVC(platform::ui::ViewController *presenter) { currentVC_ = presenter; }
    // Shows the entries, or the empty state when there are none.
    void loadData();

    platform::ui::TableView *contentView() const { return contentView_; }
    QWidget *backView() const { return backView_; }

    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView *tableView, const platform::ui::IndexPath &indexPath) override;
    // The cover opens its guide at the page where the reader last stood.
    void guideViewDidTouched(VKGuideView *guideView) override;
    bool implementsDismissReaderViewController() const override { return true; }
    void dismissReaderViewController(ReaderViewController *reader) override;

private:
    // The entry an inner table shows; none for the outer table.
    std::optional<qsizetype> entryOf(const platform::ui::TableView *tableView) const;
    QWidget *makeBackView();
    platform::ui::TableViewCell *makeOuterCell(int row);
    platform::ui::TableViewCell *makeInnerCell(const QString &rowText);
    platform::ui::TableView *makeInnerTable(int row, QWidget *cell);
    VKGuideView *makeGuideTile(const std::shared_ptr<VKGuide> &guide, QWidget *cell);
    void openGuide(const std::shared_ptr<VKGuide> &guide, std::optional<qint64> page);

    VKDownloadData &downloads_;
    QList<BookmarkEntry> dataArr_;
    QPointer<platform::ui::ViewController> currentVC_;
    platform::ui::TableView *contentView_;
    QWidget *backView_;
};
