/*
 * Shows a centred 1.5-second toast on the key window, replacing any current toast, only when
 * reachability reports no network, and returns whether it did.
 */
#include "library/OfflineToast.h"

#include "core/Toast.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Window.h"

bool OfflineToast::showWhenOffline()
{
    if (platform::net::Reachability::currentStatus() != platform::net::NetworkStatus::NotReachable)
        return false;
    QWidget *window = platform::ui::Window::keyWindow();
    Toast::hideToast(window);
    Toast::makeToast(window, QStringLiteral("貌似网络有点不好，检查一下吧..."), 1.5, QStringLiteral("center"), false);
    return true;
}
