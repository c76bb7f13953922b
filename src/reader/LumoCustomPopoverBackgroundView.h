#pragma once

#include "account/LumoCustomPopoverBackgroundForShareView.h"

class QLabel;

// The catalogue popover's background: the share frame raised above the
// content, with the heading "目录" on the raised part.
class LumoCustomPopoverBackgroundView : public LumoCustomPopoverBackgroundForShareView {
    Q_OBJECT
public:
    explicit LumoCustomPopoverBackgroundView(const QRect &frame, QWidget *parent = nullptr);

    // The raised frame and its arrow reach this far above the popover's area.
    static QMargins backgroundOutsets();

    QLabel *headingLabel() const { return headingLabel_; }

private:
    QLabel *headingLabel_;
};
