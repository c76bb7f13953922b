/*
 * Opens the reader's map and POI panels. Each open adds a dimmed backdrop to the key window,
 * records an analytics event and pushes the panel onto the shared PanelStack along with that
 * backdrop. Map panels come from makeMapPanel, which remembers the latest map in a QPointer and
 * lets a tap on a map backdrop slide that map out. The POI panel's backdrop carries a tag instead
 * and gets no tap handler here.
 */
#include "reader/ReaderPanels.h"

#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Control.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/Window.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/VKMapViewController.h"

using platform::services::AnalyticsRecorder;
using platform::ui::PanelStack;
using platform::ui::Window;

namespace {
// Map and POI panels lie on a backdrop a little taller than the window.
constexpr QRect kBackdropFrame{0, 0, 768, 1044};
constexpr int kMapX = 100;
} // namespace

void ReaderPanels::openMap(const PoiList &entries, const QString &guideName)
{
    VKMapViewController *map = makeMapPanel();
    AnalyticsRecorder::event(QStringLiteral("readClickMap"));
    map->initPinarray(entries);
    map->setShowPopViewFlag(false);
    map->setIsFromReadVCAndOnlyOnePoint(false);
    map->setNavigationTitle(guideName);
    PanelStack::shared().push(map, kMapX, map->backView());
}

void ReaderPanels::openMapOnPoi(const PoiInfo &poiInfo)
{
    VKMapViewController *map = makeMapPanel();
    map->initPinarrayWithDic(poiInfo);
    map->setShowPopViewFlag(false);
    map->setIsFromReadVCAndOnlyOnePoint(true);
    // Only the single-POI map sets its region; the full map is pushed without it.
    map->setRegion();
    AnalyticsRecorder::event(QStringLiteral("readClickMapdetail"));
    map->setNavigationTitle(poiInfo.value(QStringLiteral("_chineseTitle")));
    PanelStack::shared().push(map, kMapX, map->backView());
}

void ReaderPanels::openPoiPanel(qint32 poiId, const std::optional<PoiInfo> &poiInfo)
{
    AnalyticsRecorder::event(QStringLiteral("readClickPoidetail"));
    // The panel receives the list's info when it is known and loads the POI by id either way.
    auto *panel = new PoiDetaileViewController(poiInfo);
    panel->loadPoiData(poiId);
    QWidget *backdrop =
        Window::keyWindow()->addDimView(PoiDetaileViewController::kReaderBackdropTag, 0, kBackdropFrame);
    panel->setBackView(backdrop);
    PanelStack::shared().push(panel, 0, backdrop);
}

void ReaderPanels::removeMap()
{
    // QPointer becomes null once the map is destroyed, so a late tap then does nothing.
    if (vkMapVC_)
        PanelStack::shared().slideOut(vkMapVC_, vkMapVC_->backView());
}

VKMapViewController *ReaderPanels::makeMapPanel()
{
    platform::ui::Control *backdrop = Window::keyWindow()->addDimView(0, 0, kBackdropFrame);
    // A tap on any map backdrop calls removeMap, which acts on the map made last.
    connect(backdrop, &platform::ui::Control::tapped, this, &ReaderPanels::removeMap);
    vkMapVC_ = new VKMapViewController;
    vkMapVC_->setBackView(backdrop);
    return vkMapVC_;
}
