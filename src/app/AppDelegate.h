#pragma once

#include "app/UpdateViewController.h"
#include "platform/net/NetworkHold.h"
#include "platform/services/MessagingApp.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationLifecycle.h"

#include <QObject>

#include <QPointer>
#include <QVariantMap>
#include <functional>

#include <memory>
#include <optional>

class VKOperation;

namespace platform::services {
class PushChannel;
}
namespace platform::ui {
class ViewController;
class Window;
} // namespace platform::ui

// The application delegate: the launch sequence, the lifecycle steps, push
// notifications, the version check and the store-rating prompt. It owns the
// program's only window.
class AppDelegate : public QObject,
                    public platform::ui::ApplicationDelegate,
                    public platform::ui::AlertViewDelegate,
                    public platform::services::MessagingAppDelegate {
    Q_OBJECT
public:
    static constexpr int kRatingAlertTag = 19921;
    static constexpr int kPushAddressAlertTag = 10076;
    static constexpr int kPushTopicAlertTag = 11066;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The launch options may carry a push payload under "remoteNotification".
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    // Runs work once the launch's work is done, that put off past the first
    // paint included (the whole catalogue read).
    void whenLaunchDone(std::function<void()> work);
    void loadDataInBackGround();

    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() override;

    // Addresses handed back by the messaging app.
    bool handleOpenURL(const QUrl &url);
    void onReq(const platform::services::MessagingMessage &request) override;
    void onResp(const platform::services::MessagingMessage &response) override;

    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void didReceiveRemoteNotification(const QVariantMap &payload);

    void CommentToAppStore();
    void showCommentAppAlertView();
    void didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex) override;

    platform::ui::Window *window() const { return window_.get(); }
    platform::ui::ApplicationLifecycle *lifecycle() const { return lifecycle_; }
    platform::services::PushChannel *pushChannel() const { return pushChannel_; }
    std::shared_ptr<VKOperation> operation() const { return operation_; }
    void setOperation(std::shared_ptr<VKOperation> operation) { operation_ = std::move(operation); }
    UpdateViewController *updateVC() const { return updateVC_; }

    // The device-token text: lower-case hex in groups of four bytes.
    static QString deviceTokenText(const QByteArray &deviceToken);

private:
    void sendStartUpQueries();
    void installErrorReportOpener();
    void buildWindow();
    void finishLaunchingAfterFirstPaint();
    void checkVersion();
    void showUpdateScreen(const QString &address, const QString &notice);
    void removeUpdateScreen();
    void showPushAlert(const QString &message, int tag, const QStringList &buttons);
    void openPushOperation();

    std::unique_ptr<platform::ui::Window> window_;
    platform::ui::ApplicationLifecycle *lifecycle_ = nullptr;
    platform::services::PushChannel *pushChannel_ = nullptr;
    QString pushUrl_;
    std::shared_ptr<VKOperation> operation_;
    QPointer<UpdateViewController> updateVC_;
    quint64 versionChecks_ = 0;
    // From the launch until the window's first paint.
    std::optional<platform::net::NetworkHold> networkHold_;
};
