#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/PagingGuard.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "poi/GetPoiComment.h"
#include "poi/PoiRateView.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class PoiCommentCell;
class QLabel;

// Every comment of one POI, as a panel over the POI panel: the signed-in
// user's own comment under "我的点评", then the others under "全部点评", 20
// at a time and newest first, the next page loading by itself when the last
// row comes into sight. Opened with a count of 0 it shows an empty state until
// an own comment arrives. Its head bar's button opens the composer, or asks
// the user to log in. Each comment's text is measured once, when its page
// comes, and a later page inserts its rows after those shown. A comment
// already shown is not added again, and a page that adds none ends the
// loading, whatever count the opener gave.
class PoiAllCommentViewController : public platform::ui::ViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public platform::ui::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBackdropTag = 1114;
    static constexpr int kOpenX = 100;
    static constexpr qreal kBackdropAlpha = 0.3;
    static constexpr int kEmptyPictureTag = 9901;
    static constexpr int kEmptyTextTag = 9902;
    static constexpr int kEmptyButtonTag = 9903;
    static constexpr int kFooterLabelTag = 1;
    // The wait between the last row coming into sight and the next page's request.
    static constexpr int kLoadMoreDelayMs = 100;

    explicit PoiAllCommentViewController(QObject *parent = nullptr);
    ~PoiAllCommentViewController() override;

    // Opens the screen as the POI panel does: a black backdrop tagged 1114 on
    // the key window (a tap on it runs backdropTapped), the screen slid in to
    // x 100 above it and held on the panel stack.
    static PoiAllCommentViewController *open(int poiId, const QString &allCommentNumberStr,
                                             std::function<void()> backdropTapped);

    int poiId() const { return poiId_; }
    void setPoiId(int poiId) { poiId_ = poiId; }
    // The POI's comment count as the opener knows it, in decimal.
    QString allCommentNumberStr() const { return allCommentNumberStr_; }
    void setAllCommentNumberStr(const QString &count) { allCommentNumberStr_ = count; }

    // The next page, or the newest again when fresh.
    void getPoiCommentDataIsFreshUserRate(bool fresh);
    // On comment_success: the newest page and the own comment again.
    void commentDidSuccess();
    void clickAddCommentButton();
    void clickBackButton();

    // What the screen holds, for its tests.
    const PoiCommentList &poiCommentDataArray() const { return poiCommentDataArray_; }
    const PoiCommentList &userCommentDataArray() const { return userCommentDataArray_; }
    int commentId() const { return commentId_; }
    bool isDownloadAllComment() const { return isDownloadAllComment_; }
    bool downloadNewDataFlag() const { return downloadNewDataFlag_; }
    bool isLoadingPage() const { return getPoiComment_fromServer_ && getPoiComment_fromServer_->hasDone; }
    // The page fetcher, made on first use.
    GetPoiComment &pageFetcher();
    // Takes the fetcher's page in: its comments not shown yet appended (or,
    // fresh, in place of the list), their texts measured, their rows inserted.
    void pageFinished(bool fresh);
    platform::ui::TableView *tableView() const { return myTableView_; }
    QWidget *footView() const { return footView_; }
    platform::ui::Button *addPoiCommentBtn() const { return addPoiCommentBtn_; }
    PoiRateView *poiRateView() const { return poiRateView_; }

    // The comment text's height at this width; 0 for no text.
    static double countContentLabelHeightByString(const QString &text, double width);
    // The name's width on a line this high; 0 for no text.
    static double countUsernameLabelHeightByString(const QString &text, double height);

    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    std::optional<platform::ui::IndexPath> willSelectRowAtIndexPath(platform::ui::TableView *tableView,
                                                                    const platform::ui::IndexPath &indexPath) override;
    void clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // What a row shows.
    enum class Row { MineHeading, Mine, AllHeading, Comment };

    void buildHeadBar(QWidget *root);
    void initTableView();
    void initDefaultView();
    void startPageRequest(bool fresh);
    void pageFailed();
    // appended: the page only added rows after those shown, which stay.
    void completePage(bool fresh, bool appended);
    void insertNewRows();
    void showEmptyFooter();
    void setAllLoaded();
    void measureNewComments(bool fresh);
    void setAddButtonImage(bool edits);
    Row rowKind(int row, int *listIndex) const;
    PoiCommentCell *commentCell(bool mine, int listIndex);
    // The top strip of the first card, the closing edge of the last.
    void setListCardEdges(PoiCommentCell *cell, int listIndex);
    void fillCommentCell(PoiCommentCell *cell, const GetPoiComment &comment, double textHeight);
    void loadMoreWhenLast(int listIndex);
    QLabel *footLabel() const;
    QWidget *backdrop();

    int poiId_ = 0;
    QString allCommentNumberStr_;
    int commentId_ = 0;
    PoiCommentList poiCommentDataArray_;
    PoiCommentList userCommentDataArray_;
    QVariant userCommentRate_;
    QString userInstruction_;
    QString user_access_token_;
    std::unique_ptr<GetPoiComment> getPoiComment_fromServer_;
    // The comments shown by id, and whether another page may be asked for.
    platform::foundation::PagingGuard pageGuard_{GetPoiComment::kPageSize};
    // Text heights of the list comments by index, and of the own comment
    // (measured for mineMeasuredText_).
    std::vector<double> listHeights_;
    double mineHeight_ = 0;
    QString mineMeasuredText_;
    bool isDownloadAllComment_ = false;
    bool downloadNewDataFlag_ = false;
    bool isInitView_ = false;
    QPointer<PoiRateView> poiRateView_;
    platform::foundation::TimerHandle pendingLoad_;

    QPointer<platform::ui::Button> addPoiCommentBtn_;
    QPointer<platform::ui::TableView> myTableView_;
    QPointer<QWidget> headView_;
    QPointer<QWidget> footView_;
    QPointer<platform::ui::ActivityIndicatorView> activityView_;
    QPointer<QWidget> emptyFooter_;
};
