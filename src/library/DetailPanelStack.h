#pragma once

class DetailViewController;

namespace platform::ui {
class ViewController;
}

// How detail panels leave the window and the panel stack: one by its close
// button, or all stacked panels at once by a tap on the strip.
class DetailPanelStack {
public:
    // The panel's own entry off the stack, its view sliding out; the shared
    // backdrop goes only when no other stacked panel lies on it, a push
    // panel's dim view always.
    static void slideOut(DetailViewController *panel);
    // The shared backdrop and every stacked panel off the window at once, the
    // stack emptied; the detail panels among them stop following their
    // downloads. Whether own was on the stack.
    static bool removeAll(const platform::ui::ViewController *own);
};
