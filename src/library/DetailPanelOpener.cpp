#include "library/DetailPanelOpener.h"

#include "core/VKGuideData.h"
#include "library/DetailViewController.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::ui::View;
using platform::ui::Window;

namespace {

constexpr double kSlideSeconds = 0.3;
constexpr qreal kBackdropAlpha = 0.8;

} // namespace

DetailViewController *DetailPanelOpener::open(const std::shared_ptr<VKGuide> &guide,
                                              DetailViewControllerDelegate *delegate)
{
    Window *window = Window::keyWindow();
    if (!window || !guide)
        return nullptr;
    QWidget *backdrop = window->addDimView(DetailViewController::kBackdropTag, kBackdropAlpha);
    auto *panel = new DetailViewController;
    panel->setGuide(guide);
    panel->setBackView(backdrop);
    panel->setDelegate(delegate);
    platform::services::AnalyticsRecorder::event(QStringLiteral("otherDetail"));
    slideIn(panel);
    return panel;
}

void DetailPanelOpener::slideIn(DetailViewController *panel, std::function<void()> slid)
{
    Window *window = Window::keyWindow();
    if (!window) {
        delete panel;
        if (slid)
            slid();
        return;
    }
    auto *navigation = new platform::ui::NavigationController(panel);
    QWidget *view = navigation->view();
    View::setBackgroundColor(view, Qt::transparent);
    View::setTag(view, DetailViewController::kPanelTag);
    view->setGeometry(Window::kWidth, 0, Window::kWidth, Window::kHeight);
    window->addSubview(navigation);
    VKGuideData::sharedInstance().addControllersToArray(navigation);
    platform::ui::Animation(kSlideSeconds).frame(view, {0, 0, Window::kWidth, Window::kHeight}).start(std::move(slid));
}
