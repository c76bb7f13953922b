/*
 * Drives the more panel's grouped table as its own data source and delegate, in three sections:
 * the about card, the account rows under the action strip, and the apps rows. The app list is
 * fetched on each appearance until one fetch succeeds, and is then kept. The refresh notification
 * is observed only while the panel shows, and it reloads the table after a login or logout. The
 * strip's share and command-guide actions share one menu, made on first use; the share action also
 * reuses one popover.
 */
#include "library/VKMoreViewController.h"

#include "account/AccountNotifications.h"
#include "account/LoginPresenter.h"
#include "account/LoginState.h"
#include "account/LoginViewController.h"
#include "account/ShareKitViewController.h"
#include "core/GetMoreApp.h"
#include "core/Toast.h"
#include "library/BaseModalView.h"
#include "library/VKMoreAppTableViewController.h"
#include "library/VKMoreBottomCell.h"
#include "library/VKMoreMiddleCell.h"
#include "library/VKMoreViewHeaderCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Popover.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLabel>

using platform::foundation::NotificationCenter;
using platform::services::AnalyticsRecorder;
using platform::ui::Button;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;
using platform::ui::Window;

const QString VKMoreViewController::kHideCommandGuideKey = QStringLiteral("hideCommandGuide");

namespace {

// The order is the table's order: About 0, Account 1, Apps 2. kSectionCount must match it.
enum Section { About, Account, Apps };
constexpr int kSectionCount = 3;
constexpr double kAboutHeight = 280;
constexpr double kTextRowHeight = 40;
// Added to the icon rows' height, so two rows of icons give 2 × 100 + 47 = 247.
constexpr double kStripHeightBesideIcons = 47;
// Height of the account section's header, which holds the 70-high action strip.
constexpr double kActionStripHeight = 73;

const QString kHeaderIdentifier = QStringLiteral("moreHeaderCell");
const QString kMiddleIdentifier = QStringLiteral("moreMiddleCell");
const QString kBottomIdentifier = QStringLiteral("moreBottomCell");
const QString kShareImage = QStringLiteral("home_share");
// The system's grey, for the update row.
const QColor kUpdateRowText(128, 128, 128);

// Read from settings on every call, so both share texts follow a changed address.
QString productLink()
{
    return platform::services::Settings::value(QStringLiteral("PRODUCT_WEB_URL"));
}

QString mailText()
{
    // The mail body given to the share menu, ending with the product address.
    return QStringLiteral("Hi~\n\n我在iPad上下载了#栾舟途笺#App，据说是传说中超实用的出境旅行指南APP哦~"
                          "以后出国旅行再也不用带厚厚的指南书或拿一叠打印纸了！ "
                          "离线地图、景点、交通、旅行TIPS神马的都有，非常精简实用， "
                          "也推荐给你哦。！\n\n栾舟途笺App是一款为出国自助游旅行者量身定制的原创旅行指南，地图、交通、"
                          "美食、酒店、购物等信息应有尽有；而且有千万栾舟网友在世界各地反馈最新最准确的当地旅行信息，保"
                          "证途笺内容的详实准确；还可以给你中国人视角的当地旅行忠告，避免旅行中出现一些“囧事”呢~"
                          "\n\n栾舟途笺App有iPhone、Android和iPad版本，下载地址是")
           + productLink() + QStringLiteral("，快来下载看看吧！");
}

QString sinaText()
{
    // The shorter Weibo text, also ending with the product address.
    return QStringLiteral(
               "我在iPad上下载了@栾舟网 "
               "的#栾舟途笺#App，据说是传说中超实用的出境旅行指南哦~以后出国旅行再也不用带厚厚的指南书或拿一叠打印纸了~"
               "！离线地图、景点、交通、旅行TIPS神马的都有，大家有兴趣也可以来看看，下载戳这里 ")
           + productLink();
}

} // namespace

VKMoreViewController::VKMoreViewController(QObject *parent)
    : ViewController(parent)
{
}

void VKMoreViewController::loadView()
{
    // A fixed frame for the root. The table fills it and uses this controller as both data source
    // and delegate.
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("moreView"));
    root->setGeometry(170, 44, 598, 960);
    View::setBackgroundColor(root, Qt::transparent);
    tableView_ = new TableView(TableView::Style::Grouped, root);
    tableView_->setObjectName(QStringLiteral("moreTableView"));
    tableView_->setGeometry(root->rect());
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    setView(root);
    CoachMark::showOnce(QStringLiteral("command_guide"), kHideCommandGuideKey, this, QStringLiteral("commandGuide"));
}

void VKMoreViewController::viewWillAppear(bool animated)
{
    Q_UNUSED(animated);
    // Fetches only while no list has arrived. If the panel appears again while a fetch is still
    // pending, another fetch starts, and only the first answer is kept.
    if (!moreApps_)
        getMoreAppData();
    // Observed only while the panel shows; viewWillDisappear removes it, so a notification posted
    // while hidden reloads nothing.
    NotificationCenter::defaultCenter().addObserver(this, kRefreshMoreTableviewNotification,
                                                    [this](const QVariantMap &) { refreshTableView(); });
}

void VKMoreViewController::viewWillDisappear(bool animated)
{
    Q_UNUSED(animated);
    NotificationCenter::defaultCenter().removeObserver(this, kRefreshMoreTableviewNotification);
}

void VKMoreViewController::refreshTableView()
{
    // Does nothing before the view is loaded, while tableView_ is still null.
    if (tableView_)
        tableView_->reloadData();
}

// A failed fetch reports nothing: the strip stays empty until a later appearance.
void VKMoreViewController::getMoreAppData()
{
    GetMoreApp::getMoreAppFinished(
        [this](const QList<platform::foundation::JsonValue> &entries) {
            // The first list to arrive is kept; later answers only reload.
            if (!moreApps_)
                moreApps_ = entries;
            refreshTableView();
        },
        {}, this);
}

// The table owns its section views until its next load, so each load gets a new strip.
QWidget *VKMoreViewController::initSectionHeaderView()
{
    // The strip sits 15 in from the left and is as wide as the view. The rounded grey box inside
    // it holds the three buttons.
    auto *header = new QWidget;
    auto *strip = new QWidget(header);
    strip->setGeometry(15, 0, view()->width(), 70);
    auto *box = new QWidget(strip);
    box->setObjectName(QStringLiteral("moreActionBox"));
    box->setGeometry(33, 10, 532, 44);
    box->setStyleSheet(QStringLiteral("#moreActionBox { background: rgba(222, 222, 222, 153); border-radius: 8px; }"));
    // Without this attribute a plain QWidget does not paint its style-sheet background or rounded
    // corners.
    box->setAttribute(Qt::WA_StyledBackground);
    shareButton_ = addStripButton(box, "btn_more_share", 6);
    connect(shareButton_, &Button::tapped, this, &VKMoreViewController::toWeiBo);
    // Placed 13 past the share button's right edge. QRect::right() is one less than left plus
    // width, hence the + 1.
    Button *feedback = addStripButton(box, "btn_more_feedback", shareButton_->geometry().right() + 1 + 13);
    connect(feedback, &Button::tapped, this, &VKMoreViewController::toEmail);
    // Placed 125 in from the box's right edge, so with the box 532 wide it sits at x = 407.
    Button *please = addStripButton(box, "btn_more_please", box->width() - 125);
    connect(please, &Button::tapped, this, &VKMoreViewController::clickCommandGuideButton);
    midSectionHeaderView_ = header;
    return header;
}

Button *VKMoreViewController::addStripButton(QWidget *box, const char *image, int x)
{
    // The button takes the image's own size and sits 5 down in the box.
    const QPixmap picture = platform::ui::Images::named(QLatin1String(image));
    auto *button = new Button(box);
    button->setObjectName(QLatin1String(image));
    button->setImage(picture);
    button->setGeometry(QRect(QPoint(x, 5), picture.size()));
    return button;
}

int VKMoreViewController::numberOfSectionsInTableView(TableView *tableView)
{
    Q_UNUSED(tableView);
    return kSectionCount;
}

int VKMoreViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    // About has one row. Account has two (log-in or log-out, then update), and so does Apps (the
    // strip, then the full-list row).
    return section == About ? 1 : 2;
}

double VKMoreViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    if (indexPath.section == About)
        return kAboutHeight;
    // For example, 13 entries take 3 icon rows, giving 3 × 100 + 47 = 347. With no list yet there
    // are 0 rows, giving 47.
    if (indexPath.section == Apps && indexPath.row == 0)
        return VKMoreBottomScrollCell::kIconRowHeight * VKMoreBottomScrollCell::iconRowCount(moreApps_)
               + kStripHeightBesideIcons;
    return kTextRowHeight;
}

double VKMoreViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    // Only the account section has a header; the other sections get zero height and no view.
    return section == Account ? kActionStripHeight : 0;
}

QWidget *VKMoreViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    // Every call builds a new strip, so shareButton_ points at the latest one.
    return section == Account ? initSectionHeaderView() : nullptr;
}

TableViewCell *VKMoreViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == About) {
        auto *cell =
            static_cast<VKMoreViewHeaderCell *>(tableView->dequeueReusableCellWithIdentifier(kHeaderIdentifier));
        if (!cell)
            cell = new VKMoreViewHeaderCell(kHeaderIdentifier);
        // Set again on each reuse, so the card presents its browser from the current home screen.
        cell->setCurrentVC(homeViewController_);
        return cell;
    }
    if (indexPath.section == Apps && indexPath.row == 0) {
        // Made afresh each time, so it never holds the icons of an earlier list.
        auto *cell = new VKMoreBottomScrollCell;
        cell->initMoreAppData(moreApps_);
        return cell;
    }
    return textCell(tableView, indexPath);
}

TableViewCell *VKMoreViewController::textCell(TableView *tableView, const IndexPath &indexPath)
{
    const bool bottom = indexPath.section == Apps;
    // The apps text row uses the bottom cell and the account rows use the middle cell, each
    // dequeued by its own identifier.
    const QString &identifier = bottom ? kBottomIdentifier : kMiddleIdentifier;
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = bottom ? static_cast<TableViewCell *>(new VKMoreBottomCell(identifier))
                      : static_cast<TableViewCell *>(new VKMoreMiddleCell(identifier));
    QLabel *text = cell->textLabel();
    // Font, colour and selection are set on every call, because a dequeued middle cell may last
    // have served the other account row.
    text->setFont(platform::ui::Fonts::systemFont(16));
    const bool updateRow = indexPath.section == Account && indexPath.row == 1;
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                            .arg((updateRow ? kUpdateRowText : QColor(Qt::black)).name()));
    // The update row is grey and shows no highlight; didSelectRowAtIndexPath gives it no action.
    cell->setSelectionStyle(updateRow ? TableViewCell::SelectionStyle::None : TableViewCell::SelectionStyle::Default);
    if (bottom)
        text->setText(QStringLiteral("更多推荐应用"));
    else if (updateRow)
        text->setText(QStringLiteral("立即更新到最新版本"));
    else
        text->setText(LoginState::isLoggedIn() ? QStringLiteral("登出") : QStringLiteral("登录注册"));
    return cell;
}

void VKMoreViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Only the login row and the full-list row act; every selected row, including the others, is
    // then deselected.
    if (indexPath == IndexPath{Account, 0}) {
        if (LoginState::isLoggedIn())
            confirmLogOut();
        else
            logIn();
    } else if (indexPath == IndexPath{Apps, 1}) {
        AnalyticsRecorder::event(QStringLiteral("moreClickRecApp"));
        popMoreAppView();
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void VKMoreViewController::confirmLogOut()
{
    (new platform::ui::AlertView(QString(), QStringLiteral("确认登出?"), this, QStringLiteral("取消"),
                                 {QStringLiteral("确定")}))
        ->show();
}

void VKMoreViewController::didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(alertView);
    // Cancel, index 0, does nothing.
    if (buttonIndex == 1)
        logOut();
}

void VKMoreViewController::logOut()
{
    AnalyticsRecorder::event(QStringLiteral("moreClickLogout"));
    LoginState::logOut();
    // The table is refreshed through the notification rather than directly, so every observer,
    // this panel among them while it shows, reloads.
    NotificationCenter::defaultCenter().post(kRefreshMoreTableviewNotification);
}

// A login that succeeds posts the refresh notification, which turns the row.
void VKMoreViewController::logIn()
{
    AnalyticsRecorder::event(QStringLiteral("moreClickLogin"));
    LoginPresenter::present(new LoginViewController);
}

void VKMoreViewController::popMoreAppView()
{
    // Offline, the toast shows on the key window and the list does not open.
    if (Toast::showNoNetworkWhenNotReachable(Window::keyWindow()))
        return;
    (new VKMoreAppTableViewController)->show();
}

ShareKitViewController *VKMoreViewController::takeShareMenu()
{
    // Made on first use and then reused by both strip actions. The QPointer clears if the menu is
    // destroyed, and the next call makes a new one.
    if (!lightVC_)
        lightVC_ = new ShareKitViewController(this);
    return lightVC_;
}

void VKMoreViewController::toWeiBo()
{
    AnalyticsRecorder::event(QStringLiteral("goodappClick"));
    ShareKitViewController *menu = takeShareMenu();
    // Texts, image, presenter and title are set on every share, before the menu shows its table.
    menu->setMore_flag(true);
    menu->setShareText(mailText());
    menu->setSinaText(sinaText());
    menu->setShareImage(platform::ui::Images::named(kShareImage).toImage());
    menu->setCurrentVC(homeViewController_);
    menu->setBarTitle(QStringLiteral("如果你喜欢栾舟途笺，你可以："));
    menu->showInTableView();
    // The popover is made once, and its content size is set again before each showing.
    if (!popVC_)
        popVC_ = new platform::ui::Popover(menu, this);
    menu->setPopVC(popVC_);
    popVC_->setPopoverContentSize(kPopoverSize);
    if (shareButton_)
        popVC_->presentPopoverFromRect(shareButton_->rect().adjusted(0, 0, 0, -8), shareButton_,
                                       platform::ui::PopoverArrowDirection::Up, true);
}

void VKMoreViewController::toEmail()
{
    // Offline, the toast shows over this view, and neither the event nor the form follows.
    if (Toast::showNoNetworkWhenNotReachable(view()))
        return;
    AnalyticsRecorder::event(QStringLiteral("moreClickFeedback"));
    auto *form = new BaseModalView(QRect(0, 0, 660, 458));
    form->setTitleText(BaseModalView::kFeedbackTitle);
    form->show();
}

// Offline the menu's own guard stops the Weibo step after this toast.
void VKMoreViewController::clickCommandGuideButton()
{
    Toast::showNoNetworkWhenNotReachable(Window::keyWindow());
    ShareKitViewController *menu = takeShareMenu();
    AnalyticsRecorder::event(QStringLiteral("moreClickWant"));
    // Only the Weibo text and image are set here; the menu keeps its other settings from any
    // earlier share.
    menu->setSinaText(QStringLiteral("天灵灵，地灵灵，万能的@栾舟网 途笺编辑快快帮我变出#栾舟途笺#之..."));
    menu->setShareImage(platform::ui::Images::named(kShareImage).toImage());
    menu->toWeiBo();
}
