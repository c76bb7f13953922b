/*
 * Runs a grid of guide tiles inside a fixed frame and routes each tapped tile. On the downloaded
 * list (downloadFlag_ set), a fully downloaded guide goes to the reader, or first to an update
 * alert when newer content can be fetched. Every other case opens the detail panel and sends the
 * rememberWhichGuide hook. guide_ holds the last tapped guide, and the alert's answer and
 * updateGuide act on whatever guide_ holds when they run. The reader and the panel call back here
 * to reload the list or redraw one grid row.
 */
#include "library/VKGuideViewController.h"

#include "core/Toast.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "library/DetailPanelOpener.h"
#include "library/GridView.h"
#include "library/ReadingRoad.h"
#include "library/UpdateRoad.h"
#include "library/VKGuideView.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Window.h"

#include <algorithm>

using platform::services::AnalyticsRecorder;

namespace {

// These are the button indexes that didDismissWithButtonIndex receives for the alert built in
// offerUpdate: the cancel title "later" and its single other button.
enum UpdateAlertButton { kLaterButton = 0, kUpdateNowButton = 1 };

} // namespace

VKGuideViewController::VKGuideViewController(QObject *parent)
    : ViewController(parent)
{
}

void VKGuideViewController::viewDidLoad()
{
    view()->setGeometry(kFrame);
    initGridView();
}

void VKGuideViewController::initGridView()
{
    // The grid is built only once. Later calls just reparent it and size it to the current view.
    if (!gridView_) {
        gridView_ = new GridView;
        gridView_->setItemCountPerRow(kItemsPerRow);
        gridView_->setItemWidth(kItemWidth);
        gridView_->setItemHeight(kItemHeight);
        gridView_->setGridViewDelegate(this);
    }
    // Reparenting and sizing run on every call, so the grid always fills the current view's rect.
    gridView_->setParent(view());
    gridView_->setGeometry(view()->rect());
    gridView_->show();
}

void VKGuideViewController::gridViewDidShowGuideDetailView(VKGuideView *guideView)
{
    // guide_ is replaced before the null check, so a tile with no guide clears the remembered
    // guide.
    guide_ = guideView->guide();
    if (!guide_)
        return;
    // Only the downloaded list with a guide in the Downloaded state skips the detail panel. Any
    // other state, on any list, falls through to the panel.
    if (downloadFlag_ && guide_->state == GuideDownloadStateDownloaded) {
        if (VKDownloadData::sharedInstance().canUpdateWithDownloadGuide(*guide_))
            offerUpdate();
        else
            showReadViewController(guide_);
        return;
    }
    // rememberWhichGuide is sent only on this panel path, never when a guide is read or updated
    // directly.
    openDetailPanel(guide_);
    rememberWhichGuide(guide_);
}

void VKGuideViewController::openDetailPanel(const std::shared_ptr<VKGuide> &guide)
{
    DetailPanelOpener::open(guide, this);
}

void VKGuideViewController::offerUpdate()
{
    // The update log comes from the catalogue entry with the same id. A guide missing from the
    // catalogue gets an alert with an empty message.
    const auto catalogued = VKGuideData::sharedInstance().getGuideById(guide_->guideId);
    auto *alert =
        new platform::ui::AlertView(QStringLiteral("途笺更新"), catalogued ? catalogued->guideUpdateLog : QString(),
                                    this, QStringLiteral("下次再说"), {QStringLiteral("立即更新")});
    // The tag lets didDismissWithButtonIndex ignore other alerts that name this controller as
    // their delegate.
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void VKGuideViewController::didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    if (alertView->tag() != kUpdateAlertTag || !guide_)
        return;
    // "Update now" records its event and starts the update without opening the reader.
    if (buttonIndex == kUpdateNowButton) {
        AnalyticsRecorder::event(QStringLiteral("tujianUpdate"), guide_->guideName);
        updateGuide();
        return;
    }
    // Only index 0 records the cancel event, but every index other than "update now" opens the
    // reader.
    if (buttonIndex == kLaterButton)
        AnalyticsRecorder::event(QStringLiteral("tujianUpdateCancel"), guide_->guideName);
    showReadViewController(guide_);
}

void VKGuideViewController::updateGuide()
{
    // When offline, the toast is the only result: the guide is neither updated nor opened.
    if (showOfflineToastWhenNotReachable())
        return;
    // The grid is told to download only when UpdateRoad accepts the update and the grid still
    // exists.
    if (UpdateRoad::updateGuide(guide_) && gridView_)
        gridView_->downGuideData();
}

bool VKGuideViewController::showOfflineToastWhenNotReachable()
{
    return Toast::showNoNetworkWhenNotReachable(platform::ui::Window::keyWindow());
}

void VKGuideViewController::showReadViewController(const std::shared_ptr<VKGuide> &guide)
{
    ReadingRoad::openGuide(guide, homeViewController_, view(), this, {});
}

void VKGuideViewController::dismissReaderViewController(ReaderViewController *reader)
{
    Q_UNUSED(reader);
    // The home controller presented the reader, so it dismisses it. reloadGuideData runs even if
    // that controller is already gone.
    if (homeViewController_)
        homeViewController_->dismissViewController(true);
    reloadGuideData();
}

void VKGuideViewController::detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> &guide)
{
    reloadGuideWithGuide(guide);
}

void VKGuideViewController::detailViewControllerDidUpdate(const std::shared_ptr<VKGuide> &guide)
{
    reloadGuideWithGuide(guide);
}

bool VKGuideViewController::canFindGuide(const std::shared_ptr<VKGuide> &guide)
{
    // A null guide or grid gives false, and so does a negative index, which means the grid does
    // not hold the guide.
    return guide && gridView_ && gridView_->indexOfGuide(*guide) >= 0;
}

void VKGuideViewController::reloadGuideWithGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (!gridView_)
        return;
    // Example with 3 tiles per row: index 7 gives row 7 / 3 = 2, always in section 0. A missing
    // guide gives -1, which is clamped to 0, and a null guide gives row 0.
    const qsizetype position = guide ? std::max<qsizetype>(0, gridView_->indexOfGuide(*guide)) : 0;
    gridView_->reloadRowsAtIndexPaths({{0, int(position / kItemsPerRow)}});
}
