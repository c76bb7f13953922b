#pragma once

#include <QEvent>

namespace platform::ui {

// Sent to the widgets a press went to when a scroll view takes the press over
// as a drag: each drops its pressed look and acts on nothing more of it. The
// rest of the press (moves and release) no longer reaches them.
class PressCancelEvent : public QEvent {
public:
    PressCancelEvent();

    static QEvent::Type eventType();
};

} // namespace platform::ui
