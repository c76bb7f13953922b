#pragma once

#include <future>

namespace platform::ui {

// Loads the desktop's font configuration on a thread of its own while the
// application connects to the display. The first text laid out would load it
// otherwise, on the main thread, before the first window is drawn. Wait for it
// before that first text: a configuration asked for meanwhile is loaded twice.
class FontConfigAhead {
public:
    FontConfigAhead();
    ~FontConfigAhead();

    void wait();

private:
    std::future<void> loading_;
};

} // namespace platform::ui
