#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QPalette>
#include <QWidget>

namespace testsupport {

// The dim view a pushed topic lays on the window, and the screen at the root
// of the navigation controller inside it; all null when there is none.
struct PushOverlay {
    QWidget *dim = nullptr;
    QWidget *screenView = nullptr;
    platform::ui::ViewController *screen = nullptr;

    static PushOverlay find(platform::ui::Window *window)
    {
        PushOverlay overlay;
        overlay.dim = window->findChild<QWidget *>("pushDimView", Qt::FindDirectChildrenOnly);
        if (!overlay.dim)
            return overlay;
        for (QWidget *child : overlay.dim->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (auto *navigation =
                    qobject_cast<platform::ui::NavigationController *>(platform::ui::ViewController::owning(child))) {
                overlay.screenView = child;
                overlay.screen = navigation->topViewController();
            }
        }
        return overlay;
    }
    int dimAlpha() const { return dim->palette().color(QPalette::Window).alpha(); }
};

} // namespace testsupport
