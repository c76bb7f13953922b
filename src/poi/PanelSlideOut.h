#pragma once

class QWidget;

namespace platform::ui {
class ViewController;
}

// How a map or POI panel closes by its own button: off the panel stack at
// once, then in 0.3 s its backdrop fades out and its view slides to x 768,
// after which both leave the window and the panel is let go.
class PanelSlideOut {
public:
    static void close(platform::ui::ViewController *panel, QWidget *backView);
};
