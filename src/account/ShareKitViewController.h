#pragma once

#include "account/weibo/WBEngineDelegate.h"
#include "account/weibo/WBSendViewDelegate.h"
#include "platform/services/MailHandoff.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class VKGuide;
class WBEngine;

// The share-and-act menu shown in a popover by the reader, the detail panel
// and the more panel. The opener sets the mode and the texts, then calls
// showInTableView. Its rows share to Weibo or by mail (each share reported to
// the place interface), and by mode open the comment composer, the error
// report or the store's review page. The opener keeps the popover, and with
// it the menu, after the popover has gone: the menu answers the compose
// panel, the engine, the login prompt and the mail program it starts.
class ShareKitViewController : public platform::ui::ViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public platform::ui::AlertViewDelegate,
                               public WBEngineDelegate,
                               public WBSendViewDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kRowHeight = 38;

    // Opens the error-report form with the guide's name, page and update
    // date. The library installs it; without one the row does nothing.
    using ErrorReportOpener =
        std::function<void(const QString &guideName, const QString &pageNum, const QString &updateTime)>;
    static void setErrorReportOpener(ErrorReportOpener opener);

    explicit ShareKitViewController(QObject *parent = nullptr);
    ~ShareKitViewController() override;

    void setRead_flag(bool flag) { readFlag_ = flag; }
    void setDetail(bool flag) { detail_ = flag; }
    void setMore_flag(bool flag) { moreFlag_ = flag; }
    void setBarTitle(const QString &title) { barTitle_ = title; }
    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    void setMailSubject(const QString &text) { mailSubject_ = text; }
    void setShareText(const QString &text) { shareText_ = text; }
    void setSinaText(const QString &text) { sinaText_ = text; }
    void setShareImage(const QImage &image) { shareImage_ = image; }
    void setGuideName(const QString &text) { guideName_ = text; }
    void setPageNum(const QString &text) { pageNum_ = text; }
    void setUpdateTime(const QString &text) { updateTime_ = text; }
    void setGuideID(const QString &text) { guideID_ = text; }
    void setCurrentVC(platform::ui::ViewController *controller) { currentVC_ = controller; }
    bool isDetail() const { return detail_; }
    const QString &barTitle() const { return barTitle_; }
    std::shared_ptr<VKGuide> guide() const { return guide_; }
    const QString &mailSubject() const { return mailSubject_; }
    const QString &shareText() const { return shareText_; }
    const QString &sinaText() const { return sinaText_; }
    const QImage &shareImage() const { return shareImage_; }
    const QString &guideName() const { return guideName_; }
    const QString &pageNum() const { return pageNum_; }
    const QString &updateTime() const { return updateTime_; }
    const QString &guideID() const { return guideID_; }
    platform::ui::ViewController *currentVC() const { return currentVC_; }
    // The popover that holds the menu; a row choice dismisses it first.
    void setPopVC(platform::ui::Popover *popover) { popVC_ = popover; }

    // The rows as last built, top to bottom.
    QStringList rowTitles() const { return dataArray_ + shareMethod_; }
    // Builds the row lists and a new table, 280 points wide and as tall as
    // its rows, in place of any earlier one.
    void showInTableView();
    platform::ui::TableView *tableView() const { return tableView_; }

    // Opens the store's review page and ends the rating prompt for this version.
    static void commentApp();
    void toWeiBo() override;
    void toEmail();
    void toNewComment();
    void toError();
    void login();
    // Where the mail's picture is written.
    static QString mailAttachmentPath();
    // Puts picture there as a PNG; its path, or empty when it could not be
    // written. A mail program still to read the earlier picture finds it whole.
    static QString writeMailAttachment(const QImage &picture);

    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    std::optional<platform::ui::IndexPath> willSelectRowAtIndexPath(platform::ui::TableView *tableView,
                                                                    const platform::ui::IndexPath &indexPath) override;

    void clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex) override;

    void engineDidLogIn(WBEngine *engine) override;
    void didFailToLogInWithError(WBEngine *engine, const WBError &error) override;

    void sendViewDidFinishSending(WBSendView *view) override;
    void didFailWithError(WBSendView *view, const WBError &error) override;
    void sendViewNotAuthorized(WBSendView *view) override;
    void sendViewAuthorizeExpired(WBSendView *view) override;

protected:
    void loadView() override;
    QString pageName() const override { return QStringLiteral("分享页面"); }

private:
    enum class Action;
    struct Row;
    const Row *rowAt(int row) const;
    void runAction(const Row &row);
    void sendTrack(const QString &type) const;
    // The no-account toast, or the "mailshare" track for any other end.
    void mailHandedOver(platform::services::MailHandoff::Outcome outcome);
    QString mailSubjectOfMode() const;

    bool readFlag_ = false;
    bool detail_ = false;
    bool moreFlag_ = false;
    QString barTitle_;
    std::shared_ptr<VKGuide> guide_;
    QString mailSubject_;
    QString shareText_;
    QString sinaText_;
    QImage shareImage_;
    QString guideName_;
    QString pageNum_;
    QString updateTime_;
    QString guideID_;
    QPointer<platform::ui::ViewController> currentVC_;
    QPointer<platform::ui::Popover> popVC_;

    QStringList dataArray_;
    QStringList shareMethod_;
    QPointer<platform::ui::TableView> tableView_;
    std::unique_ptr<WBEngine> engine_;
};
