/*
 * Drives the program from launch to exit and answers the platform's lifecycle, push, messaging and
 * alert callbacks. didFinishLaunchingWithOptions builds the window and holds the network until
 * finishLaunchingAfterFirstPaint runs. That method is reached by the window's first paint or by a
 * timer, whichever comes first, and the emptied networkHold_ turns the later call into a no-op.
 * Each push alert and the rating prompt carries a tag, and didDismissWithButtonIndex uses that tag
 * to choose what to do, reading pushUrl_ or operation_ as left by the notification. The counter
 * versionChecks_ lets only the newest version check show or remove the shared update screen.
 */
#include "app/AppDelegate.h"

#include "account/LoginState.h"
#include "account/ShareKitViewController.h"
#include "app/UpdateViewController.h"
#include "core/DataAdapter.h"
#include "core/DownloadManageQueue.h"
#include "core/PlaceInterface.h"
#include "core/RatingKeys.h"
#include "core/Toast.h"
#include "core/VKAPIClient.h"
#include "core/VKCheckVersion.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "core/VKOperation.h"
#include "library/BaseModalView.h"
#include "library/DetailDownloadGate.h"
#include "library/HomeViewController.h"
#include "library/OperationOpener.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/ExternalOpener.h"
#include "platform/services/PushChannel.h"
#include "platform/services/Settings.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FirstPaint.h"
#include "platform/ui/Images.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QUrl>

#include <limits>

using platform::foundation::Clock;
using platform::foundation::JsonValue;
using platform::foundation::UserDefaults;
using platform::services::AnalyticsRecorder;
using platform::services::PushChannel;
using platform::services::Settings;
using namespace platform::ui;

namespace {

// The prompt needs strictly more than this many seconds since the time under the reject key; a
// difference of exactly 604800 still waits.
constexpr qint64 kRatingWaitSeconds = 604800;
// A window that is not drawn soon (one started minimised) holds the rest of
// the launch up no longer than this.
constexpr int kFirstPaintWaitMs = 2000;

// Stored as "YES" after the first launch's data adaptation, so loadDataInBackGround runs only
// while this key is absent.
const QString kAdaptFlag = QStringLiteral("AdaptFlag");
// Seeded false at first paint only when absent, then overwritten by each version-check answer's
// "exist".
const QString kExistAdvanced = QStringLiteral("existAdvanced");
const QString kUpdateAllGuide = QStringLiteral("updateAllGuide");
// Removed from the defaults every time the program enters the background.
const QString kBooks = QStringLiteral("books");

UserDefaults &defaults()
{
    return UserDefaults::standard();
}

// The object under "data" of an answer, empty when there is none.
QVariantMap answerData(const JsonValue &answer)
{
    // A missing or non-object "data" converts to an empty map, so later lookups give invalid
    // QVariants rather than failing.
    return answer.member(QLatin1StringView("data")).toVariant().toMap();
}

QString nowSecondsText()
{
    // Whole seconds by truncation: 1999 ms gives "1". It is stored as text and read back through
    // intValue.
    return QString::number(Clock::nowMs() / 1000);
}

void archiveDownloadList()
{
    // Called on every lifecycle step below except resigning active, so the list on disk follows
    // each transition.
    VKDownloadData::sharedInstance().writeDownloadInfoToFile();
}

} // namespace

// The push channel is parented to this object, which gives it the delegate's lifetime.
AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
    , pushChannel_(new PushChannel(this))
{
}

AppDelegate::~AppDelegate() = default;

// The window is drawn first: the network waits for that, and so does whatever
// the first screen does not need.
bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    // Taken before anything else so that the hold covers the whole launch;
    // finishLaunchingAfterFirstPaint releases it.
    networkHold_.emplace();
    VKGuideData::readArchiveAhead();
    Images::drawAhead(HomeViewController::firstImages());
    // Only on the first launch: once the flag is written, later launches skip the background load.
    if (!defaults().contains(kAdaptFlag)) {
        loadDataInBackGround();
        defaults().setObject(kAdaptFlag, QStringLiteral("YES"));
    }
    AnalyticsRecorder::start(Settings::value(QStringLiteral("ANALYTICS_APP_KEY")), 0,
                             Settings::value(QStringLiteral("ANALYTICS_CHANNEL")));
    AnalyticsRecorder::checkUpdate();
    platform::foundation::Folders::caches();
    defaults().setObject(kUpdateAllGuide, true);
    installErrorReportOpener();
    buildWindow();
    // Two routes lead to the same finish: this one after the first paint and the timer below. The
    // finish runs once because whichever comes second finds networkHold_ empty.
    FirstPaint::of(window_.get())->after(this, [this] { finishLaunchingAfterFirstPaint(); });
    // The launch's activation (the download list written, the version check) waits for the window too.
    FirstPaint::of(window_.get())->after(this, [this] { lifecycle_->becomeActive(); });
    // Covers a window that is never drawn, for example one started minimised, so the rest of the
    // launch starts no later than 2000 ms in.
    platform::foundation::after(kFirstPaintWaitMs, this, [this] { finishLaunchingAfterFirstPaint(); });
    // A missing or non-map entry gives an empty map, and then no notification is handled.
    const QVariantMap payload = launchOptions.value(QStringLiteral("remoteNotification")).toMap();
    if (!payload.isEmpty())
        didReceiveRemoteNotification(payload);
    platform::services::MessagingApp::registerApp(Settings::value(QStringLiteral("WECHAT_APP_ID")));
    return true;
}

// Waits twice: first for the window's first paint, then for the guide data to report its catalogue
// complete.
void AppDelegate::whenLaunchDone(std::function<void()> work)
{
    FirstPaint::of(window_.get())->after(this, [work = std::move(work)] {
        VKGuideData::sharedInstance().whenCatalogueComplete(work);
    });
}

void AppDelegate::finishLaunchingAfterFirstPaint()
{
    // The second of the two triggers (paint or timer) returns here.
    if (!networkHold_)
        return;
    VKGuideData::sharedInstance().readWholeArchive();
    defaults().setObjectIfAbsent(kExistAdvanced, false);
    DetailDownloadGate::seedDefaults();
    LoginState::dropLoginWithoutToken();
    sendStartUpQueries();
    // Reset last. An empty hold is the marker that the deferred work has already run.
    networkHold_.reset();
}

void AppDelegate::loadDataInBackGround()
{
    DataAdapter::adapterDownloadData();
}

void AppDelegate::sendStartUpQueries()
{
    auto &client = VKAPIClient::sharedAPIClient();
    client.newVersionCheckSuccess(
        [](const QByteArray &, const JsonValue &answer) {
            const bool exist = platform::foundation::boolValue(answerData(answer).value(QStringLiteral("exist")));
            // Replaces the false seeded at first paint with the server's answer.
            defaults().setObject(kExistAdvanced, exist);
        },
        nullptr, this);
    // The badge is cleared at start-up. The token that registration returns goes to the place
    // interface through didRegisterForRemoteNotificationsWithDeviceToken.
    pushChannel_->setBadgeNumber(0);
    pushChannel_->registerForRemoteNotifications(
        PushChannel::Badge | PushChannel::Sound | PushChannel::Alert,
        [this](const QByteArray &token) { didRegisterForRemoteNotificationsWithDeviceToken(token); });
    client.getMobileDownloadLimitSuccess(
        [](const QByteArray &, const JsonValue &answer) {
            const QVariantMap data = answerData(answer);
            const QString key = QStringLiteral("mobile_download_limit");
            // An answer without the key leaves the stored limit as DetailDownloadGate seeded it.
            if (!data.contains(key))
                return;
            const qint64 limit = platform::foundation::intValue(data.value(key));
            // A non-positive limit falls back to the default: 0 stores kDefaultLimit, 50 stores
            // 50.
            defaults().setObject(DetailDownloadGate::kLimitKey, limit > 0 ? limit : DetailDownloadGate::kDefaultLimit);
        },
        nullptr, this);
}

void AppDelegate::installErrorReportOpener()
{
    // The menu has tested the network already; the form runs by itself from here.
    ShareKitViewController::setErrorReportOpener(
        [](const QString &guideName, const QString &pageNum, const QString &updateTime) {
            // A fixed 660 by 458 form whose fields are filled from the report's three arguments
            // before it is shown.
            auto *form = new BaseModalView(QRect(0, 0, 660, 458));
            form->setGuideName(guideName);
            form->setPageNum(pageNum);
            form->setUpdateTime(updateTime);
            form->setTitleText(BaseModalView::kErrorReportTitle);
            form->show();
        });
}

void AppDelegate::buildWindow()
{
    // The window is owned through unique_ptr. The lifecycle is created after it because it is
    // given the window's pointer.
    window_ = std::make_unique<Window>();
    window_->setRootViewController(new NavigationController(new HomeViewController));
    window_->makeKeyAndVisible();
    lifecycle_ = new ApplicationLifecycle(this, window_.get(), this);
}

void AppDelegate::applicationWillResignActive()
{
}

void AppDelegate::applicationDidEnterBackground()
{
    // Dropped on every trip to the background, before the download list is written.
    defaults().remove(kBooks);
    archiveDownloadList();
}

void AppDelegate::applicationWillEnterForeground()
{
    // Entering the foreground clears the badge left by notifications received meanwhile.
    pushChannel_->setBadgeNumber(0);
    archiveDownloadList();
}

void AppDelegate::applicationDidBecomeActive()
{
    archiveDownloadList();
    // Each activation asks again; checkVersion makes only the newest answer count.
    checkVersion();
    CommentToAppStore();
}

void AppDelegate::applicationWillTerminate()
{
    // The queue's received data is written before the download list, at termination only.
    DownloadManageQueue::defaultManage().writeReceived();
    archiveDownloadList();
}

bool AppDelegate::handleOpenURL(const QUrl &url)
{
    return platform::services::MessagingApp::handleOpenURL(url, this);
}

void AppDelegate::onReq(const platform::services::MessagingMessage &)
{
}

void AppDelegate::onResp(const platform::services::MessagingMessage &response)
{
    using Kind = platform::services::MessagingMessage::Kind;
    if (response.kind == Kind::SendMessageResponse) {
        // Error code 0 reads as sent, -2 as cancelled and any other value as failed. The text
        // shows as a toast for 1.5.
        const QString text = response.errCode == 0    ? QStringLiteral("发送成功")
                             : response.errCode == -2 ? QStringLiteral("发送取消")
                                                      : QStringLiteral("发送失败");
        Toast::replaceToast(window_.get(), text, 1.5);
    } else if (response.kind == Kind::AuthResponse) {
        // An auth response only reports its error code in an alert; nothing else is done with it.
        auto *alert = new AlertView(QStringLiteral("Auth结果"), QStringLiteral("Auth结果:%1").arg(response.errCode),
                                    nullptr, QStringLiteral("确认"));
        alert->show();
    }
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    PlaceInterface::submitDevice(deviceTokenText(deviceToken));
}

QString AppDelegate::deviceTokenText(const QByteArray &deviceToken)
{
    QStringList groups;
    // Each group of four bytes becomes eight hex digits, and a final short group stays short:
    // bytes 01 02 03 04 05 give "01020304 05". An empty token gives an empty string.
    for (qsizetype at = 0; at < deviceToken.size(); at += 4)
        groups << QString::fromLatin1(deviceToken.mid(at, 4).toHex());
    return groups.join(u' ');
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &payload)
{
    const QVariantMap aps = payload.value(QStringLiteral("aps")).toMap();
    const QString alert = aps.value(QStringLiteral("alert")).toString();
    pushChannel_->setBadgeNumber(int(platform::foundation::intValue(aps.value(QStringLiteral("badge")))));
    // Kept on the delegate so that the dismissal handler can open it; each notification overwrites
    // it, even with an empty one.
    pushUrl_ = aps.value(QStringLiteral("sub_field")).toString();
    const qint64 extendId = platform::foundation::intValue(aps.value(QStringLiteral("extend_id")));
    // An id past 32 bits names no topic: cut short, it would name another one.
    const bool namesTopic = extendId >= 1 && extendId <= std::numeric_limits<quint32>::max();
    const QStringList choices{QStringLiteral("忽略"), QStringLiteral("了解详情")};
    // An address of two characters or more wins over a topic id. A one-character address with
    // extend_id 5 takes the topic route.
    if (pushUrl_.size() >= 2) {
        showPushAlert(alert, kPushAddressAlertTag, choices);
    } else if (namesTopic) {
        VKOperation::getPushExtendInfoWithId(
            unsigned(extendId),
            [this, alert, choices](const QList<std::shared_ptr<VKOperation>> &operations) {
                // When the query finds nothing, no alert is shown at all.
                if (operations.isEmpty())
                    return;
                // Kept so that accepting the alert later can open it in openPushOperation.
                operation_ = operations.first();
                showPushAlert(alert, kPushTopicAlertTag, choices);
            },
            nullptr);
    } else {
        // Tag 0 matches no case in didDismissWithButtonIndex, so this single button only closes
        // the alert.
        showPushAlert(alert, 0, {QStringLiteral("确定")});
    }
}

void AppDelegate::showPushAlert(const QString &message, int tag, const QStringList &buttons)
{
    // buttons must hold at least one entry. The first becomes index 0, the declining button, and
    // the rest follow from index 1.
    auto *alertView = new AlertView(QString(), message, this, buttons.first(), buttons.mid(1));
    alertView->setTag(tag);
    alertView->show();
}

void AppDelegate::openPushOperation()
{
    // Does nothing while no operation has been fetched.
    if (operation_)
        OperationOpener::openFromPush(operation_, window_.get());
}

void AppDelegate::CommentToAppStore()
{
    // Seeded with the current time on the first activation, so the wait counts from then.
    const QString rejectKey = RatingKeys::rejectKey();
    if (!defaults().contains(rejectKey))
        defaults().setObject(rejectKey, nowSecondsText());
    // Once the comment key exists, the prompt is never shown again.
    if (defaults().contains(RatingKeys::commentKey()))
        return;
    const qint64 since = platform::foundation::intValue(defaults().object(rejectKey));
    // With "1000" stored and a current time of 605801 s, the difference 604801 exceeds the wait,
    // so the prompt appears 1000 ms later.
    if (Clock::nowMs() / 1000 - since > kRatingWaitSeconds)
        platform::foundation::after(1000, this, [this] { showCommentAppAlertView(); });
}

void AppDelegate::showCommentAppAlertView()
{
    auto *alertView = new AlertView(QString(), QStringLiteral("给个评价呗~ ^_^"), this, QStringLiteral("无情地拒绝"),
                                    {QStringLiteral("嗯!")});
    alertView->setTag(kRatingAlertTag);
    alertView->show();
}

void AppDelegate::didDismissWithButtonIndex(AlertView *alertView, int buttonIndex)
{
    // Index 1 is the first extra button (accept); index 0, the first button passed, is the
    // decline.
    const bool accepted = buttonIndex == 1;
    switch (alertView->tag()) {
    case kRatingAlertTag:
        AnalyticsRecorder::event(accepted ? QStringLiteral("appstoreclick") : QStringLiteral("appstorecancel"));
        if (accepted) {
            ShareKitViewController::commentApp();
        } else {
            // Declining stores a new time under the reject key, which restarts the wait.
            defaults().setObject(RatingKeys::rejectKey(), nowSecondsText());
        }
        break;
    case kPushAddressAlertTag:
        AnalyticsRecorder::event(accepted ? QStringLiteral("pushClickRead") : QStringLiteral("pushClickCancel"));
        if (accepted)
            platform::services::ExternalOpener::openURL(QUrl(pushUrl_));
        break;
    case kPushTopicAlertTag:
        AnalyticsRecorder::event(accepted ? QStringLiteral("pushClickRead") : QStringLiteral("pushClickCancel"));
        if (accepted)
            openPushOperation();
        break;
    default:
        break;
    }
}

void AppDelegate::checkVersion()
{
    // Activations close together each ask; only the newest question's answer
    // counts, so an older answer arriving late cannot undo a newer one.
    const quint64 check = ++versionChecks_;
    // Parented to this object; the callback receives whether this version is over, the update
    // address and the notice.
    auto *checker = new VKCheckVersion(this);
    checker->checkVersion([this, check](bool over, const QString &, const QString &address, const QString &notice) {
        // An answer to an older check arrives after a newer check has started and is ignored.
        if (check != versionChecks_)
            return;
        if (over)
            showUpdateScreen(address, notice);
        else
            removeUpdateScreen();
    });
}

void AppDelegate::showUpdateScreen(const QString &address, const QString &notice)
{
    // QPointer becomes null once the screen is deleted, so a removed screen is rebuilt here rather
    // than reused.
    if (!updateVC_)
        updateVC_ = new UpdateViewController(this);
    updateVC_->setUpdateURL(address);
    updateVC_->setUpdateContent(notice);
    // Shown again on each positive answer, with the address and notice taken from the newest
    // check.
    window_->addSubview(updateVC_.data());
    Animation::popIn(updateVC_->view(), {{0.2, 0.5, 1.1}, {0.13, 0.8, 0.9}, {0.13, 1.0, 1.0}});
}

void AppDelegate::removeUpdateScreen()
{
    if (!updateVC_)
        return;
    View::removeFromSuperview(updateVC_->view());
    // Deleted later and forgotten at once, so the next showUpdateScreen builds a fresh screen with
    // the new notice.
    updateVC_->deleteLater();
    updateVC_ = nullptr;
}
