#pragma once

#include "platform/web/WebEngine.h"

class QLibrary;

namespace platform::web {

// The library holding the web engine (Qt WebEngine and what it brings:
// Qt Quick, a GL context shared by every window, the engine's processes),
// opened when the first web view is made rather than when the program
// starts. It is looked for next to the program, then where it was built.
class WebEngineLibrary {
public:
    // Stops the program when the library cannot be opened: no page could be shown.
    static WebEngine *make(WebEngineHost *host, QWidget *parent);
    // Nothing to delete while no web view has been made.
    static void deleteCookies(const QUrl &url);

private:
    static QLibrary *opened();
    static QLibrary *&library();
};

} // namespace platform::web
