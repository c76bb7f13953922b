/*
 * Takes detail panels off the shared PanelStack: one panel's own entry with its backdrop, or every
 * entry at once.
 */
#include "library/DetailPanelStack.h"

#include "library/DetailViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanelStack.h"

using platform::ui::PanelStack;
using platform::ui::ViewController;

void DetailPanelStack::slideOut(DetailViewController *panel)
{
    ViewController *navigation = panel->navigationController();
    // A panel opened through DetailPanelOpener sits inside a navigation controller, which is the
    // entry the stack knows. A bare panel falls back to itself.
    PanelStack::shared().slideOut(navigation ? navigation : panel, panel->backView());
}

bool DetailPanelStack::removeAll(const ViewController *own)
{
    PanelStack &stack = PanelStack::shared();
    // This is read before closeAll empties the stack, which would otherwise make the answer always
    // false.
    const bool stacked = stack.contains(own);
    for (const auto &entry : std::as_const(stack.entries()))
        if (auto *navigation = qobject_cast<platform::ui::NavigationController *>(entry.get()))
            if (auto *panel = qobject_cast<DetailViewController *>(navigation->topViewController()))
                panel->letGo();
    stack.closeAll();
    return stacked;
}
