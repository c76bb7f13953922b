/*
 * Builds a detail panel for a guide and puts it on the shared panel stack. open dims the key
 * window with a tagged backdrop, gives the new panel its guide, backdrop and delegate, records an
 * analytics event and hands it to push. slideIn instead finds the backdrop already on the window
 * by its tag. push wraps the panel in a navigation controller whose transparent view starts off
 * the right edge, and the stack slides it in from there.
 */
#include "library/DetailPanelOpener.h"

#include "library/DetailViewController.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::ui::PanelStack;
using platform::ui::View;
using platform::ui::Window;

DetailViewController *DetailPanelOpener::open(const std::shared_ptr<VKGuide> &guide,
                                              DetailViewControllerDelegate *delegate)
{
    Window *window = Window::keyWindow();
    // With no key window or no guide, nothing is built and null is returned, so callers must
    // handle a null panel.
    if (!window || !guide)
        return nullptr;
    QWidget *backdrop = window->addDimView(DetailViewController::kBackdropTag, PanelStack::kBackdropAlpha);
    auto *panel = new DetailViewController;
    panel->setGuide(guide);
    panel->setBackView(backdrop);
    panel->setDelegate(delegate);
    platform::services::AnalyticsRecorder::event(QStringLiteral("otherDetail"));
    push(panel, backdrop);
    return panel;
}

void DetailPanelOpener::slideIn(DetailViewController *panel, std::function<void()> slid)
{
    Window *window = Window::keyWindow();
    // Without a key window, the panel is pushed with no backdrop at all.
    push(panel, window ? View::viewWithTag(window, DetailViewController::kBackdropTag) : nullptr, std::move(slid));
}

void DetailPanelOpener::push(DetailViewController *panel, QWidget *backdrop, std::function<void()> slid)
{
    auto *navigation = new platform::ui::NavigationController(panel);
    QWidget *view = navigation->view();
    View::setBackgroundColor(view, Qt::transparent);
    View::setTag(view, DetailViewController::kPanelTag);
    // Starting at x = Window::kWidth, one full window width to the right, puts the view wholly off
    // screen before the stack slides it in.
    view->setGeometry(Window::kWidth, 0, Window::kWidth, Window::kHeight);
    // The navigation controller, not the panel, becomes the stack entry. DetailPanelStack
    // therefore reaches it through the panel's navigationController.
    PanelStack::shared().push(navigation, 0, backdrop, std::move(slid));
}
