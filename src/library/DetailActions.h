#pragma once

#include "account/LoginViewDelegate.h"
#include "account/VKNewCommentsViewControllerDelegate.h"
#include "core/DownloadManageQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Popover.h"
#include "reader/ReaderViewControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class DetailViewController;
class VKGuide;

// What the detail panel's buttons do: download (behind the login gate of the
// download limit and the network test), update, read, share and comment, and
// how the panel follows a download of its guide. It belongs to the panel and
// answers the alerts, the login screen, the comment composer, the reader and
// the download request in the panel's name.
class DetailActions : public QObject,
                      public DownloadManageQueueDelegate,
                      public platform::ui::AlertViewDelegate,
                      public LoginViewDelegate,
                      public VKNewCommentsViewControllerDelegate,
                      public ReaderViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kDownloadLoginAlertTag = 17781;
    static constexpr int kCommentLoginAlertTag = 14580;
    static constexpr int kUpdateAlertTag = 2100;

    // Follows the download notifications of the panel's guide from now on.
    explicit DetailActions(DetailViewController *panel);

    // The download button's image for the guide's state, as the panel is built.
    void showDownloadButton();
    void clickDownloadButton();
    void oneFingerTapCoverImageView();
    // Queues the guide's download with this panel as its delegate.
    void startDownload();
    void changDownloadButtonState();
    // A download of the panel's guide ended, finished or failed: the panel
    // takes the download list's record and shows its state.
    void enableDownloadButton(const QVariantMap &userInfo);
    void setProgressWithNotification(const QVariantMap &userInfo);
    void setProgress(float fraction) override;
    void setReceived(qint64 bytes) override;
    void showReadViewController();
    void clickShareButton(QWidget *button);
    void clickRealCommentButton();

    void didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex) override;
    bool implementsLoginDidSuccessed() const override { return true; }
    void loginDidSuccessed() override;
    bool implementsLoginDidSuccessedAndDownload() const override { return true; }
    void loginDidSuccessedAndDownload() override;
    void commentDidSuccessed() override;
    bool implementsDismissReaderViewController() const override { return true; }
    void dismissReaderViewController(ReaderViewController *reader) override;

    // Stops following the download: the panel is closing.
    void detach();

    const platform::net::DownloadRequestPtr &request() const { return request_; }
    platform::ui::Popover *sharePopover() const { return sharePopover_; }

private:
    std::shared_ptr<VKGuide> guide() const;
    bool isOwnGuide(const QVariantMap &userInfo) const;
    void setRightText(const QString &text);
    void readOrOfferUpdate();
    void showUpdateAlert();
    void update();
    // Marks the guide waiting and has the opener's tile or the panel start it.
    void download();
    void openComposer();
    void showLoginPrompt(const QString &message, const QString &loginTitle, int tag);
    void presentLogin(bool forDownload);
    void dropRequest();

    DetailViewController *panel_;
    platform::net::DownloadRequestPtr request_;
    QPointer<platform::ui::Popover> sharePopover_;
};
