#pragma once

#include <QUrl>

#include <functional>

namespace platform::services {

// Hands addresses to the desktop's opener (the URL_OPENER setting, xdg-open by
// default). Only web addresses leave the program; any other scheme is refused,
// since an address may come from a server or a push.
class ExternalOpener {
public:
    // False (logged) when the address is refused or the opener does not start;
    // an opener that fails later is one warning, its own output kept out of the terminal.
    static bool openURL(const QUrl &url);

    // Tests: web addresses go to hook instead of the desktop; an empty hook
    // restores the desktop.
    using Hook = std::function<bool(const QUrl &)>;
    static void setTestHook(Hook hook);
};

} // namespace platform::services
