#pragma once

#include <QString>

class QWidget;

namespace platform::ui {
class Control;
}

// The white card of a POI panel, right of the panel's 99-point
// strip, with the top bar and the close button; the widgets are named after
// the prefix ("<prefix>Card", "<prefix>TopBar", "<prefix>CloseButton").
struct PanelCard {
    static constexpr int kX = 99;
    static constexpr int kWidth = 668;

    QWidget *card = nullptr;
    platform::ui::Control *closeButton = nullptr;

    static PanelCard add(QWidget *root, const QString &namePrefix, int closeButtonY);
};
