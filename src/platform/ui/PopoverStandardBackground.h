#pragma once

#include "platform/ui/PopoverBackgroundView.h"

#include <QPainterPath>

namespace platform::ui {

// The popover look of the platform, used when the opener names no background
// class: a light rounded panel with a hairline border and an arrow of the same
// fill, pointing at the rect the popover was presented from.
class PopoverStandardBackground : public PopoverBackgroundView {
    Q_OBJECT
public:
    explicit PopoverStandardBackground(const QRect &frame, QWidget *parent = nullptr);

    static int arrowBase() { return 26; }
    static int arrowHeight() { return 13; }
    static QMargins contentViewInsets() { return {8, 8, 8, 8}; }
    static QMargins backgroundOutsets() { return {}; }

    // The panel and its arrow as one outline, in the view's coordinates.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform::ui
