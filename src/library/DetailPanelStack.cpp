#include "library/DetailPanelStack.h"

#include "core/VKGuideData.h"
#include "library/DetailViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/PanelSlideOut.h"

using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;

void DetailPanelStack::slideOut(DetailViewController *panel)
{
    ViewController *navigation = panel->navigationController();
    PanelSlideOut::close(navigation ? navigation : panel, backdropToRemove(panel));
}

bool DetailPanelStack::removeAll(const ViewController *own)
{
    if (Window *window = Window::keyWindow())
        while (View::removeViewWithTag(window, DetailViewController::kBackdropTag)) {
        }
    // The copy keeps the panels alive until their views are off the window.
    const VKGuideData::PanelStack panels = VKGuideData::sharedInstance().getControllersArray();
    VKGuideData::sharedInstance().removeAllControllersArray();
    bool stacked = false;
    for (const auto &entry : panels) {
        auto *controller = qobject_cast<ViewController *>(entry.get());
        if (!controller)
            continue;
        stacked = stacked || controller == own;
        if (auto *navigation = qobject_cast<platform::ui::NavigationController *>(controller))
            if (auto *panel = qobject_cast<DetailViewController *>(navigation->topViewController()))
                panel->letGo();
        View::removeFromSuperview(controller->view());
    }
    return stacked;
}

QWidget *DetailPanelStack::backdropToRemove(const DetailViewController *panel)
{
    // A push notification's panel brings a dim view of its own.
    QWidget *backView = panel->backView();
    if (backView && View::tag(backView) != DetailViewController::kBackdropTag)
        return backView;
    // The shared backdrop stays while any other stacked panel is open.
    const QObject *own = panel->navigationController();
    const auto &stack = VKGuideData::sharedInstance().getControllersArray();
    const bool othersStacked =
        std::any_of(stack.cbegin(), stack.cend(), [own](const auto &entry) { return entry.get() != own; });
    Window *window = Window::keyWindow();
    return othersStacked || !window ? nullptr : View::viewWithTag(window, DetailViewController::kBackdropTag);
}
