#pragma once

#include <QRect>

#include <memory>

class DetailViewControllerDelegate;
class QWidget;
class VKOperation;

namespace platform::ui {
class ViewController;
class Window;
} // namespace platform::ui

// Opens a promoted topic by its open type: 1 the detail panel of its first
// guide, 2 the topic screen, 3 the in-app browser on its address, 4 its
// address outside; any other type opens nothing. A guide topic without a
// catalogued first guide opens nothing, and an address that is not a web
// address reaches neither browser nor desktop (each refusal logged).
class OperationOpener {
public:
    // From a newest-screen tile: the panel slides in on the panel stack with
    // panelDelegate, the topic screen is pushed on home's navigation stack,
    // and home presents the browser modally.
    static void openFromTile(const std::shared_ptr<VKOperation> &operation, platform::ui::ViewController *home,
                             DetailViewControllerDelegate *panelDelegate);
    // From a push notification: each screen pops in on a dim view of its own
    // on the window, in a navigation controller that belongs to it and off the
    // panel stack; the topic screen and the browser know it by pushFlag.
    static void openFromPush(const std::shared_ptr<VKOperation> &operation, platform::ui::Window *window);

private:
    static void openPushGuideDetail(const VKOperation &operation, platform::ui::Window *window);
    static void openPushTopic(const std::shared_ptr<VKOperation> &operation, platform::ui::Window *window);
    static void openPushBrowser(const VKOperation &operation, platform::ui::Window *window);
    static QWidget *addPushDimView(platform::ui::Window *window, const QRect &frame, qreal alpha);
    static void popInOnDimView(platform::ui::ViewController *root, QWidget *dim, const QRect &frame);
};
