/*
 * Shows all the comments on one POI, a page at a time, in a panel that open() pushes onto the
 * panel stack over a dim backdrop. Each time the panel appears, the cursor commentId_ is reset and
 * the first page is fetched; pageFinished() merges the new rows through pageGuard_, measures their
 * text, decides whether more pages may come and either reloads the table or inserts only the new
 * rows. When the user has a comment, three rows (a heading, the user's card and a second heading)
 * come before the list, and rowKind() maps table rows to list indexes. Building the last list row
 * asks for the next page. When no comments are announced, an empty-state view with its own add
 * button is shown until the user's comment appears.
 */
#include "poi/PoiAllCommentViewController.h"

#include "account/LoginPresenter.h"
#include "account/LoginState.h"
#include "account/LoginViewController.h"
#include "core/CommentDate.h"
#include "core/KeychainKeys.h"
#include "core/Toast.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/ImageCache.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Keychain.h"
#include "platform/services/Settings.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WrappingLabel.h"
#include "poi/PoiCommentCell.h"
#include "poi/PoiRateView.h"

#include <QLabel>

#include <algorithm>
#include <limits>

using platform::foundation::NotificationCenter;
using platform::services::AnalyticsRecorder;
using platform::services::Settings;
using platform::ui::Button;
using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::Label;
using platform::ui::PanelStack;
using platform::ui::View;
using platform::ui::Window;

namespace {

// Reaches below the window's bottom edge, as the panels' backdrops do.
constexpr QRect kBackdropFrame{0, 0, 768, 1044};
// The panel is 668 by 1004 and is placed 20 points down; the head bar takes its top 57 points.
constexpr int kPanelWidth = 668;
constexpr int kPanelHeight = 1004;
constexpr int kHeadHeight = 57;
constexpr int kFooterHeight = 37;
constexpr int kSectionGap = 9;
constexpr double kHeadingHeight = 44;
constexpr double kMinimumRowHeight = 62;
constexpr int kFailedFooterLabelX = 110;
const QColor kTextColor(86, 86, 86);
const QColor kPanelColor(243, 241, 236);
const QString kCommentCell = QStringLiteral("poicommentcell");
const QString kMineCell = QStringLiteral("minecommentcell");
const QString kHeadingCell = QStringLiteral("typeCell");
const QString kAddImage = QStringLiteral("btn_poiallcommentlist_add");
const QString kEditImage = QStringLiteral("修改点评");
const QString kNoLoginWhenComment = QStringLiteral("nologinwhencomment");

// Used both for the heading rows' labels and to measure user names, so a name's measured width
// matches how it is drawn.
QFont nameFont()
{
    return Fonts::fontWithName(QStringLiteral("HiraKakuProN-W6"), 13);
}

Button *imageButton(QWidget *parent, const char *name, const QRect &frame, const QString &image)
{
    auto *button = new Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setImage(Images::named(image));
    button->setGeometry(frame);
    return button;
}

// Wrapped at width with no height limit; 0 for no text.
double textHeight(const QString &text, const QFont &font, double width)
{
    if (text.isEmpty())
        return 0;
    // Given no height limit, the result is the full wrapped height of the text.
    return platform::ui::TextMeasure::sizeWithFont(text, font, width, platform::ui::LineBreakMode::ByWordWrapping,
                                                   std::numeric_limits<double>::max())
        .height();
}

// Both hold no comment, or one that shows the same.
bool sameComment(const PoiCommentList &a, const PoiCommentList &b)
{
    // An empty list and a filled one differ; two empty ones are equal; otherwise only the first
    // entries are compared, as PoiCommentFields.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty();
    return static_cast<const PoiCommentFields &>(*a.first()) == *b.first();
}

QString storedToken()
{
    // An absent keychain entry becomes an empty string, which callers treat as not logged in.
    return platform::services::Keychain::get(kAccessTokenKeychainKey).value_or(QString());
}

} // namespace

PoiAllCommentViewController::PoiAllCommentViewController(QObject *parent)
    : ViewController(parent)
{
}

PoiAllCommentViewController::~PoiAllCommentViewController()
{
    // Also removes the observer here, because the panel can be destroyed without viewDidDisappear
    // having run.
    NotificationCenter::defaultCenter().removeObserver(this);
}

PoiAllCommentViewController *PoiAllCommentViewController::open(int poiId, const QString &allCommentNumberStr,
                                                               std::function<void()> backdropTapped)
{
    auto *screen = new PoiAllCommentViewController;
    screen->setPoiId(poiId);
    screen->setAllCommentNumberStr(allCommentNumberStr);
    Window *window = Window::keyWindow();
    // There is no backdrop when there is no key window, and then no tap handler either.
    platform::ui::Control *backdrop = window ? window->addDimView(kBackdropTag, 0, kBackdropFrame) : nullptr;
    if (backdrop && backdropTapped)
        QObject::connect(backdrop, &platform::ui::Control::tapped, backdrop, std::move(backdropTapped));
    PanelStack::shared().push(screen, kOpenX, backdrop, {}, kBackdropAlpha);
    return screen;
}

// --- Views -------------------------------------------------------------------

void PoiAllCommentViewController::loadView()
{
    auto *root = new platform::ui::ImageView(Images::named(QStringLiteral("vesk_background")));
    root->setObjectName(QStringLiteral("allCommentPanel"));
    root->setUserInteractionEnabled(true);
    // The panel starts 20 points below the top of its parent.
    root->setGeometry(0, 20, kPanelWidth, kPanelHeight);
    // The picture is the POI header's soft shade as well, mostly clear: the
    // panel is made opaque beneath it, so the POI panel does not show through.
    View::setBackgroundColor(root, kPanelColor);
    buildHeadBar(root);
    setView(root);
}

void PoiAllCommentViewController::buildHeadBar(QWidget *root)
{
    auto *head = platform::ui::ImageView::add(root, "allCommentHeadBar", QStringLiteral("bg_poi_detail_topbar"),
                                              {0, 0, kPanelWidth, kHeadHeight});
    head->setUserInteractionEnabled(true);
    View::setBackgroundColor(head, Qt::white);
    headView_ = head;
    QLabel *title = Label::add(head, "allCommentTitle", {70, 17, 500, 27}, Fonts::systemFont(19), Qt::black);
    title->setText(QStringLiteral("全部点评"));
    auto *back = new Button(head);
    back->setObjectName(QStringLiteral("allCommentBackButton"));
    back->setBackgroundImage(Images::named(QStringLiteral("btn_back_green")));
    back->setGeometry(15, 9, 40, 40);
    connect(back, &platform::ui::Control::tapped, this, &PoiAllCommentViewController::clickBackButton);
    // Escape acts as a tap on the back button.
    platform::ui::EscapeKey::setCloseButton(root, back);
    addPoiCommentBtn_ = imageButton(head, "allCommentAddButton", {548, 12, 100, 33}, kAddImage);
    // Stays hidden until a page shows any comment or a request fails.
    addPoiCommentBtn_->hide();
    connect(addPoiCommentBtn_, &platform::ui::Control::tapped, this,
            &PoiAllCommentViewController::clickAddCommentButton);
}

// Runs once per panel, either on the first load when comments are announced or when the user's
// comment first appears over the empty state.
void PoiAllCommentViewController::initTableView()
{
    QWidget *root = view();
    myTableView_ = new platform::ui::TableView(root);
    myTableView_->setObjectName(QStringLiteral("allCommentTable"));
    // The table starts 2 points under the head bar and is 18 points narrower than the panel;
    // raising headView_ at the end keeps the head drawn over the table.
    myTableView_->setGeometry(0, kHeadHeight - 2, kPanelWidth - 18, kPanelHeight - 55);
    myTableView_->setSeparatorStyle(platform::ui::TableView::SeparatorStyle::None);
    const int width = myTableView_->width();
    // Held by the root while the table does not show them.
    footView_ = new QWidget(root);
    footView_->setObjectName(QStringLiteral("allCommentFootView"));
    footView_->setGeometry(0, 0, width, kFooterHeight);
    footView_->hide();
    // With a 650-wide table, the label sits at x (650 - 100) / 2 + 20 = 295.
    QLabel *label = Label::add(footView_, "allCommentFootLabel", {(width - 100) / 2 + 20, 5, 100, 27},
                               Fonts::systemFont(15), Qt::gray);
    View::setTag(label, kFooterLabelTag);
    label->setAlignment(Qt::AlignCenter);
    label->setText(QStringLiteral("加载更多"));
    activityView_ =
        new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::Gray, footView_);
    // The spinner is centred on the label's left edge, at y 16.5, half the footer's 37-point
    // height.
    activityView_->move(
        QPointF(label->x() - activityView_->width() / 2.0, 16.5 - activityView_->height() / 2.0).toPoint());
    activityView_->startAnimating();
    // A 9-point spacer that ends the list once every page has come.
    emptyFooter_ = new QWidget(root);
    emptyFooter_->setGeometry(0, 0, 320, kSectionGap);
    emptyFooter_->hide();
    myTableView_->setTableFooterView(footView_);
    myTableView_->setDataSource(this);
    myTableView_->setDelegate(this);
    myTableView_->show();
    headView_->raise();
}

// The tags let completePage() remove these three views when a table takes their place.
void PoiAllCommentViewController::initDefaultView()
{
    Toast::hideToastActivity(view());
    auto *picture = platform::ui::ImageView::add(view(), "allCommentEmptyPicture", QStringLiteral("点评为空icon@2x"),
                                                 {259, 280, 150, 137});
    View::setTag(picture, kEmptyPictureTag);
    picture->show();
    const QString text = QStringLiteral("一个瞬间，一个贴士，大家期待你的分享\n快快抢占你的点评沙发");
    // Measured in the font it shows in, so that both lines show.
    const int height = int(std::lround(textHeight(text, Fonts::systemFont(19), kPanelWidth)));
    QLabel *label =
        Label::add(view(), "allCommentEmptyText", {0, 446, kPanelWidth, height}, Fonts::systemFont(19), Qt::gray);
    View::setTag(label, kEmptyTextTag);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setText(text);
    View::setAlpha(label, 0.9);
    label->show();
    // The button goes 25 points below the measured text, so it moves down with the text's height.
    Button *add = imageButton(view(), "allCommentEmptyAddButton", {284, 446 + height + 25, 100, 33}, kAddImage);
    View::setTag(add, kEmptyButtonTag);
    connect(add, &platform::ui::Control::tapped, this, &PoiAllCommentViewController::clickAddCommentButton);
    add->show();
}

QLabel *PoiAllCommentViewController::footLabel() const
{
    // Null until initTableView() has built the footer.
    return footView_ ? qobject_cast<QLabel *>(View::viewWithTag(footView_, kFooterLabelTag)) : nullptr;
}

void PoiAllCommentViewController::showEmptyFooter()
{
    // Does nothing before a table exists.
    if (myTableView_)
        myTableView_->setTableFooterView(emptyFooter_);
}

void PoiAllCommentViewController::setAllLoaded()
{
    isDownloadAllComment_ = true;
    showEmptyFooter();
}

void PoiAllCommentViewController::setAddButtonImage(bool edits)
{
    // True gives the edit picture and false the add picture.
    addPoiCommentBtn_->setImage(Images::named(edits ? kEditImage : kAddImage));
}

QWidget *PoiAllCommentViewController::backdrop()
{
    // The backdrop is found among the direct children of the view's parent by the tag open() gave
    // it; the result is null when the view is not loaded or has no parent.
    QWidget *parent = isViewLoaded() ? view()->parentWidget() : nullptr;
    for (QWidget *sibling : parent ? parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly) : QList<QWidget *>())
        if (View::tag(sibling) == kBackdropTag)
            return sibling;
    return nullptr;
}

// --- Appearing -----------------------------------------------------------------

void PoiAllCommentViewController::viewDidLoad()
{
    AnalyticsRecorder::event(QStringLiteral("poiReview"));
}

void PoiAllCommentViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Toast::hideToast(view());
    // Added on each appearance and removed on each disappearance, so one success notification
    // triggers one fresh reload.
    NotificationCenter::defaultCenter().addObserver(this, PoiRateView::kCommentSuccessNotification,
                                                    [this](const QVariantMap &) { commentDidSuccess(); });
}

void PoiAllCommentViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Each appearance starts again from the first page.
    commentId_ = 0;
    getPoiCommentDataIsFreshUserRate(true);
}

void PoiAllCommentViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    Toast::hideToast(view());
    NotificationCenter::defaultCenter().removeObserver(this, PoiRateView::kCommentSuccessNotification);
}

// --- Loading -------------------------------------------------------------------

void PoiAllCommentViewController::getPoiCommentDataIsFreshUserRate(bool fresh)
{
    // The request starts before the views are built; isInitView_ lets only the first call choose
    // between the table and the empty state.
    if (isDownloadAllComment_)
        showEmptyFooter();
    startPageRequest(fresh);
    if (isInitView_)
        return;
    isInitView_ = true;
    // An announced count of 12 builds the table behind a loading toast; a count of 0 shows the
    // empty state and marks everything loaded, so no next page is asked for.
    if (platform::foundation::intValue(allCommentNumberStr_) > 0) {
        Toast::hideToast(view());
        Toast::hideToastActivity(view());
        Toast::makeToastActivity(view());
        initTableView();
    } else {
        isDownloadAllComment_ = true;
        initDefaultView();
        setAddButtonImage(false);
    }
}

void PoiAllCommentViewController::startPageRequest(bool fresh)
{
    // Main thread: the client is main-thread only, and cancelling must not race the start.
    if (LoginState::isLoggedIn()) {
        // Only a non-empty stored token replaces the held one; otherwise the previous value is
        // sent, which may be empty.
        const QString token = storedToken();
        if (!token.isEmpty() && token != user_access_token_)
            user_access_token_ = token;
    }
    // commentId_ is the cursor: 0 asks for the first page, and later pages start below the last id
    // seen.
    pageFetcher().getPoiCommentByClientid(
        Settings::value(QStringLiteral("CLIENT_ID")), Settings::value(QStringLiteral("CLIENT_SECRET")), poiId_,
        commentId_, user_access_token_, [this, fresh] { pageFinished(fresh); }, [this] { pageFailed(); });
}

GetPoiComment &PoiAllCommentViewController::pageFetcher()
{
    // Created once and then reused, so clickBackButton() can cancel whichever request is running.
    if (!getPoiComment_fromServer_)
        getPoiComment_fromServer_ = std::make_unique<GetPoiComment>();
    return *getPoiComment_fromServer_;
}

void PoiAllCommentViewController::pageFinished(bool fresh)
{
    // The window, and the panel's views with it, may have gone before the answer.
    if (!isViewLoaded())
        return;
    const GetPoiComment &fetcher = pageFetcher();
    // A fresh load drops every earlier row and restarts the guard, so rows seen before count as
    // new again.
    if (fresh) {
        poiCommentDataArray_.clear();
        pageGuard_.restart();
    }
    // The guard chooses which fetched rows are added, keyed by each row's comment id text.
    const PoiCommentList added =
        pageGuard_.newRows(fetcher.commentDataArray, [](const std::shared_ptr<GetPoiComment> &comment) {
            return comment->commentIdString.toString();
        });
    poiCommentDataArray_ += added;
    const bool kept = !fetcher.commentDataArray.isEmpty();
    // A page is as long as what it held, entries that are no comment included.
    const int pageSize = kept ? fetcher.pageEntryCount : 0;
    // A page ending with id "120" sets the cursor to 119; an empty page sets it to -1.
    commentId_ = kept ? int(platform::foundation::intValue(fetcher.commentDataArray.last()->commentIdString)) - 1 : -1;
    if (activityView_)
        activityView_->stopAnimating();
    // A page the own comment was taken out of counts as a full one.
    const int sent = pageSize > 0 && fetcher.isDeleteUserCommentFlag ? GetPoiComment::kPageSize : pageSize;
    // When the guard sees no further page, everything is marked loaded; after a full page the
    // footer offers more again.
    if (!pageGuard_.pageCame(sent, int(added.size()), commentId_)) {
        setAllLoaded();
    } else if (pageSize >= GetPoiComment::kPageSize) {
        isDownloadAllComment_ = false;
        if (QLabel *label = footLabel())
            label->setText(QStringLiteral("加载更多"));
        if (myTableView_)
            myTableView_->setTableFooterView(footView_);
    } else {
        // The own comment was taken out of a full page: more may follow.
        isDownloadAllComment_ = false;
    }
    // Once the list holds as many rows as the announced count, nothing more is fetched.
    if (poiCommentDataArray_.size() == platform::foundation::intValue(allCommentNumberStr_))
        setAllLoaded();
    // The comparison runs before the user's comment is replaced, and it decides between inserting
    // rows and reloading the table.
    const bool sameMine = sameComment(userCommentDataArray_, fetcher.userCommentDataArray);
    userCommentDataArray_ = fetcher.userCommentDataArray;
    if (!userCommentDataArray_.isEmpty()) {
        // The rate and text are kept to prefill the composer; if the user's comment disappears,
        // the last values stay.
        userCommentRate_ = userCommentDataArray_.first()->userCommentRate;
        userInstruction_ = userCommentDataArray_.first()->userComment;
    }
    measureNewComments(fresh);
    // Only a later page with an unchanged comment of the user's may be inserted, because that
    // comment decides the rows' offsets.
    completePage(fresh, !fresh && sameMine);
}

void PoiAllCommentViewController::measureNewComments(bool fresh)
{
    // Earlier pages keep their heights: a long list is not measured again for each page.
    if (fresh)
        listHeights_.clear();
    // listHeights_ runs parallel to poiCommentDataArray_ by index, so only rows past its current
    // length are measured.
    for (auto i = qsizetype(listHeights_.size()); i < poiCommentDataArray_.size(); ++i)
        listHeights_.push_back(
            countContentLabelHeightByString(poiCommentDataArray_[i]->userComment, PoiCommentCell::kTextWidth));
    const QString mine = userCommentDataArray_.isEmpty() ? QString() : userCommentDataArray_.first()->userComment;
    // A height of 0 also forces a measure, so the user's comment gets one after a fresh clear.
    if (mine != mineMeasuredText_ || mineHeight_ == 0) {
        mineMeasuredText_ = mine;
        mineHeight_ = countContentLabelHeightByString(mine, PoiCommentCell::kTextWidth);
    }
}

void PoiAllCommentViewController::completePage(bool fresh, bool appended)
{
    Toast::hideToastActivity(view());
    downloadNewDataFlag_ = false;
    const bool hasMine = !userCommentDataArray_.isEmpty();
    // The head's add button shows as soon as there is the user's comment or any listed one.
    addPoiCommentBtn_->setVisible(hasMine || !poiCommentDataArray_.isEmpty());
    // The user's comment can appear over the empty state, for example after commenting; the empty
    // views then give way to a table.
    if (!myTableView_ && hasMine) {
        for (int tag : {kEmptyPictureTag, kEmptyTextTag, kEmptyButtonTag})
            View::removeViewWithTag(view(), tag);
        initTableView();
    }
    // Nothing more comes for an empty list or a count that fits one page.
    if (poiCommentDataArray_.isEmpty()
        || platform::foundation::intValue(allCommentNumberStr_) <= GetPoiComment::kPageSize)
        setAllLoaded();
    // Insertion keeps the rows already shown; any other change reloads the whole table.
    if (myTableView_ && appended)
        insertNewRows();
    else if (myTableView_)
        myTableView_->reloadData();
    if (fresh)
        setAddButtonImage(platform::foundation::intValue(userCommentRate_) / 2 != 0);
}

void PoiAllCommentViewController::insertNewRows()
{
    // The rows so far stay as they are: a long list costs what its new page does.
    const int shown = myTableView_->numberOfRowsInSection(0);
    QList<platform::ui::IndexPath> added;
    for (int row = shown; row < numberOfRowsInSection(myTableView_, 0); ++row)
        added.append({0, row});
    myTableView_->insertRowsAtIndexPaths(added);
    // The card that was the last one has one after it now.
    int listIndex = 0;
    // The row before the new ones lost its closing edge when rows were added after it.
    auto *formerLast = qobject_cast<PoiCommentCell *>(myTableView_->cellForRowAtIndexPath({0, shown - 1}));
    if (formerLast && rowKind(shown - 1, &listIndex) == Row::Comment)
        setListCardEdges(formerLast, listIndex);
}

void PoiAllCommentViewController::pageFailed()
{
    if (!isViewLoaded())
        return;
    // Marking everything loaded stops scrolling from asking again after a failure.
    setAllLoaded();
    setAddButtonImage(false);
    addPoiCommentBtn_->show();
    Toast::hideToastActivity(view());
    downloadNewDataFlag_ = false;
    if (activityView_)
        activityView_->stopAnimating();
    if (QLabel *label = footLabel()) {
        label->setText(QStringLiteral("加载更多"));
        // The footer label moves to x 110 after a failure.
        label->move(kFailedFooterLabelX, label->y());
    }
    Toast::replaceToast(view(), QStringLiteral("获取评论失败"), 1.0);
}

void PoiAllCommentViewController::loadMoreWhenLast(int listIndex)
{
    // Nothing is fetched while a request is pending, once everything is loaded, or for any row but
    // the last; for a list of 20, only index 19 goes on.
    if (downloadNewDataFlag_ || isDownloadAllComment_ || listIndex != poiCommentDataArray_.size() - 1)
        return;
    if (activityView_)
        activityView_->startAnimating();
    if (QLabel *label = footLabel())
        label->setText(QStringLiteral("正在加载..."));
    downloadNewDataFlag_ = true;
    // The delayed call is held in pendingLoad_ so that going back can cancel it.
    pendingLoad_ =
        platform::foundation::after(kLoadMoreDelayMs, this, [this] { getPoiCommentDataIsFreshUserRate(false); });
}

void PoiAllCommentViewController::commentDidSuccess()
{
    // A new comment sends the panel back to the first page, which brings the user's updated
    // comment.
    commentId_ = 0;
    getPoiCommentDataIsFreshUserRate(true);
}

// --- Buttons -------------------------------------------------------------------

void PoiAllCommentViewController::clickAddCommentButton()
{
    // Both the login state and a stored token are needed; either one missing asks the user to log
    // in.
    if (!LoginState::isLoggedIn() || storedToken().isEmpty()) {
        auto *alert = new platform::ui::AlertView(QString(), QStringLiteral("您登录之后才能发表点评"), this,
                                                  QStringLiteral("取消"), {QStringLiteral("立即登录")});
        alert->show();
        return;
    }
    AnalyticsRecorder::event(QStringLiteral("poiReviewAdd"));
    poiRateView_ = new PoiRateView({92, 191, 584, 661}, QStringLiteral("取消"), QStringLiteral("发送"),
                                   platform::foundation::description(userCommentRate_), this);
    poiRateView_->setTextViewText(userInstruction_);
    poiRateView_->setPoiId(poiId_);
}

void PoiAllCommentViewController::clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(alertView);
    // Button 0 is the cancel button.
    if (buttonIndex == 0)
        return;
    // The POI panel beneath opens its own composer once the login succeeds.
    platform::foundation::UserDefaults::standard().setObject(kNoLoginWhenComment, QStringLiteral("1"));
    // Login opens 300 ms later, tied to the key window rather than to this panel, so it still
    // opens if the panel goes.
    platform::foundation::after(300, Window::keyWindow(), [] { LoginPresenter::present(new LoginViewController); });
}

void PoiAllCommentViewController::clickBackButton()
{
    // Resetting the flags, the pending load and the request first stops any late answer from
    // reaching a panel that is sliding out.
    isDownloadAllComment_ = false;
    downloadNewDataFlag_ = false;
    pendingLoad_.cancel();
    if (getPoiComment_fromServer_)
        getPoiComment_fromServer_->cancle();
    PanelStack::shared().slideOut(this, backdrop());
}

// --- Table ---------------------------------------------------------------------

double PoiAllCommentViewController::countContentLabelHeightByString(const QString &text, double width)
{
    return textHeight(text, PoiCommentCell::textFont(), width);
}

double PoiAllCommentViewController::countUsernameLabelHeightByString(const QString &text, double height)
{
    Q_UNUSED(height);
    // Despite the name, this gives the text's width in nameFont, 0 for no text; the second
    // argument is not used.
    if (text.isEmpty())
        return 0;
    return QFontMetricsF(nameFont()).horizontalAdvance(text);
}

PoiAllCommentViewController::Row PoiAllCommentViewController::rowKind(int row, int *listIndex) const
{
    *listIndex = row;
    if (userCommentDataArray_.isEmpty())
        return Row::Comment;
    *listIndex = row - 3;
    return row == 0 ? Row::MineHeading : row == 1 ? Row::Mine : row == 2 ? Row::AllHeading : Row::Comment;
}

int PoiAllCommentViewController::numberOfRowsInSection(platform::ui::TableView *, int)
{
    const int list = int(poiCommentDataArray_.size());
    if (userCommentDataArray_.isEmpty())
        return list;
    // Four comments plus the user's gives 7 rows; the user's comment alone gives 2, with no
    // heading for an empty list.
    return list > 0 ? list + 3 : 2;
}

double PoiAllCommentViewController::heightForRowAtIndexPath(platform::ui::TableView *,
                                                            const platform::ui::IndexPath &indexPath)
{
    int listIndex = 0;
    switch (rowKind(indexPath.row, &listIndex)) {
    case Row::MineHeading:
    case Row::AllHeading:
        return kHeadingHeight;
    case Row::Mine:
        // Text 30 high gives 78; text 10 high gives the minimum of 62.
        return std::max(kMinimumRowHeight, mineHeight_ + 48);
    case Row::Comment:
        break;
    }
    return std::max(kMinimumRowHeight, listHeights_.at(std::size_t(listIndex)) + 48);
}

double PoiAllCommentViewController::heightForHeaderInSection(platform::ui::TableView *, int)
{
    return kSectionGap;
}

QWidget *PoiAllCommentViewController::viewForHeaderInSection(platform::ui::TableView *, int)
{
    // A new 9-point spacer is made for each call.
    auto *header = new QWidget;
    header->resize(320, kSectionGap);
    return header;
}

std::optional<platform::ui::IndexPath>
PoiAllCommentViewController::willSelectRowAtIndexPath(platform::ui::TableView *, const platform::ui::IndexPath &)
{
    // Rows are never selected.
    return std::nullopt;
}

platform::ui::TableViewCell *
PoiAllCommentViewController::cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                   const platform::ui::IndexPath &indexPath)
{
    int listIndex = 0;
    const Row kind = rowKind(indexPath.row, &listIndex);
    if (kind == Row::Mine || kind == Row::Comment)
        return commentCell(kind == Row::Mine, listIndex);
    auto *cell = tableView->dequeueReusableCellWithIdentifier(kHeadingCell);
    if (!cell) {
        cell = new platform::ui::TableViewCell(kHeadingCell);
        cell->setSelectionStyle(platform::ui::TableViewCell::SelectionStyle::None);
        // The label is made once per heading cell and is found again by its object name when the
        // cell is reused.
        Label::add(cell, "typeLabel", {20, 20, 320, 24}, nameFont(), Qt::black);
    }
    cell->findChild<QLabel *>(QStringLiteral("typeLabel"))
        ->setText(kind == Row::MineHeading ? QStringLiteral("我的点评") : QStringLiteral("全部点评"));
    return cell;
}

PoiCommentCell *PoiAllCommentViewController::commentCell(bool mine, int listIndex)
{
    const QString identifier = mine ? kMineCell : kCommentCell;
    // The cast holds because only PoiCommentCell is made with these two identifiers.
    auto *cell = static_cast<PoiCommentCell *>(myTableView_->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new PoiCommentCell(identifier);
    if (mine) {
        // The user's card is a single card, so it gets both the top border and the closing edge.
        fillCommentCell(cell, *userCommentDataArray_.first(), mineHeight_);
        cell->initTopBorderView();
        cell->setBottomLabelColor(PoiCommentCell::ClosingEdge);
        return cell;
    }
    fillCommentCell(cell, *poiCommentDataArray_[listIndex], listHeights_.at(std::size_t(listIndex)));
    setListCardEdges(cell, listIndex);
    // Building the last list row is what asks for the next page.
    loadMoreWhenLast(listIndex);
    return cell;
}

void PoiAllCommentViewController::setListCardEdges(PoiCommentCell *cell, int listIndex)
{
    // Only the first card has a top border; only the last has the closing edge, so the list reads
    // as one framed block.
    if (listIndex == 0)
        cell->initTopBorderView();
    else
        cell->removeTopBorderView();
    const bool last = listIndex == poiCommentDataArray_.size() - 1;
    cell->setBottomLabelColor(last ? PoiCommentCell::ClosingEdge : PoiCommentCell::Line);
}

void PoiAllCommentViewController::fillCommentCell(PoiCommentCell *cell, const GetPoiComment &comment, double textHeight)
{
    QLabel *text = cell->userCommentLabel();
    text->resize(text->width(), int(std::ceil(textHeight)));
    // Text 30.2 high gives ceil 31 + 47 = 78; any text under 14 gives the minimum of 61.
    const int cardHeight = std::max(61, int(std::ceil(textHeight)) + 47);
    cell->bgView()->resize(cell->bgView()->width(), cardHeight);
    platform::net::ImageCache::setImage(cell->userImageView(), comment.userImageUrl,
                                        Images::named(QStringLiteral("comment_icon_background")));
    QLabel *name = cell->userNameLabel();
    name->setText(comment.userName);
    Label::setTextColor(name, kTextColor);
    QLabel *time = cell->userCommentTimeLabel();
    // The time follows the name, 10 points after the name's measured width.
    time->move(name->x() + int(countUsernameLabelHeightByString(comment.userName, 20)) + 10, time->y());
    text->setText(comment.userComment);
    Label::setTextColor(text, kTextColor);
    time->setText(CommentDate::text(platform::foundation::doubleValue(comment.userCommentTime)));
    cell->initCommentRateViewByRate(comment.userCommentRate);
    cell->initBorderViewWithHeight(cardHeight);
}
