/*
 * Shows the downloaded guides in download and delete mode, with an update-all bar that serves as
 * the grid's table header. loadView builds the bar hidden. Each time the screen appears, the list
 * is reloaded, the updatable guides are taken again, and the bar goes up only when there are some
 * and the user default is set; leaving the screen takes it down. The update notification recounts
 * the bar while it is up. Either bar button clears the default. A tap recognizer on the grid ends
 * delete mode unless the tap lands on a control.
 */
#include "library/VKDownloadViewController.h"

#include "core/DownloadManageQueue.h"
#include "core/VKDownloadData.h"
#include "library/GridView.h"
#include "library/UpdateRoad.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"

using platform::foundation::UserDefaults;
using platform::services::AnalyticsRecorder;
using platform::ui::Button;
using platform::ui::Images;
using platform::ui::TapGestureRecognizer;

namespace {

// The frames are in the bar's coordinates. The update button spans x 176 to 379 (176 + 203), where
// the cancel button starts, so the two sit edge to edge in the 50-high bar.
constexpr QRect kUpdateButtonFrame{176, 15, 203, 35};
constexpr QRect kCancelButtonFrame{379, 15, 35, 35};

// The button is a child of the bar, so it goes with the bar.
Button *barButton(QWidget *bar, const char *name, const QRect &frame, const char *image)
{
    auto *button = new Button(bar);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame);
    button->setBackgroundImage(Images::named(QLatin1String(image)));
    return button;
}

} // namespace

VKDownloadViewController::VKDownloadViewController(QObject *parent)
    : VKGuideViewController(parent)
{
    downloadFlag_ = true;
    // An update started or finished anywhere changes what the bar counts.
    platform::foundation::NotificationCenter::defaultCenter().addObserver(
        this, refreshUpdatedLabelNumberNotification, [this](const QVariantMap &) { recountBar(); });
}

void VKDownloadViewController::loadView()
{
    VKGuideViewController::loadView();
    makeBar();
}

void VKDownloadViewController::makeBar()
{
    // The bar is made hidden and is only seen as the grid's table header, which viewDidAppear
    // decides.
    headView_ = new QWidget(view());
    headView_->setObjectName(QStringLiteral("updateAllBar"));
    headView_->setGeometry(0, 0, kFrame.width(), kBarHeight);
    headView_->hide();
    updateButton_ = barButton(headView_, "updateAllButton", kUpdateButtonFrame, "btn_update_all");
    updateButton_->setTitleFont(platform::ui::Fonts::systemFont(16));
    updateButton_->setTitleColor(Qt::white);
    updateButton_->setTitleShadowColor(QColor(0, 131, 40));
    updateButton_->setTitleShadowOffset({0, 1});
    connect(updateButton_, &Button::tapped, this, &VKDownloadViewController::clickUpdateButton);
    cancelButton_ = barButton(headView_, "updateCancelButton", kCancelButtonFrame, "btn_update_cancel");
    connect(cancelButton_, &Button::tapped, this, &VKDownloadViewController::clickCancelButton);
}

void VKDownloadViewController::viewDidLoad()
{
    VKGuideViewController::viewDidLoad();
    tapRecognizer_ =
        new TapGestureRecognizer([this](TapGestureRecognizer *recognizer) { oneFingerTap(recognizer); }, this);
    // With this as its delegate, shouldReceiveTouch filters out taps on buttons before
    // oneFingerTap runs.
    tapRecognizer_->setDelegate(this);
    tapRecognizer_->addToView(gridView());
}

void VKDownloadViewController::reloadGuideData()
{
    loadDownLoadDate();
}

void VKDownloadViewController::loadDownLoadDate()
{
    // view() comes first so the grid exists. The modes are set before the grid loads the
    // downloaded guides.
    view();
    gridView()->setDownloadMode(true);
    gridView()->setDeleteMode(true);
    gridView()->downGuideData();
}

void VKDownloadViewController::viewDidAppear(bool animated)
{
    VKGuideViewController::viewDidAppear(animated);
    loadDownLoadDate();
    updateGuideArray_ = VKDownloadData::sharedInstance().arrayOfUpdateGuide();
    // Example: three updatable guides with the key set put up the bar titled with 3. An empty list
    // or a cleared key leaves no header.
    if (updateGuideArray_.isEmpty() || !UserDefaults::standard().boolForKey(kUpdateAllGuideKey)) {
        gridView()->setTableHeaderView(nullptr);
        return;
    }
    titleBar();
    gridView()->setTableHeaderView(headView_);
}

void VKDownloadViewController::titleBar()
{
    updateButton_->setTitle(QStringLiteral("一键更新%1本途笺").arg(updateGuideArray_.size()));
}

void VKDownloadViewController::recountBar()
{
    // headView_ is null before loadView. A notification while the bar is down or not yet built
    // leaves it down, so a recount never brings the bar up.
    if (!headView_ || gridView()->tableHeaderView() != headView_)
        return;
    updateGuideArray_ = VKDownloadData::sharedInstance().arrayOfUpdateGuide();
    // When the last updatable guide has been updated, the bar comes down instead of reading 0.
    if (updateGuideArray_.isEmpty())
        gridView()->setTableHeaderView(nullptr);
    else
        titleBar();
}

void VKDownloadViewController::viewWillDisappear(bool animated)
{
    VKGuideViewController::viewWillDisappear(animated);
    // The bar always comes down on leaving. viewDidAppear decides again from a fresh count.
    gridView()->setTableHeaderView(nullptr);
}

void VKDownloadViewController::clickCancelButton()
{
    AnalyticsRecorder::event(QStringLiteral("mineAllUpdateClose"));
    // With the key cleared, the bar stays off on later appearances until the default is set again.
    UserDefaults::standard().setObject(kUpdateAllGuideKey, false);
    gridView()->setTableHeaderView(nullptr);
}

void VKDownloadViewController::clickUpdateButton()
{
    AnalyticsRecorder::event(QStringLiteral("mineAllUpdate"));
    // When offline, this returns before the key is cleared, so the bar keeps being offered.
    if (showOfflineToastWhenNotReachable())
        return;
    UserDefaults::standard().setObject(kUpdateAllGuideKey, false);
    // Taken again now: the list may have changed since it came on screen.
    const VKGuideList guides = guidesToUpdateNow();
    updateGuideArray_ = guides;
    // A guide the catalogue no longer holds stays as it is (UpdateRoad). Each update
    // recounts the bar, so the loop runs over its own copy.
    for (const auto &guide : guides)
        UpdateRoad::updateGuide(guide);
    // The reload shows the updated guides in their new waiting state. The header is taken down
    // whether or not the recounts already did so.
    reloadGuideData();
    gridView()->setTableHeaderView(nullptr);
}

VKGuideList VKDownloadViewController::guidesToUpdateNow()
{
    VKGuideList guides = VKDownloadData::sharedInstance().arrayOfUpdateGuide();
    // Example: a paused updatable guide stays in the list; a waiting or downloading one is
    // dropped.
    guides.removeIf([](const std::shared_ptr<VKGuide> &guide) {
        return guide->state == GuideDownloadStateDownloading || guide->state == GuideDownloadStateTileDownloading
               || guide->state == GuideDownloadStateWaiting;
    });
    return guides;
}

void VKDownloadViewController::oneFingerTap(TapGestureRecognizer *recognizer)
{
    // Only a completed tap ends delete mode.
    if (recognizer->state() == TapGestureRecognizer::State::Ended)
        gridView()->cancelDeleteButton();
}

bool VKDownloadViewController::shouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView)
{
    // The walk goes from the touched widget up to the grid. A tap on a tile's delete button meets
    // a Control and is refused; a tap on a cover reaches the grid and is accepted.
    for (QWidget *view = touchedView; view && view != recognizer->view(); view = view->parentWidget())
        if (qobject_cast<platform::ui::Control *>(view))
            return false;
    return true;
}
