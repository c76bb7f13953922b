#include "library/DetailViewController.h"

#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "core/VKGuideData.h"
#include "library/ReadingRoad.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Control.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/PanelCard.h"
#include "poi/PanelSlideOut.h"
#include "reader/ReaderViewController.h"

#include <QLabel>
#include <QPushButton>

using platform::ui::Fonts;
using platform::ui::Label;
using platform::ui::View;
using platform::ui::Window;

DetailViewController::DetailViewController(QObject *parent)
    : ViewController(parent)
{
    // The download this panel or a tile started has finished.
    auto refresh = [this](const QVariantMap &) {
        if (isViewLoaded())
            showState();
    };
    platform::foundation::NotificationCenter::defaultCenter().addObserver(this, detailVCDownloadBtnNotification,
                                                                          refresh);
}

void DetailViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("detailPanel"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);

    const PanelCard parts = PanelCard::add(root, QStringLiteral("detail"), 9);
    QWidget *body = parts.card;
    connect(parts.closeButton, &platform::ui::Control::tapped, this, &DetailViewController::clickCloseButton);

    Label::add(body, "detailNameLabel", {70, 0, 300, 44}, Fonts::systemFont(19), Qt::black)->setText(guide_->guideName);
    Label::add(body, "detailEnNameLabel", {70, 20, 300, 44}, Fonts::systemFont(14), QColor(150, 150, 150))
        ->setText(guide_->guideNameEn);
    stateLabel_ = Label::add(body, "detailStateLabel", {20, 75, 400, 30}, Fonts::systemFont(16), QColor(150, 150, 150));

    downloadButton_ = new QPushButton(body);
    downloadButton_->setObjectName(QStringLiteral("detailDownloadButton"));
    downloadButton_->setGeometry(549, 72, 100, 33);
    downloadButton_->setFont(Fonts::systemFont(15));
    connect(downloadButton_, &QPushButton::clicked, this, &DetailViewController::clickDownloadButton);
    setView(root);
    showState();
}

void DetailViewController::showState()
{
    stateLabel_->setText(QStringLiteral("下载状态 %1").arg(guide_->state));
    downloadButton_->setText(guide_->state == GuideDownloadStateDownloaded ? QStringLiteral("阅读")
                                                                           : QStringLiteral("下载"));
}

void DetailViewController::clickDownloadButton()
{
    if (guide_->state == GuideDownloadStateDownloaded) {
        showReadViewController();
        return;
    }
    guide_->state = GuideDownloadStateWaiting;
    VKDownloadData::sharedInstance().addDownloadGuide(guide_);
    DetailViewControllerDelegate *opener = delegate_.get();
    const bool openerShowsTile = opener && opener->implementsDetailViewControllerDidClickDownloadButton()
                                 && opener->implementsCanFindGuide() && opener->canFindGuide(guide_);
    if (openerShowsTile)
        opener->detailViewControllerDidClickDownloadButton(guide_);
    else
        startDownload();
    showState();
}

void DetailViewController::showReadViewController()
{
    Window *window = Window::keyWindow();
    ReadingRoad::openGuide(guide_, window ? window->rootViewController() : nullptr, view(), this, {});
}

void DetailViewController::dismissReaderViewController(ReaderViewController *reader)
{
    reader->dismissViewController(true);
}

void DetailViewController::startDownload()
{
    request_ = DownloadManageQueue::requestForGuide(*guide_);
    // A download already listed for the guide reports here from now on.
    if (auto listed = DownloadManageQueue::defaultManage().addRequest(request_, this))
        request_ = listed;
}

void DetailViewController::clickCloseButton()
{
    ViewController *navigation = navigationController();
    PanelSlideOut::close(navigation ? navigation : this, backdropToRemove());
}

QWidget *DetailViewController::backdropToRemove() const
{
    // A push notification's panel brings a dim view of its own.
    if (backView_ && View::tag(backView_) != kBackdropTag)
        return backView_;
    // The shared backdrop stays while any other stacked panel is open.
    const QObject *own = navigationController();
    const auto &stack = VKGuideData::sharedInstance().getControllersArray();
    const bool othersStacked =
        std::any_of(stack.cbegin(), stack.cend(), [own](const auto &entry) { return entry.get() != own; });
    Window *window = Window::keyWindow();
    return othersStacked || !window ? nullptr : View::viewWithTag(window, kBackdropTag);
}
