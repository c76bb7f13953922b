/*
 * Builds the share menu's rows from the mode flags, puts them in a fresh table, and on a choice
 * dismisses the popover and runs that row's action. Titles come from dataArray_ and shareMethod_,
 * while icons and actions come from rowAt, and both are looked up by the same row index. The Weibo
 * action makes a new engine and opens the compose panel once it is logged in. The mail action
 * writes the picture under the caches folder and hands the mail over. Commenting needs a login,
 * offered through an alert, and the error report goes to the opener the library installed.
 */
#include "account/ShareKitViewController.h"

#include "account/AccountLogging.h"
#include "account/LoginPresenter.h"
#include "account/LoginState.h"
#include "account/LoginViewController.h"
#include "account/VKNewCommentsViewController.h"
#include "account/weibo/WBEngine.h"
#include "account/weibo/WBSendView.h"
#include "core/PlaceInterface.h"
#include "core/RatingKeys.h"
#include "core/Toast.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/MailHandoff.h"
#include "platform/services/Settings.h"
#include "platform/services/StorePages.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <vector>

using platform::foundation::AtomicFile;
using platform::services::MailHandoff;
using platform::services::Settings;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::Window;

namespace {

// A bar title equal to this one marks a plain share menu, which gets no store-review row; any
// other title adds it in front of the shares.
const QString kShareTitle = QStringLiteral("分享途笺");
// Subject of the more-panel mail; the reader and detail modes use mailSubject_ instead.
const QString kMoreMailSubject = QStringLiteral("嘿！给你推荐一款好用的旅行指南APP“栾舟途笺”");
constexpr int kIconSize = 24;
// Pause between the alert's login button and presenting the login screen.
constexpr int kLoginDelayMs = 400;

// One opener shared by every menu, created empty on first use, so the error row does nothing until
// setErrorReportOpener is called.
ShareKitViewController::ErrorReportOpener &errorReportOpener()
{
    static ShareKitViewController::ErrorReportOpener opener;
    return opener;
}

void showToast(const QString &message)
{
    // Replaces any toast on the key window and shows for 1.5 seconds.
    Toast::replaceToast(Window::keyWindow(), message, 1.5);
}

// The offline guard of the network rows: true (after the toast) when offline.
bool offline()
{
    return Toast::showNoNetworkWhenNotReachable(Window::keyWindow());
}

QString weiboSetting(const char *name)
{
    return Settings::value(QLatin1String(name));
}

} // namespace

enum class ShareKitViewController::Action { Comment, ErrorReport, Weibo, Mail, StoreReview };

struct ShareKitViewController::Row {
    const char *icon;
    bool animatedDismiss;
    Action action;
};

void ShareKitViewController::setErrorReportOpener(ErrorReportOpener opener)
{
    errorReportOpener() = std::move(opener);
}

ShareKitViewController::ShareKitViewController(QObject *parent)
    : ViewController(parent)
{
}

ShareKitViewController::~ShareKitViewController() = default;

void ShareKitViewController::loadView()
{
    auto *view = new QWidget;
    view->resize(kWidth, 231);
    setView(view);
}

// Icons and actions are fixed by mode and row; the texts come from the lists.
const ShareKitViewController::Row *ShareKitViewController::rowAt(int row) const
{
    // Reader mode has four rows, and only its two shares dismiss the popover with animation.
    static const std::vector<Row> reader{{"commentIcon", false, Action::Comment},
                                         {"jiucuo", false, Action::ErrorReport},
                                         {"sinashareicon", true, Action::Weibo},
                                         {"youjian", true, Action::Mail}};
    static const std::vector<Row> detail{{"sinashareicon", false, Action::Weibo}, {"youjian", true, Action::Mail}};
    static const std::vector<Row> more{{"appstore", false, Action::StoreReview},
                                       {"sinashareicon", false, Action::Weibo},
                                       {"youjian", true, Action::Mail}};
    // The reader flag wins over detail; with neither set the more list is used, and moreFlag_
    // itself is not read here.
    const std::vector<Row> &rows = readFlag_ ? reader : detail_ ? detail : more;
    // An index outside the mode's list gets nullptr, so that row has no icon and does nothing when
    // chosen.
    return row >= 0 && row < int(rows.size()) ? &rows[row] : nullptr;
}

void ShareKitViewController::showInTableView()
{
    // Only the reader gets the comment and error titles ahead of the shares.
    dataArray_.clear();
    if (readFlag_)
        dataArray_ << QStringLiteral("发表评论") << QStringLiteral("纠错");
    shareMethod_ = QStringList{QStringLiteral("通过新浪微博分享"), QStringLiteral("通过邮件分享")};
    // Example: in more mode with any title but the share title, the rows are store review, Weibo
    // and mail, so there are three titles and the table is 3 * 38 = 114 points high.
    if (barTitle_ != kShareTitle)
        shareMethod_.prepend(QStringLiteral("去AppStore评价"));

    // Deleting through the QPointer does nothing on the first call or when the old table is
    // already gone.
    delete tableView_.data();
    tableView_ = new TableView(view());
    tableView_->setObjectName(QStringLiteral("shareTable"));
    // The height covers every title at 38 points each, so all rows fit without scrolling.
    tableView_->setGeometry(0, 0, kWidth, kRowHeight * int(rowTitles().size()));
    platform::ui::View::setBackgroundColor(tableView_, Qt::white);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    tableView_->reloadData();
}

int ShareKitViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(rowTitles().size());
}

double ShareKitViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return kRowHeight;
}

TableViewCell *ShareKitViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    // A new cell on each call; none is reused.
    auto *cell = new TableViewCell;
    QLabel *text = cell->textLabel();
    text->setText(rowTitles().value(indexPath.row));
    text->setFont(platform::ui::Fonts::fontWithName(QStringLiteral("ArialMT"), 15));
    text->setStyleSheet(QStringLiteral("color: rgb(100, 100, 100); background: transparent;"));
    // The text starts past the icon: 24 points of icon plus 10 of margin.
    text->setIndent(kIconSize + 10);
    if (const Row *row = rowAt(indexPath.row)) {
        auto *icon = new QLabel(cell);
        icon->setObjectName(QStringLiteral("shareIcon"));
        icon->setProperty("imageName", QLatin1String(row->icon));
        icon->setPixmap(platform::ui::Images::named(QLatin1String(row->icon))
                            .scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The icon sits 10 points from the left and is centred in the row: (38 - 24) / 2 = 7
        // points from the top.
        icon->setGeometry(10, (kRowHeight - kIconSize) / 2, kIconSize, kIconSize);
    }
    return cell;
}

std::optional<IndexPath> ShareKitViewController::willSelectRowAtIndexPath(TableView *tableView,
                                                                          const IndexPath &indexPath)
{
    Q_UNUSED(tableView);
    const Row *row = rowAt(indexPath.row);
    // The popover goes before the action runs, animated only for rows marked so; with no row it
    // goes without animation.
    if (popVC_)
        popVC_->dismissPopoverAnimated(row && row->animatedDismiss);
    if (row)
        runAction(*row);
    // Returning no index keeps the row from staying selected.
    return std::nullopt;
}

void ShareKitViewController::runAction(const Row &row)
{
    switch (row.action) {
    case Action::Comment:
        toNewComment();
        break;
    case Action::ErrorReport:
        toError();
        break;
    case Action::Weibo:
        toWeiBo();
        break;
    case Action::Mail:
        toEmail();
        break;
    case Action::StoreReview:
        commentApp();
        break;
    }
}

void ShareKitViewController::commentApp()
{
    auto &defaults = platform::foundation::UserDefaults::standard();
    // The key is written before the page opens, whether or not a review follows.
    defaults.setObject(RatingKeys::commentKey(), QStringLiteral("1"));
    platform::services::StorePages::openReviewPage();
}

void ShareKitViewController::sendTrack(const QString &type) const
{
    // Each track carries the guide ID as the opener set it, or an empty one if it was never set.
    PlaceInterface::addTrack(type, guideID_);
}

void ShareKitViewController::toWeiBo()
{
    if (offline())
        return;
    // A fresh engine on every tap; assigning it destroys the earlier one together with any login
    // that engine was running.
    engine_ = std::make_unique<WBEngine>(weiboSetting("WEIBO_APP_KEY"), weiboSetting("WEIBO_APP_SECRET"));
    engine_->setDelegate(this);
    engine_->setIsUserExclusive(false);
    // A missing or expired authorization starts the engine's login; the panel then opens only when
    // engineDidLogIn is called.
    if (!engine_->isLoggedIn() || engine_->isAuthorizeExpired()) {
        engine_->logIn();
        return;
    }
    // When already logged in, engineDidLogIn runs on a later turn, and only if no later tap has
    // replaced the engine in the meantime.
    WBEngine *engine = engine_.get();
    platform::foundation::after(0, this, [this, engine] {
        if (engine == engine_.get())
            engineDidLogIn(engine);
    });
}

void ShareKitViewController::engineDidLogIn(WBEngine *engine)
{
    Q_UNUSED(engine);
    // The panel gets the Weibo text and picture as they are now; the share is tracked when the
    // panel opens, not when it sends.
    auto *panel =
        new WBSendView(weiboSetting("WEIBO_APP_KEY"), weiboSetting("WEIBO_APP_SECRET"), sinaText_, shareImage_);
    panel->setDelegate(this);
    panel->show(true);
    sendTrack(QStringLiteral("sinashare"));
}

void ShareKitViewController::didFailToLogInWithError(WBEngine *engine, const WBError &error)
{
    Q_UNUSED(engine);
    // The error's domain and code go only to the log; the user sees the plain toast.
    qCWarning(lcAccount).noquote() << "didFailToLogInWithError:" << error.domain << error.code;
    showToast(QStringLiteral("登录失败！"));
}

void ShareKitViewController::sendViewDidFinishSending(WBSendView *view)
{
    view->hide(true);
    showToast(QStringLiteral("微博发送成功！"));
}

void ShareKitViewController::didFailWithError(WBSendView *view, const WBError &error)
{
    view->hide(true);
    // 20019: Weibo refuses a status that repeats an earlier one.
    showToast(error.weiboErrorCode() == 20019 ? QStringLiteral("您已经分享过啦。") : QStringLiteral("微博发送失败！"));
}

// A missing or expired authorization closes the panel with no toast.
void ShareKitViewController::sendViewNotAuthorized(WBSendView *view)
{
    view->hide(true);
}

void ShareKitViewController::sendViewAuthorizeExpired(WBSendView *view)
{
    view->hide(true);
}

QString ShareKitViewController::mailAttachmentPath()
{
    return platform::foundation::Folders::caches() + QStringLiteral("/MailShare/Share.png");
}

// The picture stays readable to this user alone while the mail program may
// still pick it up after the hand-off.
QString ShareKitViewController::writeMailAttachment(const QImage &picture)
{
    const QString path = mailAttachmentPath();
    // The folder is limited to its owner, not only the file.
    const QString folder = QFileInfo(path).absolutePath();
    // The steps run in order and the first failure stops the rest: no folder, no owner-only
    // permissions or a failed PNG write each give the empty path.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !AtomicFile::write(path, [&picture](QIODevice &file) { return picture.save(&file, "PNG"); })) {
        qCWarning(lcAccount, "the mail's picture could not be written");
        return {};
    }
    return path;
}

QString ShareKitViewController::mailSubjectOfMode() const
{
    return readFlag_ || detail_ ? mailSubject_ : kMoreMailSubject;
}

void ShareKitViewController::toEmail()
{
    // Without a mail account nothing is written, and the no-account toast shows.
    if (!MailHandoff::canSendMail()) {
        mailHandedOver(MailHandoff::Outcome::NoMailAccount);
        return;
    }
    // Without a picture the mail goes over by itself, reported as one with a picture is.
    const QString path = shareImage_.isNull() ? QString() : writeMailAttachment(shareImage_);
    // A picture that could not be written stops the share, and only the log records it.
    if (!shareImage_.isNull() && path.isEmpty())
        return;
    // The hand-off reports its outcome later through mailHandedOver.
    MailHandoff::composeWithAttachment(mailSubjectOfMode(), shareText_, path, this,
                                       [this](MailHandoff::Outcome outcome) { mailHandedOver(outcome); });
}

void ShareKitViewController::mailHandedOver(MailHandoff::Outcome outcome)
{
    if (outcome == MailHandoff::Outcome::NoMailAccount)
        showToast(QStringLiteral("您尚未对设备配置邮箱账户,请配置后再试"));
    else
        sendTrack(QStringLiteral("mailshare"));
}

void ShareKitViewController::toNewComment()
{
    if (offline())
        return;
    // When logged in, the composer opens over the key window for the set guide; otherwise an alert
    // asks first, with this menu as its delegate.
    if (LoginState::isLoggedIn()) {
        auto *composer = new VKNewCommentsViewController;
        composer->setGuide(guide_);
        Window::keyWindow()->addSubview(composer);
        return;
    }
    auto *alert = new platform::ui::AlertView(QString(), QStringLiteral("您还没有登录，请先登录！"), this,
                                              QStringLiteral("取消"), {QStringLiteral("登录")});
    alert->show();
}

void ShareKitViewController::clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(alertView);
    // Index 0 is the cancel button; the only other button, login, goes on.
    if (buttonIndex == 0)
        return;
    qCDebug(lcAccount, "需要登录");
    platform::foundation::after(kLoginDelayMs, this, [this] { login(); });
}

void ShareKitViewController::login()
{
    auto *screen = new LoginViewController;
    // Detail wins over more, and the reader flag is passed in every case.
    if (detail_)
        screen->setDetail(true);
    else if (moreFlag_)
        screen->setMore_flag(true);
    screen->setRead_flag(readFlag_);
    LoginPresenter::present(screen);
}

void ShareKitViewController::toError()
{
    if (offline())
        return;
    // The opener gets the name, page and update strings as they were set, or empty ones if they
    // were not.
    if (errorReportOpener())
        errorReportOpener()(guideName_, pageNum_, updateTime_);
}
