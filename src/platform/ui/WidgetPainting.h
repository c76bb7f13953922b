#pragma once

namespace platform::ui {

// How Qt paints the screens' widgets; set before the application object exists.
class WidgetPainting {
public:
    // Switches off Qt's fast move of opaque widgets. A move into an area
    // already due for repaint leaves the widget marked as moved though it is
    // not queued; its next update is then painted alone, over every view that
    // lies above it (a reloaded grid row over a detail panel and its dim view).
    static void prepare();
};

} // namespace platform::ui
