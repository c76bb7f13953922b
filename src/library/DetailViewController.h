#pragma once

#include "core/VKComment.h"
#include "core/VKGuide.h"
#include "library/DetailEmptyView.h"
#include "library/DetailHeaderView.h"
#include "library/DetailTabBar.h"
#include "library/DetailViewControllerDelegate.h"
#include "platform/foundation/PagingGuard.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>

class DetailActions;

// The guide detail panel, laid over the window (see DetailPanelOpener): the
// guide's names and a close button on top, then a table of the large cover,
// a bar of three tabs (brief with author, comments, related guides) with the
// share and download buttons, and the rows of the chosen tab. A related
// guide opens a panel of its own over this one. The actions of its buttons
// are DetailActions'.
class DetailViewController : public platform::ui::ViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    // The backdrop under the stacked panels, and each panel's navigation view.
    static constexpr int kBackdropTag = 18888;
    static constexpr int kPanelTag = 54321;
    static constexpr int kPageSize = 10;

    explicit DetailViewController(QObject *parent = nullptr);
    ~DetailViewController() override;

    // Set by the opener before the view is built.
    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    std::shared_ptr<VKGuide> guide() const { return guide_; }
    void setBackView(QWidget *backView) { backView_ = backView; }
    QWidget *backView() const { return backView_; }
    void setDelegate(DetailViewControllerDelegate *delegate) { delegate_ = delegate; }
    DetailViewControllerDelegate *delegate() const { return delegate_.get(); }

    DetailActions *actions() const { return actions_; }
    int detailTagState() const { return detailTagState_; }
    const VKCommentList &guideCommentArray() const { return guideCommentArray_; }
    const VKGuideList &relationGuideArray() const { return relationGuideArray_; }
    bool canAddMore() const { return canAddMore_; }
    bool isTimerCanLoad() const { return isTimerCanLoad_; }
    platform::ui::TableView *tableView() const { return tableView_; }
    DetailHeaderView *headerView() const { return header_; }
    DetailTabBar *tabBar() const { return tabBar_; }
    DetailEmptyView *bottomView() const { return bottomView_; }

    // Off the stack, sliding out; the backdrop goes with the last stacked panel.
    void clickCloseButton();
    // Closes every stacked panel at once, and this one when it is not stacked.
    void tap();
    // Stops following the download and archives the download list: the panel is leaving.
    void letGo();

    void clickAboutButton();
    void clickCommentButton();
    void clickRelationButton();

    void loadCommentData();
    void addCommentData();
    void clickMoreCommentButton();
    void loadRelationGuideData();
    // The newest comments again, as after a posted comment: no network test.
    void reloadCommentsAfterPost();

    void showBottomView();
    void hideBottomView();

    int numberOfSectionsInTableView(platform::ui::TableView *tableView) override;
    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    std::optional<platform::ui::IndexPath> willSelectRowAtIndexPath(platform::ui::TableView *tableView,
                                                                    const platform::ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(platform::ui::TableView *tableView) override;

protected:
    void loadView() override;

private:
    void buildTopBar(QWidget *body);
    void buildTable(QWidget *body);
    void switchTab(int tab);
    // Marks the tab chosen; false when it was already.
    bool enterTab(int tab, const char *event);
    void showBottomViewWhen(bool empty);
    void showFirstCommentPage(const VKCommentList &comments);
    // Whether the page after one of sent comments, added of them new, may be asked for.
    bool commentPageCame(qsizetype sent, qsizetype added);
    // The next comment page lies below the last comment loaded; -1 leaves the bound out.
    int nextCommentMaxId() const;
    void openRelatedGuide(int row);
    platform::ui::TableViewCell *headerCell(platform::ui::TableView *tableView);
    platform::ui::TableViewCell *aboutCell(platform::ui::TableView *tableView, int row);
    platform::ui::TableViewCell *commentButtonCell(platform::ui::TableView *tableView);
    platform::ui::TableViewCell *commentCell(platform::ui::TableView *tableView, int index);
    platform::ui::TableViewCell *relationCell(platform::ui::TableView *tableView, int index);

    std::shared_ptr<VKGuide> guide_;
    platform::foundation::WeakDelegate<DetailViewControllerDelegate> delegate_;
    QPointer<QWidget> backView_;
    DetailActions *actions_ = nullptr;
    int detailTagState_ = 0;
    VKCommentList guideCommentArray_;
    // A server that repeats a page adds no comment twice and ends the paging.
    platform::foundation::PagingGuard commentPages_{kPageSize};
    VKGuideList relationGuideArray_;
    bool canAddMore_ = false;
    bool isTimerCanLoad_ = true;

    QPointer<QWidget> tapView_;
    QPointer<platform::ui::TableView> tableView_;
    QPointer<DetailHeaderView> header_;
    QPointer<DetailTabBar> tabBar_;
    QPointer<DetailEmptyView> bottomView_;
};
