/*
 * Carries out the detail panel's button actions and keeps the panel in step with a download of its
 * guide. Built with the panel as its QObject parent, it subscribes to two download notifications
 * and filters them by guideId. A download click on a guide already downloaded reads it or offers
 * its update. Otherwise DetailDownloadGate decides between a login prompt, an offline toast, and a
 * counted download. Alert answers come back through didDismissWithButtonIndex and are routed by
 * tag. detach must run as the panel closes, so that the observers and the download request no
 * longer call into it.
 */
#include "library/DetailActions.h"

#include "account/LoginPresenter.h"
#include "account/LoginState.h"
#include "account/LoginViewController.h"
#include "account/VKNewCommentsViewController.h"
#include "core/GuideFiles.h"
#include "core/Toast.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "library/DetailDownloadGate.h"
#include "library/DetailHeaderView.h"
#include "library/DetailShareMenu.h"
#include "library/DetailTabBar.h"
#include "library/DetailViewController.h"
#include "library/ReadingRoad.h"
#include "library/UpdateRoad.h"
#include "library/VKGuideView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Window.h"
#include "reader/ReaderViewController.h"

#include <QFile>

using platform::foundation::NotificationCenter;
using platform::services::AnalyticsRecorder;
using platform::ui::Window;

namespace {

// The alert puts its cancel title first and its other titles after, so 0 is cancel and 1 is the
// first other button.
enum AlertButton { kCancelButton = 0, kOtherButton = 1 };

QString imageForState(int state)
{
    if (state == GuideDownloadStateDownloaded)
        return QStringLiteral("btn_detail_open");
    // Every state besides none and downloaded, such as waiting, shows the downloading image.
    return state == GuideDownloadStateNone ? QStringLiteral("btn_detail_down") : QStringLiteral("btn_detail_downing");
}

} // namespace

DetailActions::DetailActions(DetailViewController *panel)
    : QObject(panel)
    , panel_(panel)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both observers are registered under this, so detach's single removeObserver drops them
    // together.
    center.addObserver(this, detailVCDownloadBtnNotification,
                       [this](const QVariantMap &userInfo) { enableDownloadButton(userInfo); });
    center.addObserver(this, detailVCDownloadProgressNotification,
                       [this](const QVariantMap &userInfo) { setProgressWithNotification(userInfo); });
}

std::shared_ptr<VKGuide> DetailActions::guide() const
{
    // Read from the panel on every call, so a record swapped in by enableDownloadButton is used
    // from then on.
    return panel_->guide();
}

void DetailActions::showDownloadButton()
{
    panel_->tabBar()->setDownloadImage(imageForState(guide()->state));
}

void DetailActions::clickDownloadButton()
{
    // A downloaded guide never reaches the gate, so reading neither needs login nor counts as a
    // download.
    if (guide()->state == GuideDownloadStateDownloaded) {
        AnalyticsRecorder::event(QStringLiteral("detailClickRead"), guide()->guideName);
        readOrOfferUpdate();
        return;
    }
    switch (DetailDownloadGate::check()) {
    case DetailDownloadGate::Outcome::LoginNeeded:
        showLoginPrompt(QStringLiteral("您登录之后才能下载更多途笺。"), QStringLiteral("立即登录"),
                        kDownloadLoginAlertTag);
        return;
    case DetailDownloadGate::Outcome::Offline:
        Toast::showNoNetwork(Window::keyWindow());
        return;
    case DetailDownloadGate::Outcome::Pass:
        // The count rises before the download starts, and only on Pass.
        DetailDownloadGate::countDownload();
        download();
        return;
    }
}

void DetailActions::oneFingerTapCoverImageView()
{
    if (guide()->state != GuideDownloadStateDownloaded)
        return;
    AnalyticsRecorder::event(QStringLiteral("detailClickImageRead"), guide()->guideName);
    readOrOfferUpdate();
}

void DetailActions::readOrOfferUpdate()
{
    if (VKDownloadData::sharedInstance().canUpdateWithDownloadGuide(*guide()))
        showUpdateAlert();
    else
        showReadViewController();
}

void DetailActions::download()
{
    AnalyticsRecorder::event(QStringLiteral("detailClickDownload"), guide()->guideName);
    // The same record is marked waiting, added to the download list and handed to the opener, so
    // all three see one state.
    const std::shared_ptr<VKGuide> shown = guide();
    shown->state = GuideDownloadStateWaiting;
    VKDownloadData::sharedInstance().addDownloadGuide(shown);
    DetailViewControllerDelegate *opener = panel_->delegate();
    // The opener takes over only if it implements both optional methods and finds the guide among
    // its own tiles; otherwise the panel runs the request itself. In both cases the button then
    // shows waiting.
    const bool openerShowsTile = opener && opener->implementsDetailViewControllerDidClickDownloadButton()
                                 && opener->implementsCanFindGuide() && opener->canFindGuide(shown);
    if (openerShowsTile)
        opener->detailViewControllerDidClickDownloadButton(shown);
    else
        startDownload();
    changDownloadButtonState();
}

void DetailActions::startDownload()
{
    // Releasing any earlier request first leaves at most one request reporting to this object.
    dropRequest();
    // An older edition's PDF makes way; a pinyin name that is not one plain
    // file name names nothing.
    const QString legacy = GuideFiles::legacyPdf(*guide());
    if (!legacy.isEmpty())
        QFile::remove(legacy);
    // A download already listed for the guide reports here from now on.
    request_ = DownloadManageQueue::defaultManage().addGuide(*guide(), this);
}

void DetailActions::dropRequest()
{
    DownloadManageQueue::releaseRequest(request_, this);
}

void DetailActions::changDownloadButtonState()
{
    // Before the view is loaded there is no tab bar or header to change.
    if (!panel_->isViewLoaded())
        return;
    panel_->tabBar()->setDownloadImage(QStringLiteral("btn_detail_downing"));
    panel_->tabBar()->downloadButton()->setEnabled(false);
    setRightText(DetailHeaderView::waitingText(*guide()));
}

bool DetailActions::isOwnGuide(const QVariantMap &userInfo) const
{
    // The notification's "guideId" value must equal the shown guide's id; notifications about
    // other guides are ignored.
    return GuideId::fromValue(userInfo.value(QStringLiteral("guideId"))) == guide()->guideId;
}

void DetailActions::enableDownloadButton(const QVariantMap &userInfo)
{
    if (!isOwnGuide(userInfo))
        return;
    // The download list's record knows the state the download ended in and
    // the edition's update time; the record the panel was opened with may be
    // an older copy.
    const VKGuideList &downloads = VKDownloadData::sharedInstance().getDownloadGuideList();
    const GuideId id = guide()->guideId;
    // Looks the guide up in the download list by id; if it is not listed, the panel keeps the
    // record it has.
    const auto listed =
        std::find_if(downloads.cbegin(), downloads.cend(), [id](const auto &record) { return record->guideId == id; });
    if (listed != downloads.cend())
        panel_->setGuide(*listed);
    if (!panel_->isViewLoaded())
        return;
    // Finished or failed, the panel shows the state as it does when opened.
    showDownloadButton();
    panel_->tabBar()->downloadButton()->setEnabled(true);
    setRightText(DetailHeaderView::rightText(*guide()));
}

void DetailActions::setProgressWithNotification(const QVariantMap &userInfo)
{
    // The notification's "progress" value is passed on as megabytes done.
    if (isOwnGuide(userInfo))
        setRightText(DetailHeaderView::progressText(
            platform::foundation::doubleValue(userInfo.value(QStringLiteral("progress"))), *guide()));
}

void DetailActions::setProgress(float fraction)
{
    // The fraction scales the guide's size in megabytes; 0.25 of a size of 80 shows 20.00MB/
    // followed by the size text.
    const double size = platform::foundation::doubleValue(guide()->guideSize);
    setRightText(DetailHeaderView::progressText(double(fraction) * size, *guide()));
}

void DetailActions::setReceived(qint64 bytes)
{
    // Bytes are turned into megabytes before formatting.
    setRightText(DetailHeaderView::progressText(double(bytes) / VKGuide::kBytesPerMegabyte, *guide()));
}

void DetailActions::setRightText(const QString &text)
{
    // Until the header exists, the text is dropped.
    if (DetailHeaderView *header = panel_->headerView())
        header->setRightText(text);
}

void DetailActions::showUpdateAlert()
{
    // This object is the alert's delegate, and the tag tells didDismissWithButtonIndex which alert
    // answered.
    auto *alert = new platform::ui::AlertView(QStringLiteral("途笺更新"), guide()->guideUpdateLog, this,
                                              QStringLiteral("下次再说"), {QStringLiteral("立即更新")});
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void DetailActions::showLoginPrompt(const QString &message, const QString &loginTitle, int tag)
{
    auto *alert = new platform::ui::AlertView(QString(), message, this, QStringLiteral("取消"), {loginTitle});
    alert->setTag(tag);
    alert->show();
}

void DetailActions::didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    switch (alertView->tag()) {
    case kCommentLoginAlertTag:
        if (buttonIndex == kOtherButton)
            presentLogin(false);
        break;
    case kDownloadLoginAlertTag:
        // Both answers to the download login prompt are recorded, and only the login button goes
        // on to the login screen.
        AnalyticsRecorder::event(buttonIndex == kOtherButton ? QStringLiteral("DownloadLogin")
                                                             : QStringLiteral("DownloadLoginCancel"));
        if (buttonIndex == kOtherButton)
            presentLogin(true);
        break;
    case kUpdateAlertTag:
        if (buttonIndex == kOtherButton) {
            update();
            break;
        }
        // Any answer other than update opens the reader, and a cancel is also recorded.
        if (buttonIndex == kCancelButton)
            AnalyticsRecorder::event(QStringLiteral("tujianUpdateCancel"), guide()->guideName);
        showReadViewController();
        break;
    default:
        break;
    }
}

void DetailActions::update()
{
    AnalyticsRecorder::event(QStringLiteral("tujianUpdate"), guide()->guideName);
    // Stops with a toast when there is no network.
    if (Toast::showNoNetworkWhenNotReachable(Window::keyWindow()))
        return;
    if (!UpdateRoad::updateGuide(guide()))
        return;
    // Without an opener that re-renders its tile the guide waits for a list screen.
    DetailViewControllerDelegate *opener = panel_->delegate();
    if (opener && opener->implementsDetailViewControllerDidUpdate())
        opener->detailViewControllerDidUpdate(guide());
    // Once the update is queued, the button turns to waiting as it does for a download.
    changDownloadButtonState();
}

void DetailActions::showReadViewController()
{
    Window *window = Window::keyWindow();
    // With no key window, ReadingRoad gets a null root controller.
    ReadingRoad::openGuide(guide(), window ? window->rootViewController() : nullptr, panel_->view(), this, {});
}

void DetailActions::dismissReaderViewController(ReaderViewController *reader)
{
    reader->dismissViewController(true);
}

void DetailActions::clickShareButton(QWidget *button)
{
    const QImage cover = panel_->headerView() ? panel_->headerView()->coverImage() : QImage();
    ShareKitViewController *menu = DetailShareMenu::makeMenu(guide(), cover, panel_);
    // A previous share popover is deleted before the new one is shown; if it is already gone, the
    // QPointer is null and the delete does nothing.
    delete sharePopover_;
    sharePopover_ = DetailShareMenu::present(menu, button, this);
}

void DetailActions::clickRealCommentButton()
{
    // After a successful login, loginDidSuccessed opens the composer that was asked for here.
    if (!LoginState::isLoggedIn()) {
        showLoginPrompt(QStringLiteral("您还没有登录，请先登录！"), QStringLiteral("登录"), kCommentLoginAlertTag);
        return;
    }
    AnalyticsRecorder::event(QStringLiteral("detailCommentClickAdd"), guide()->guideName);
    openComposer();
}

void DetailActions::openComposer()
{
    Window *window = Window::keyWindow();
    if (!window)
        return;
    // The composer reports a posted comment through commentDidSuccessed, which reloads the panel's
    // comments.
    auto *composer = new VKNewCommentsViewController;
    composer->setDelegate(this);
    composer->setGuide(guide());
    window->addSubview(composer);
}

void DetailActions::presentLogin(bool forDownload)
{
    auto *login = new LoginViewController;
    login->setLoginDelegate(this);
    if (forDownload)
        login->setDownloadFlag(true);
    // Only the download path sets the login screen's download flag.
    LoginPresenter::present(login);
}

void DetailActions::loginDidSuccessed()
{
    openComposer();
}

void DetailActions::loginDidSuccessedAndDownload()
{
    // download() is called directly, so the gate and its count are skipped.
    if (Toast::showNoNetworkWhenNotReachable(Window::keyWindow()))
        return;
    // The download the login unlocked is not counted.
    download();
}

void DetailActions::commentDidSuccessed()
{
    panel_->reloadCommentsAfterPost();
}

void DetailActions::detach()
{
    // Both steps end the callbacks into this object: notifications and the download request.
    NotificationCenter::defaultCenter().removeObserver(this);
    dropRequest();
}
