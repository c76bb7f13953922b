#include "poi/PanelSlideOut.h"

#include "core/VKGuideData.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPointer>

#include <memory>

using platform::ui::View;

namespace {

// Takes every entry of panel off the stack; the returned holder keeps the
// panel alive until the slide has ended (null when the stack held none).
std::shared_ptr<QObject> takeOffStack(QObject *panel)
{
    auto &stack = VKGuideData::sharedInstance().getControllersArray();
    std::shared_ptr<QObject> holder;
    for (const auto &entry : stack) {
        if (entry.get() == panel)
            holder = entry;
    }
    stack.removeIf([panel](const auto &entry) { return entry.get() == panel; });
    return holder;
}

} // namespace

void PanelSlideOut::close(platform::ui::ViewController *panel, QWidget *backView)
{
    auto holder = takeOffStack(panel);
    QWidget *view = panel->view();
    QPointer<QWidget> backdrop = backView;
    QPointer<platform::ui::ViewController> guard = panel;
    platform::ui::Animation animation(0.3);
    if (backdrop)
        animation.alpha(backdrop, 0);
    animation.frame(view, view->geometry().translated(platform::ui::Window::kWidth - view->x(), 0));
    animation.start([backdrop, guard, holder]() mutable {
        if (backdrop)
            View::removeFromSuperview(backdrop);
        if (guard)
            View::removeFromSuperview(guard->view());
        // A panel nobody stacked is its own owner.
        if (!holder && guard)
            guard->deleteLater();
        holder.reset();
    });
}
