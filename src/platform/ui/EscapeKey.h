#pragma once

#include <QWidget>

#include <functional>

namespace platform::ui {

class Control;

// Escape closes the topmost overlay of its window (popover, alert, modal form
// or panel) the way its own close button would. Overlays declare what Escape
// does while they show; a key press of Escape anywhere in the window, a focused
// line edit included, runs the action of the shown overlay that lies highest
// in the window's stacking order and goes no further. With no such overlay
// shown, Escape reaches the focused widget as usual.
class EscapeKey {
public:
    // While view shows, Escape runs action. An empty action takes Escape and
    // does nothing, for an overlay Escape must not close nor see through.
    static void setAction(QWidget *view, std::function<void()> action);
    // Escape taps button, while a press could reach it.
    static void setCloseButton(QWidget *view, Control *button);
    // The shown view with an action that lies highest in window; nullptr when none.
    static QWidget *topmost(QWidget *window);
};

} // namespace platform::ui
