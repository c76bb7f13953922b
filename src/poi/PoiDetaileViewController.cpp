/*
 * A POI detail panel with a title bar and a table. It loads the record by id and fills
 * PoiDetailSections, then serves as the table's data source and delegate, building header, info,
 * text and comment cells. Taps lead to the picture viewer, the map, the browser, the all-comments
 * panel or the comment composer. Two lock flags, clockFlag_ and flagAlternative_, are checked and
 * locked before most of these actions, so a second tap meanwhile is ignored. loadPoiData is called
 * once the view exists; only the first answer for the current id is used.
 */
#include "poi/PoiDetaileViewController.h"

#include "account/LoginPresenter.h"
#include "account/LoginViewController.h"
#include "core/CheckNetStatus.h"
#include "core/ShownCount.h"
#include "core/Toast.h"
#include "core/TovaBrowserViewController.h"
#include "core/VKAPIClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/GetMinePoiComment.h"
#include "poi/PoiAllCommentViewController.h"
#include "poi/PoiCommentCell.h"
#include "poi/PoiDetailBaseInfoCell.h"
#include "poi/PoiDetailCommentRow.h"
#include "poi/PoiDetailTextCell.h"
#include "poi/PoiHeaderCell.h"
#include "poi/PoiHeaderView.h"
#include "poi/PoiLogging.h"
#include "poi/PoiPicturesScrollerViewController.h"
#include "poi/PoiRateView.h"
#include "poi/PoiRichText.h"
#include "poi/VKMapViewController.h"
#include "poi/VKPoiData.h"
#include "poi/VKPoiDetail.h"

#include <QLabel>

using platform::services::AnalyticsRecorder;
using platform::ui::Fonts;
using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::PanelStack;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;
using platform::ui::Window;
using Kind = PoiDetailSections::Kind;

namespace {

constexpr int kCardX = 99;
constexpr int kCardWidth = 668;
constexpr QRect kTitleFrame{70, 5, 500, 30};
constexpr QRect kCentredTitleFrame{70, 12, 500, 30};
constexpr QRect kSubtitleFrame{70, 32, 500, 20};
constexpr QRect kHeaderFrame{20, 10, 630, 330};
// The table's top inset follows the scrolling this far, so that section
// headers scroll away with the rows.
constexpr double kHeaderScrollAway = 33;
// The footer appears from this many comments, one more than the kPreviewComments rows the table
// shows.
constexpr int kFooterFrom = 4;
constexpr int kMapX = 100;
constexpr QRect kComposerFrame{92, 191, 584, 661};
// Milliseconds after the composer opens before clockFlag_ lets another action through.
constexpr int kComposerUnlockMs = 300;
// The notification that opens the composer, observed once the view has appeared.
const QString kShowCommentView = QStringLiteral("showCommentView");
// A user-defaults key set when the user chooses to log in from the comment alert.
const QString kNoLoginWhenComment = QStringLiteral("nologinwhencomment");
// Each cell class has its own identifier, so a dequeued cell casts to the class being asked for.
const char *const kHeaderCellId = "cell";
const char *const kInfoCellId = "poiDetaileInfoCell";
// Tips and summary use one class under two identifiers, so each keeps cells with its own
// background.
const char *const kTipsCellId = "tipscell";
const char *const kSummaryCellId = "Summarycell";
const char *const kCommentCellId = "Commentcell";

// Returns a reused cell when the dequeued one is of class Cell. Otherwise it builds a new one that
// never shows selection. A reused cell keeps what its last row set, so every caller configures it
// in full.
template <class Cell>
Cell *reusedOrNew(TableView *tableView, const char *identifier)
{
    if (auto *cell = qobject_cast<Cell *>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(identifier))))
        return cell;
    auto *cell = new Cell(QLatin1String(identifier));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

// Picks the panels closeAllPoiPanels closes: maps, POI details and all-comments lists.
bool isPanelOfAPoiScreen(platform::ui::ViewController *panel)
{
    return qobject_cast<VKMapViewController *>(panel) || qobject_cast<PoiDetaileViewController *>(panel)
           || qobject_cast<PoiAllCommentViewController *>(panel);
}

} // namespace

// Only a panel given POI info logs its opening.
PoiDetaileViewController::PoiDetaileViewController(const std::optional<PoiInfo> &poiInfo, QObject *parent)
    : ViewController(parent)
    , poiInfoDic_(poiInfo)
    , clockFlag_(this)
    , flagAlternative_(this)
{
    if (poiInfoDic_)
        logEvent(QStringLiteral("poiDetail"));
}

PoiDetaileViewController::~PoiDetaileViewController()
{
    // Removes the observer that viewDidAppear added, so that the notification cannot call back
    // into a destroyed panel.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The header may lie outside the view while the table holds no row for it.
    delete poiHeaderView_;
}

void PoiDetaileViewController::loadPoiData(qint32 poiId)
{
    // Kept offline too: the actions need it once the panel has its details.
    poiId_ = poiId;
    // Offline, a toast is shown and no request is sent; poiId_ is already set.
    if (Toast::showNoNetworkWhenNotReachable(Window::keyWindow()))
        return;
    // Hides any earlier spinner first, so only one shows.
    Toast::hideToastActivity(view());
    Toast::makeToastActivity(view());
    // loadPoiDataDidFinish and loadPoiDataDidFail ignore any answer whose id is not poiId_.
    VKPoiData::sharedInstance().getPoiInfo(poiId, this);
}

// Closes the whole POI stack. Each backdrop tag is removed again and again until none is left,
// then the maps' own backdrops go, then every panel that isPanelOfAPoiScreen accepts.
void PoiDetaileViewController::closeAllPoiPanels()
{
    QWidget *window = Window::keyWindow();
    for (int tag : {kReaderBackdropTag, kMapBackdropTag, kAllCommentsBackdropTag})
        while (View::removeViewWithTag(window, tag)) {
        }
    PanelStack &stack = PanelStack::shared();
    // A map's backdrop goes with it, also when it was stacked without it.
    for (const auto &entry : std::as_const(stack.entries()))
        if (auto *map = qobject_cast<VKMapViewController *>(entry.get()))
            View::removeFromSuperview(map->backView());
    stack.closeAll(isPanelOfAPoiScreen);
}

QString PoiDetaileViewController::deleteRichText(const QString &text)
{
    return PoiRichText::panelText(text);
}

// The tap area fills the window behind the card, so a tap outside the card closes all POI panels.
// The table is added before the top bar so the bar lies over the table. The header view has no
// parent until a header cell holds it.
void PoiDetaileViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("poiPanel"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);

    auto *tapArea = new platform::ui::Control(root);
    tapArea->setObjectName(QStringLiteral("poiTapArea"));
    tapArea->setGeometry(root->rect());
    connect(tapArea, &platform::ui::Control::tapped, this, &PoiDetaileViewController::closeAllPoiPanels);

    QWidget *card = addCard(root);
    addTable(card);
    addTopBar(card);

    poiHeaderView_ = new PoiHeaderView(kHeaderFrame, poiInfoDic_);
    poiHeaderView_->setDelegate(this);
    setView(root);
}

QWidget *PoiDetaileViewController::addCard(QWidget *root)
{
    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("poiCard"));
    // The card is full window height, 99 from the left and 668 wide.
    card->setGeometry(kCardX, 0, kCardWidth, Window::kHeight);
    View::setBackgroundColor(card, Qt::white);
    return card;
}

void PoiDetaileViewController::addTopBar(QWidget *card)
{
    auto *topBar =
        platform::ui::ImageView::add(card, "poiTopBar", QStringLiteral("bg_poi_detail_topbar"), {0, 0, kCardWidth, 57});
    topBar->setUserInteractionEnabled(true);
    auto *closeButton = new platform::ui::Button(topBar);
    closeButton->setObjectName(QStringLiteral("poiCloseButton"));
    closeButton->setBackgroundImage(platform::ui::Images::named(QStringLiteral("btn_detail_close")));
    closeButton->setGeometry(20, 7, 40, 40);
    connect(closeButton, &platform::ui::Control::tapped, this, &PoiDetaileViewController::clickCloseButton);
    // The close button is registered on the root view, so the escape key acts like a tap on it.
    platform::ui::EscapeKey::setCloseButton(card->parentWidget(), closeButton);

    titleLabel_ = Label::add(topBar, "poiTitleLabel", kTitleFrame, Fonts::systemFont(19), Qt::black);
    subtitleLabel_ =
        Label::add(topBar, "poiSubtitleLabel", kSubtitleFrame, Fonts::systemFont(14), QColor(150, 150, 150));
    platform::ui::LayerEffect::setShadow(subtitleLabel_, {Qt::white, 1, 0, QPointF(0, 1)});
    topBar->raise();
}

void PoiDetaileViewController::addTable(QWidget *card)
{
    tableView_ = new TableView(card);
    tableView_->setObjectName(QStringLiteral("poiTable"));
    // Starts under the 57-high top bar and uses the card's full width.
    tableView_->setGeometry(0, 55, kCardWidth, 949);
    View::setBackgroundColor(tableView_, QColor(240, 240, 240));
    tableView_->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
}

// This can run at every appearance; the flag keeps the observer from being added twice.
void PoiDetaileViewController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated);
    if (observesShowCommentView_)
        return;
    observesShowCommentView_ = true;
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        this, kShowCommentView, [this](const QVariantMap &) { clickAddCommentButton(); });
}

void PoiDetaileViewController::loadPoiDataDidFinish(qint32 poiId, const std::shared_ptr<const VKPoiDetail> &detail)
{
    // Takes only the first answer for the current id, so a late or repeated answer cannot refill
    // the table.
    if (poiId != poiId_ || poiDetail_)
        return;
    poiDetail_ = detail;
    Toast::hideToastActivity(view());
    const VKPoiDetail &data = *poiDetail_;
    sections_.fill(data);
    // The header and the footer are both set only for a record with an image.
    if (!data.getPoiImage().isEmpty()) {
        poiHeaderView_->setHeaderView(data.getPoiImage(), {}, data.getPoiCommentGrade(), data.getPoiCommentCount(),
                                      data.getPoiImageCount());
        if (data.getPoiCommentCount() >= kFooterFrom)
            tableView_->setTableFooterView(makeFooter(data.getPoiCommentCount()));
    }
    showTitles(data.getPoiName(), data.getPoiEnName());
    // Reloads only after sections_ is filled, since every data-source answer reads it.
    tableView_->reloadData();
}

void PoiDetaileViewController::loadPoiDataDidFail(qint32 poiId)
{
    // After a successful load, a late failure for the same id shows no error.
    if (poiId != poiId_ || poiDetail_)
        return;
    Toast::hideToastActivity(view());
    Toast::replaceToast(view(), QStringLiteral("获取数据失败"), 1.0);
}

// The names are isolated, as on the map's title: a direction mark in one
// cannot turn the bar's text to the right.
void PoiDetaileViewController::showTitles(const QString &name, const QString &englishName)
{
    // With no name, the English name takes the title's place: black, 19 point and centred, while
    // the title label stays empty.
    if (name.isEmpty()) {
        subtitleLabel_->setText(Label::isolated(englishName));
        Label::setTextColor(subtitleLabel_, Qt::black);
        subtitleLabel_->setFont(Fonts::systemFont(19));
        subtitleLabel_->setGeometry(kCentredTitleFrame);
        return;
    }
    titleLabel_->setText(Label::isolated(name));
    // A name with no English name is centred in the bar instead of sitting above an empty
    // subtitle.
    if (englishName.isEmpty())
        titleLabel_->setGeometry(kCentredTitleFrame);
    else
        subtitleLabel_->setText(Label::isolated(englishName));
}

QWidget *PoiDetaileViewController::makeFooter(int commentCount)
{
    // The table lays its footer at its left edge, as wide as itself: the
    // button keeps the footer's 20-point inset, in line with the cards.
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("poiFooter"));
    // 20 plus the card width of 629, so the button lines up with the cards above it.
    footer->setGeometry(0, 0, 20 + 629, 47);
    auto *button = new platform::ui::Button(footer);
    button->setObjectName(QStringLiteral("poiAllCommentsButton"));
    button->setGeometry(20, 0, 629, 38);
    button->setLayer({Qt::white, 0, 1, QColor(210, 210, 210)});
    connect(button, &platform::ui::Control::tapped, this, &PoiDetaileViewController::addAllCommentListView);
    QLabel *label = Label::add(button, "poiAllCommentsLabel", {248, 10, 180, 20},
                               Fonts::fontWithName(QStringLiteral("ArialMT"), 16), Qt::black);
    // Taps on the label reach the button beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString count = ShownCount::text(commentCount, ShownCount::kPoiMost);
    // When ShownCount gives no text, the label reads without a number.
    label->setText(count.isEmpty() ? QStringLiteral("查看全部点评") : QStringLiteral("查看全部%1条点评").arg(count));
    return footer;
}

// The table's counts, titles and heights all come from sections_, so they stay in step with the
// cells.
int PoiDetaileViewController::numberOfSectionsInTableView(TableView *tableView)
{
    Q_UNUSED(tableView);
    return sections_.count();
}

int PoiDetaileViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    return sections_.rows(section);
}

TableViewCell *PoiDetaileViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    switch (sections_.kind(indexPath.section)) {
    case Kind::Header: {
        auto *cell = reusedOrNew<PoiHeaderCell>(tableView, kHeaderCellId);
        // There is one header view, which each header cell takes over in turn.
        cell->hold(poiHeaderView_);
        return cell;
    }
    case Kind::BaseInfo: {
        auto *cell = reusedOrNew<PoiDetailBaseInfoCell>(tableView, kInfoCellId);
        // Link taps in the row come back to goWeb or getPoilistInfoAndTurnToMap.
        cell->setDelegate(this);
        // The position code and the card frame are worked out for the same row, so the border and
        // the card agree.
        cell->setBaseInfoArray(sections_.baseInfoArray().at(indexPath.row), sections_.baseInfoIndex(indexPath.row));
        cell->setCard(sections_.baseInfoCard(indexPath.row));
        return cell;
    }
    case Kind::Tips:
    case Kind::Summary: {
        const Kind kind = sections_.kind(indexPath.section);
        const bool tips = kind == Kind::Tips;
        auto *cell = reusedOrNew<PoiDetailTextCell>(tableView, tips ? kTipsCellId : kSummaryCellId);
        // The height passed is the one labelHeight gave during fill, so the text fits the row's
        // height.
        cell->setText(sections_.text(kind), sections_.textHeight(kind),
                      tips ? QStringLiteral("贴士.png") : QStringLiteral("白色阴影.png"));
        return cell;
    }
    case Kind::Comments: {
        auto *cell = reusedOrNew<PoiCommentCell>(tableView, kCommentCellId);
        PoiDetailCommentRow::fill(cell, sections_, indexPath.row);
        return cell;
    }
    }
    // Every kind returns above, so this line is reached only if a kind outside the switch is
    // added.
    return nullptr;
}

double PoiDetaileViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    return sections_.rowHeight(indexPath);
}

double PoiDetaileViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    return PoiDetailSections::headerHeight(section);
}

// A new header is built on each call. Section 0 is 0 high, so its empty title stays hidden.
QWidget *PoiDetaileViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    auto *header = new QWidget;
    header->resize(320, 23);
    QLabel *label = Label::add(header, "poiSectionTitle", {20, PoiDetailSections::headerLabelY(section), 300, 23},
                               Fonts::boldSystemFont(15), Qt::black);
    label->setText(sections_.title(section));
    return header;
}

// Returns no path, so no row is ever selected.
std::optional<IndexPath> PoiDetaileViewController::willSelectRowAtIndexPath(TableView *tableView,
                                                                            const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return std::nullopt;
}

// Pulling past the top leaves the inset as it was. Otherwise it follows the scroll up to 33: an
// offset of 20 gives -20, and an offset of 100 gives -33.
void PoiDetaileViewController::scrollViewDidScroll(TableView *tableView)
{
    const double y = tableView->contentOffset().y();
    if (y < 0)
        return;
    tableView->setPinnedHeaderInset(-std::min(y, kHeaderScrollAway));
}

void PoiDetaileViewController::poiCoverTap()
{
    // Does nothing before the record has loaded or while clockFlag_ is locked.
    if (!poiDetail_ || clockFlag_.isLocked())
        return;
    logEvent(QStringLiteral("poiDetailClickImage"));
    clockFlag_.lock(true);
    const int count = poiDetail_->getPoiImageCount();
    // The viewer needs a picture count; with none, nothing is presented.
    if (count > 0)
        presentViewController(new PoiPicturesScrollerViewController(poiId_, count), true);
}

void PoiDetaileViewController::poiMapTap()
{
    doTurntoMap(poiInfoDic_);
}

void PoiDetaileViewController::getPoilistInfoAndTurnToMap()
{
    doTurntoMap(poiInfoDic_);
    logEvent(QStringLiteral("poiDetailClickAddress"));
}

// Checks run in this order: flagAlternative_ is checked and locked, then the network, then the
// coordinates, and clockFlag_ is checked last. A map opens only when all of them pass.
void PoiDetaileViewController::doTurntoMap(const std::optional<PoiInfo> &poiInfo)
{
    if (flagAlternative_.isLocked())
        return;
    flagAlternative_.lock(true);
    // A status below 1 counts as no network.
    if (CheckNetStatus::checkMyNetStatus() < 1) {
        Toast::replaceToast(view(), QStringLiteral("请检查网络连结"), 1.0);
        return;
    }
    // The map needs both lat and lng values.
    if (!poiInfo || poiInfo->value(QStringLiteral("lat")).isEmpty()
        || poiInfo->value(QStringLiteral("lng")).isEmpty()) {
        Toast::replaceToast(view(), QStringLiteral("没有地图数据"), 1.0);
        return;
    }
    if (clockFlag_.isLocked())
        return;
    clockFlag_.lock(true);
    logEvent(QStringLiteral("poiDetailClickMap"));
    auto *map = new VKMapViewController;
    map->initPinarrayWithDic(*poiInfo);
    map->setShowPopViewFlag(true);
    map->setIsFromReadVCAndOnlyOnePoint(true);
    map->setRegion();
    map->setNavigationTitle(poiInfo->value(QStringLiteral("_chineseTitle")));
    // The map is pushed 100 from the left with no backdrop; closeAllPoiPanels later removes its
    // own back view.
    PanelStack::shared().push(map, kMapX, nullptr);
}

void PoiDetaileViewController::addAllCommentListView()
{
    if (!poiDetail_ || clockFlag_.isLocked())
        return;
    clockFlag_.lock(true);
    logEvent(QStringLiteral("poiDetailClickAllreview"));
    // The comment count goes as text, and closeAllPoiPanels is handed over as the way for that
    // panel to close everything.
    PoiAllCommentViewController::open(poiId_, QString::number(poiDetail_->getPoiCommentCount()),
                                      &PoiDetaileViewController::closeAllPoiPanels);
}

void PoiDetaileViewController::clickCloseButton()
{
    PanelStack::shared().slideOut(this, backView_);
}

void PoiDetaileViewController::goWeb(const QString &site)
{
    if (flagAlternative_.isLocked())
        return;
    flagAlternative_.lock(true);
    // An empty address means the scheme cannot be opened; only a warning is logged, and no event
    // is logged.
    const QUrl address = TovaBrowserViewController::webAddress(QUrl(site));
    if (address.isEmpty()) {
        qCWarning(lcPoi) << "the POI panel opens no site of the scheme" << QUrl(site).scheme();
        return;
    }
    auto *browser = new TovaBrowserViewController(address);
    browser->setModal(true);
    browser->setEnabledSafari(true);
    presentViewController(browser, true);
    logEvent(QStringLiteral("poiDetailClickUrl"));
}

// Logged-out users get an alert, answered in didDismissWithButtonIndex. Otherwise the user's
// earlier comment is fetched: success opens the composer, and failure unlocks clockFlag_.
void PoiDetaileViewController::clickAddCommentButton()
{
    if (!poiDetail_)
        return;
    if (!VKAPIClient::sharedAPIClient().isAuthenticated()) {
        auto *alert = new platform::ui::AlertView({}, QStringLiteral("您还没有登录，请先登录！"), this,
                                                  QStringLiteral("取消"), {QStringLiteral("登录")});
        alert->setTag(kLoginAlertTag);
        alert->show();
        return;
    }
    if (clockFlag_.isLocked())
        return;
    clockFlag_.lock(false);
    getMinePoiCommentData([this] { openComposer(); }, [this] { clockFlag_.unlock(); });
    logEvent(QStringLiteral("poiDetailClickAddReview"));
}

void PoiDetaileViewController::openComposer()
{
    // The composer opens with the earlier comment's rate and text, or with 0 and empty text after
    // a failed fetch.
    auto *composer =
        new PoiRateView(kComposerFrame, QStringLiteral("取消"), QStringLiteral("发送"), userCommentRate_, this);
    composer->setGetDataFlag(true);
    composer->setTextViewText(userInstruction_);
    composer->setPoiId(poiId_);
    clockFlag_.unlockAfter(kComposerUnlockMs);
}

void PoiDetaileViewController::getMinePoiCommentData(std::function<void()> completion, std::function<void()> failed)
{
    // The request keeps the fetcher alive until it has answered.
    auto mine = std::make_shared<GetMinePoiComment>();
    // The raw pointer is read only inside the callbacks, and mine stays alive for as long as the
    // request holds it.
    GetMinePoiComment *fetched = mine.get();
    mine->getMineCommentByClientid(
        platform::services::Settings::value(QStringLiteral("CLIENT_ID")), poiId_,
        [this, fetched, completion = std::move(completion)] {
            // Without an earlier comment the rate holds no number: the composer reads 0.
            userCommentRate_ = fetched->userCommentRate.toString();
            userInstruction_ = fetched->userComment;
            completion();
        },
        [this, failed = std::move(failed)] {
            // A failure also clears any rate and text kept from an earlier fetch.
            userCommentRate_ = QStringLiteral("0");
            userInstruction_.clear();
            failed();
        },
        this);
}

void PoiDetaileViewController::didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    // Acts only on the login alert's button 1; any other alert or button does nothing.
    if (alertView->tag() != kLoginAlertTag || buttonIndex != 1)
        return;
    platform::foundation::UserDefaults::standard().setObject(kNoLoginWhenComment, QStringLiteral("1"));
    LoginPresenter::present(new LoginViewController);
}

// When POI info is present, each event carries its cateid value.
void PoiDetaileViewController::logEvent(const QString &name) const
{
    if (poiInfoDic_)
        AnalyticsRecorder::event(name, poiInfoDic_->value(QStringLiteral("cateid")));
    else
        AnalyticsRecorder::event(name);
}
