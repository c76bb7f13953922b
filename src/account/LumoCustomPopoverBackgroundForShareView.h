/*
 * Declares the share popover background. Its static arrow sizes and content insets are the
 * PopoverBackgroundLayout constants truncated to int, so callers can size content around the
 * frame. Both image views are exposed for reading.
 */
#pragma once

#include "account/PopoverBackgroundLayout.h"
#include "platform/ui/PopoverBackgroundView.h"

#include <QPixmap>

namespace platform::ui {
class ImageView;
}

// The black popover frame with its arrow, as the share popovers show it; the
// catalogue's background is the same frame raised for its heading.
class LumoCustomPopoverBackgroundForShareView : public platform::ui::PopoverBackgroundView {
    Q_OBJECT
public:
    explicit LumoCustomPopoverBackgroundForShareView(const QRect &frame, QWidget *parent = nullptr);

    // 14, the arrow's width along the edge it sits on.
    static int arrowBase() { return int(PopoverBackgroundLayout::arrowBase); }
    // 9, how far the arrow stands out from the frame.
    static int arrowHeight() { return int(PopoverBackgroundLayout::arrowHeight); }
    static QMargins contentViewInsets();

    platform::ui::ImageView *popoverBackgroundImageView() const { return popoverBackgroundImageView_; }
    platform::ui::ImageView *arrowImageView() const { return arrowImageView_; }

protected:
    // For subclasses that need the heading style or outsets.
    LumoCustomPopoverBackgroundForShareView(const QRect &frame, PopoverBackgroundLayout::Style style,
                                            const QMargins &outsets, QWidget *parent);
    void layoutSubviews() override;

private:
    QPixmap arrowImage(PopoverBackgroundLayout::ArrowImage which) const;

    // Fixed at construction; every layout pass uses it.
    PopoverBackgroundLayout::Style style_;
    QPixmap topArrowImage_;
    QPixmap leftArrowImage_;
    QPixmap bottomArrowImage_;
    QPixmap rightArrowImage_;
    platform::ui::ImageView *popoverBackgroundImageView_;
    platform::ui::ImageView *arrowImageView_;
};
