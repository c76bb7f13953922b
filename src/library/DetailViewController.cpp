/*
 * Runs the guide detail panel. loadView builds a full-window tap strip and a white body holding
 * the top bar and a two-section table, and this controller serves as both the table's data source
 * and its delegate. Section 0 is always the cover row. Section 1's header is the tab bar, and its
 * rows depend on detailTagState_: brief and author, an add-comment button followed by the loaded
 * comments, or related guides. Comments arrive asynchronously one page at a time; commentPages_
 * filters out repeats, and canAddMore_ decides whether scrolling near the end asks for the next
 * page. Every way of leaving passes through letGo.
 */
#include "library/DetailViewController.h"

#include "core/Toast.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "library/DetailActions.h"
#include "library/DetailEmptyView.h"
#include "library/DetailHeaderView.h"
#include "library/DetailPanelOpener.h"
#include "library/DetailPanelStack.h"
#include "library/DetailTabBar.h"
#include "library/GuideAuthorInfoCell.h"
#include "library/GuideBriefCell.h"
#include "library/GuideCommentCell.h"
#include "library/GuideRelationCell.h"
#include "library/LibraryLogging.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLabel>

using platform::services::AnalyticsRecorder;
using platform::ui::Button;
using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;
using platform::ui::Window;

namespace {

const QColor kTableGrey(240, 240, 240);
// The header row is 420 high while DetailHeaderView is 395, so 25 points of grey table show below
// the cover.
constexpr double kHeaderRowHeight = 420;
constexpr double kCommentButtonRowHeight = 58;
constexpr double kTabBarHeaderHeight = 50;
// How close to the end of the comments a scroll asks for the next page.
constexpr double kPagingMargin = 50;
constexpr int kRelationLineY = 148;

const QString kHeaderCellId = QStringLiteral("TableViewCellIdentifier");
const QString kBriefCellId = QStringLiteral("TableViewCellIdentifierAboutBrief");
const QString kAuthorCellId = QStringLiteral("TableViewCellIdentifierAboutAuthor");
const QString kCommentButtonCellId = QStringLiteral("TableViewCellIdentifierCommentButton");
const QString kCommentCellId = QStringLiteral("TableViewCellIdentifierComment");
const QString kRelationCellId = QStringLiteral("TableViewCellIdentifierRelation");

// A reused cell of the kind, or a new one in the panel's grey.
template <class Cell>
Cell *reuse(TableView *tableView, const QString &identifier, bool selectable = false)
{
    // qobject_cast yields null for a dequeued cell of another class. In that case a fresh cell of
    // the right class is made instead of reusing the wrong type.
    if (auto *cell = qobject_cast<Cell *>(tableView->dequeueReusableCellWithIdentifier(identifier)))
        return cell;
    auto *cell = new Cell(identifier);
    View::setBackgroundColor(cell, kTableGrey);
    // Only the comment button row passes true here; every other row shows no selection style.
    if (!selectable)
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

// The cell's 2-point line, made once.
void placeLine(QWidget *cell, int y)
{
    // The line is found by its object name, so a reused cell keeps its single line instead of
    // gaining a new one on each configuration.
    auto *line = cell->findChild<platform::ui::ImageView *>(QStringLiteral("detailCellLine"));
    if (!line) {
        line = new platform::ui::ImageView(Images::named(QStringLiteral("detail_line")), cell);
        line->setObjectName(QStringLiteral("detailCellLine"));
    }
    line->setGeometry(0, y, DetailTabBar::kWidth, 2);
    // Raising keeps the line above any views the cell's own update may have added.
    line->raise();
    line->show();
}

// A comment's key in the paging guard; none for a comment without an id.
QString commentKey(const std::shared_ptr<VKComment> &comment)
{
    return comment->commentId > 0 ? QString::number(comment->commentId) : QString();
}

} // namespace

DetailViewController::DetailViewController(QObject *parent)
    : ViewController(parent)
    , actions_(new DetailActions(this))
{
}

DetailViewController::~DetailViewController() = default;

void DetailViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("detailPanel"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);

    auto *strip = new platform::ui::Control(root);
    strip->setObjectName(QStringLiteral("detailTapView"));
    // The strip covers the whole root, but the body added after it lies on top. So only taps
    // outside the body's span from x 99 to 767 reach tap().
    strip->setGeometry(root->rect());
    connect(strip, &platform::ui::Control::tapped, this, &DetailViewController::tap);
    tapView_ = strip;

    auto *body = new QWidget(root);
    body->setObjectName(QStringLiteral("detailModalView"));
    body->setGeometry(99, 0, 668, Window::kHeight);
    View::setBackgroundColor(body, Qt::white);
    // The table is built before the top bar, so the 57-high bar, added later, sits above the
    // table, which starts at y 55.
    buildTable(body);
    buildTopBar(body);
    setView(root);
    // This runs once the tab bar and its download button already exist.
    actions_->showDownloadButton();
}

void DetailViewController::buildTopBar(QWidget *body)
{
    auto *bar =
        platform::ui::ImageView::add(body, "detailTopBar", QStringLiteral("bg_poi_detail_topbar"), {0, 0, 668, 57});
    bar->setUserInteractionEnabled(true);

    auto *close = new Button(bar);
    close->setObjectName(QStringLiteral("detailCloseButton"));
    close->setGeometry(20, 9, 40, 40);
    close->setBackgroundImage(Images::named(QStringLiteral("btn_detail_close")));
    connect(close, &Button::tapped, this, &DetailViewController::clickCloseButton);
    platform::ui::EscapeKey::setCloseButton(body, close);

    // guide_ is dereferenced without a check, so setGuide must have been called before the view
    // loads.
    Label::add(bar, "detailNameLabel", {70, 0, 300, 44}, Fonts::systemFont(19), Qt::black)->setText(guide_->guideName);
    QLabel *english =
        Label::add(bar, "detailEnNameLabel", {70, 20, 300, 44}, Fonts::systemFont(14), QColor(150, 150, 150));
    english->setText(guide_->guideNameEn);
    platform::ui::LayerEffect::setShadow(english, {Qt::white, 1, 0, QPointF(0, 1)});
}

void DetailViewController::buildTable(QWidget *body)
{
    auto *table = new TableView(body);
    table->setObjectName(QStringLiteral("detailTableView"));
    table->setGeometry(0, 55, 668, 949);
    View::setBackgroundColor(table, kTableGrey);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView_ = table;

    header_ = new DetailHeaderView(body);
    // The header and tab bar start as hidden children of the body. headerCell later moves the
    // header into the first row, and the tab bar is returned as section 1's header.
    header_->hide();
    header_->setCoverTapped([this] { actions_->oneFingerTapCoverImageView(); });
    tabBar_ = new DetailTabBar(body);
    tabBar_->hide();
    connect(tabBar_, &DetailTabBar::tabClicked, this, &DetailViewController::switchTab);
    connect(tabBar_->shareButton(), &Button::tapped, actions_,
            [this] { actions_->clickShareButton(tabBar_->shareButton()); });
    connect(tabBar_->downloadButton(), &Button::tapped, actions_, &DetailActions::clickDownloadButton);

    // The empty view lives in the table's content view, so it scrolls along with the rows.
    bottomView_ = new DetailEmptyView(table->contentView());
    table->setDataSource(this);
    table->setDelegate(this);
}

void DetailViewController::switchTab(int tab)
{
    // Any tab value other than 0 and 1 goes to the related tab.
    if (tab == DetailTabBar::AboutTab)
        clickAboutButton();
    else if (tab == DetailTabBar::CommentTab)
        clickCommentButton();
    else
        clickRelationButton();
}

void DetailViewController::clickAboutButton()
{
    if (!enterTab(DetailTabBar::AboutTab, "detailSwitchToAbout"))
        return;
    // The about tab needs no fetch, since its brief and author rows come from guide_.
    tableView_->reloadData();
    hideBottomView();
}

void DetailViewController::clickCommentButton()
{
    if (!enterTab(DetailTabBar::CommentTab, "detailSwitchToComment"))
        return;
    // The fetch only starts here; its reply arrives later through showFirstCommentPage. With no
    // network a toast is shown and nothing is asked for.
    loadCommentData();
    bottomView_->setLineVisible(true);
    // The comments loaded before show until the page arrives, or stay when it cannot be asked for.
    tableView_->reloadData();
    // The empty view shows only when no comments are loaded yet. showFirstCommentPage decides
    // again once the page arrives.
    showBottomViewWhen(guideCommentArray_.isEmpty());
}

void DetailViewController::clickRelationButton()
{
    if (!enterTab(DetailTabBar::RelationTab, "detailSwitchToRelateGuide"))
        return;
    // Related guides come synchronously from shared data, so the list is ready for the reload
    // right after.
    loadRelationGuideData();
    tableView_->reloadData();
    bottomView_->setLineVisible(false);
    showBottomViewWhen(relationGuideArray_.isEmpty());
}

bool DetailViewController::enterTab(int tab, const char *event)
{
    // Tapping the current tab again records no event and reloads nothing.
    if (detailTagState_ == tab)
        return false;
    AnalyticsRecorder::event(QLatin1String(event));
    detailTagState_ = tab;
    tabBar_->selectTab(tab);
    return true;
}

void DetailViewController::loadCommentData()
{
    if (Toast::showNoNetworkWhenNotReachable(view()))
        return;
    reloadCommentsAfterPost();
}

void DetailViewController::reloadCommentsAfterPost()
{
    // The guide id is narrowed to 32 bits for the request. A failure is only logged, so the rows
    // and canAddMore_ stay as they were.
    VKComment::getCommentListWith(
        qint32(guide_->guideId.value()), [this](const VKCommentList &comments) { showFirstCommentPage(comments); },
        [](const VKAPIError &error) { qCDebug(lcLibrary) << "first comment page failed:" << error.description; }, this);
}

void DetailViewController::showFirstCommentPage(const VKCommentList &comments)
{
    // Restarting clears the guard first, so this page replaces the comment list rather than being
    // filtered against keys from before.
    commentPages_.restart();
    guideCommentArray_ = commentPages_.newRows(VKComment::withWriters(comments), commentKey);
    if (tableView_)
        tableView_->reloadData();
    // This is worked out before the tab test, so the guard records the page even while another tab
    // is showing.
    const bool more = commentPageCame(comments.size(), guideCommentArray_.size());
    // Only the comments tab shows what the page holds.
    if (detailTagState_ != DetailTabBar::CommentTab)
        return;
    // The paging flag changes only while the comments tab is showing; on other tabs it keeps its
    // earlier value.
    canAddMore_ = more;
    showBottomViewWhen(guideCommentArray_.isEmpty());
}

bool DetailViewController::commentPageCame(qsizetype sent, qsizetype added)
{
    return commentPages_.pageCame(int(sent), int(added), nextCommentMaxId());
}

int DetailViewController::nextCommentMaxId() const
{
    // For example, if the last loaded comment has id 41, the next page asks for ids up to 40. An
    // empty list gives -1.
    return guideCommentArray_.isEmpty() ? -1 : guideCommentArray_.last()->commentId - 1;
}

void DetailViewController::clickMoreCommentButton()
{
    AnalyticsRecorder::event(QStringLiteral("detailCommentClickMore"));
    addCommentData();
}

void DetailViewController::addCommentData()
{
    VKComment::getCommentListByGuideId(
        qint32(guide_->guideId.value()), -1, -1, -1, nextCommentMaxId(),
        [this](const VKCommentList &comments) {
            // Only comments the guard has not seen are appended, so a repeated page adds nothing.
            const VKCommentList shown = commentPages_.newRows(VKComment::withWriters(comments), commentKey);
            guideCommentArray_ += shown;
            if (tableView_)
                tableView_->reloadData();
            // scrollViewDidScroll cleared canAddMore_ before this request, so only this reply can
            // turn paging back on. A failed request leaves paging off.
            canAddMore_ = commentPageCame(comments.size(), shown.size());
        },
        [](const VKAPIError &error) { qCDebug(lcLibrary) << "next comment page failed:" << error.description; }, this);
}

void DetailViewController::loadRelationGuideData()
{
    relationGuideArray_ = VKGuideData::sharedInstance().getRelationGuidesWithId(guide_->guideId);
}

void DetailViewController::showBottomView()
{
    // The current tab is passed so the empty view can show what fits that tab.
    bottomView_->showForTab(detailTagState_);
}

void DetailViewController::hideBottomView()
{
    bottomView_->hide();
}

void DetailViewController::showBottomViewWhen(bool empty)
{
    if (empty)
        showBottomView();
    else
        hideBottomView();
}

int DetailViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int DetailViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return 1;
    switch (detailTagState_) {
    case DetailTabBar::AboutTab:
        return 2;
    case DetailTabBar::CommentTab:
        // Row 0 is the add-comment button, so comment i sits at row i + 1. For example, three
        // comments give four rows.
        return int(guideCommentArray_.size()) + 1;
    case DetailTabBar::RelationTab:
        return int(relationGuideArray_.size());
    default:
        return 0;
    }
}

double DetailViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return kHeaderRowHeight;
    const int row = indexPath.row;
    switch (detailTagState_) {
    case DetailTabBar::AboutTab:
        // This is the same height function aboutCell uses to place its line, so the line lands on
        // the row's last two points.
        return row == 0 ? GuideBriefCell::calculateCellHeightByGuide(guide_)
                        : GuideAuthorInfoCell::calculateCellHeightByGuide(guide_);
    case DetailTabBar::CommentTab:
        return row == 0 ? kCommentButtonRowHeight
                        : GuideCommentCell::calculateCellHeightByGuide(guideCommentArray_.at(row - 1));
    case DetailTabBar::RelationTab:
        return GuideRelationCell::calculateCellHeightByGuide(relationGuideArray_.at(row));
    default:
        return 0;
    }
}

double DetailViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 1 ? kTabBarHeaderHeight : 0;
}

QWidget *DetailViewController::viewForHeaderInSection(TableView *, int section)
{
    // tabBar_ is a QPointer, so data() yields null once the bar has been destroyed.
    return section == 1 ? tabBar_.data() : nullptr;
}

TableViewCell *DetailViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return headerCell(tableView);
    switch (detailTagState_) {
    case DetailTabBar::AboutTab:
        return aboutCell(tableView, indexPath.row);
    case DetailTabBar::CommentTab:
        return indexPath.row == 0 ? commentButtonCell(tableView) : commentCell(tableView, indexPath.row - 1);
    default:
        // This branch serves the related tab. numberOfRowsInSection gives 0 rows for any other
        // state, so nothing else reaches it.
        return relationCell(tableView, indexPath.row);
    }
}

TableViewCell *DetailViewController::headerCell(TableView *tableView)
{
    // The cell may be reused, but one header view instance is moved into whichever cell serves the
    // row.
    TableViewCell *cell = reuse<TableViewCell>(tableView, kHeaderCellId);
    // A header row let go took the header with it.
    if (!header_) {
        header_ = new DetailHeaderView;
        header_->setCoverTapped([this] { actions_->oneFingerTapCoverImageView(); });
    }
    // In Qt, reparenting a widget hides it, which is why show() follows.
    header_->setParent(cell);
    header_->move(0, 0);
    header_->show();
    // Each time the row is configured, the labels are filled again and the cover load starts
    // again.
    header_->showGuide(*guide_);
    return cell;
}

TableViewCell *DetailViewController::aboutCell(TableView *tableView, int row)
{
    if (row == 0) {
        auto *cell = reuse<GuideBriefCell>(tableView, kBriefCellId);
        cell->updateWithGuide(guide_);
        // The -2 puts the 2-point line on the row's last two points. For example, a 180-high brief
        // row gets its line at y 178.
        placeLine(cell, int(GuideBriefCell::calculateCellHeightByGuide(guide_)) - 2);
        return cell;
    }
    auto *cell = reuse<GuideAuthorInfoCell>(tableView, kAuthorCellId);
    cell->updateWithGuide(guide_);
    return cell;
}

TableViewCell *DetailViewController::commentButtonCell(TableView *tableView)
{
    auto *cell = reuse<TableViewCell>(tableView, kCommentButtonCellId, true);
    // A reused button cell already has its button and connection. Returning early keeps the tap
    // from being connected twice.
    if (cell->findChild<Button *>(QStringLiteral("detailAddCommentButton")))
        return cell;
    auto *button = new Button(cell);
    button->setObjectName(QStringLiteral("detailAddCommentButton"));
    button->setGeometry(0, 0, 668, int(kCommentButtonRowHeight));
    button->setBackgroundImage(Images::named(QStringLiteral("btn_add_comment")));
    button->setBackgroundImage(Images::named(QStringLiteral("btn_add_comment_highlight")), Button::State::Highlighted);
    button->setTitleColor(QColor(111, 152, 158));
    connect(button, &Button::tapped, actions_, &DetailActions::clickRealCommentButton);
    return cell;
}

TableViewCell *DetailViewController::commentCell(TableView *tableView, int index)
{
    auto *cell = reuse<GuideCommentCell>(tableView, kCommentCellId);
    cell->updateWithGuide(guideCommentArray_.at(index));
    // The line at y 0 separates each comment from the row above it.
    placeLine(cell, 0);
    return cell;
}

TableViewCell *DetailViewController::relationCell(TableView *tableView, int index)
{
    auto *cell = reuse<GuideRelationCell>(tableView, kRelationCellId);
    cell->updateWithGuide(relationGuideArray_.at(index));
    placeLine(cell, kRelationLineY);
    return cell;
}

std::optional<IndexPath> DetailViewController::willSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Only related rows react, and only while no related panel opened from here is still sliding
    // in.
    if (indexPath.section == 1 && detailTagState_ == DetailTabBar::RelationTab && isTimerCanLoad_)
        openRelatedGuide(indexPath.row);
    // No index path is returned for any row; opening the related guide is the whole response.
    return std::nullopt;
}

void DetailViewController::openRelatedGuide(int row)
{
    if (row < 0 || row >= relationGuideArray_.size())
        return;
    // This blocks further opens until the new panel's slide has finished.
    isTimerCanLoad_ = false;
    AnalyticsRecorder::event(QStringLiteral("detailRelateGuideClick"), QString::number(row));
    auto *panel = new DetailViewController;
    panel->setGuide(relationGuideArray_.at(row));
    // The new panel reports to the same delegate as this one.
    panel->setDelegate(delegate_.get());
    // The QPointer lets the callback do nothing if this panel is gone before the slide ends.
    QPointer<DetailViewController> self = this;
    DetailPanelOpener::slideIn(panel, [self] {
        if (self)
            self->isTimerCanLoad_ = true;
    });
}

void DetailViewController::scrollViewDidScroll(TableView *tableView)
{
    // Only the comments page on; the related list is one piece.
    if (!canAddMore_ || detailTagState_ != DetailTabBar::CommentTab)
        return;
    // For example, an offset of 600 plus a height of 949 gives 1549. Against a content height of
    // 1580 the limit is 1530, so the next page is asked for.
    if (tableView->contentOffset().y() + tableView->height() > tableView->contentSize().height() - kPagingMargin) {
        // The flag is cleared first, so scroll events during the fetch do not send duplicate
        // requests.
        canAddMore_ = false;
        clickMoreCommentButton();
    }
}

void DetailViewController::clickCloseButton()
{
    // The panel lets go before leaving, while its actions are still intact.
    letGo();
    // The strip is removed at once, so taps during the slide-out cannot reach tap().
    View::removeFromSuperview(tapView_);
    DetailPanelStack::slideOut(this);
}

void DetailViewController::tap()
{
    ViewController *own = navigationController();
    if (!own)
        own = this;
    // When own was stacked, removeAll has already let every detail panel go and cleared the
    // window.
    if (DetailPanelStack::removeAll(own))
        return;
    // A panel nobody stacked leaves with its own dim view and lets itself go.
    letGo();
    // The panel's own view and its dim view are removed directly. The controller itself is deleted
    // later by the event loop, not during this call.
    View::removeFromSuperview(own->view());
    View::removeFromSuperview(backView_);
    own->deleteLater();
}

void DetailViewController::letGo()
{
    actions_->detach();
    // The whole download list is written out each time a panel leaves.
    VKDownloadData::sharedInstance().writeDownloadInfoToFile();
}
