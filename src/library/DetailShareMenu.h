#pragma once

#include <QImage>
#include <QSize>

#include <memory>

class QObject;
class QWidget;
class ShareKitViewController;
class VKGuide;

namespace platform::ui {
class Popover;
class ViewController;
} // namespace platform::ui

// The detail panel's share menu: Weibo and mail for the guide, with the
// cover as the picture, in a popover under the share button.
class DetailShareMenu {
public:
    static constexpr QSize kImageSize{512, 384};
    static constexpr QSize kPopoverSize{280, 76};

    // The menu set up for guide, ready to be shown.
    static ShareKitViewController *makeMenu(const std::shared_ptr<VKGuide> &guide, const QImage &cover,
                                            platform::ui::ViewController *opener);
    // The popover with the menu, shown from button with its arrow up; owner keeps it.
    static platform::ui::Popover *present(ShareKitViewController *menu, QWidget *button, QObject *owner);
};
