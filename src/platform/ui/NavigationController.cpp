/*
 * Keeps a stack of view controllers as QPointers, so controllers destroyed elsewhere are skipped
 * by topViewController and viewControllers. A push reparents the controller to this navigation
 * controller and, once the view is loaded, slides it in from the right. A pop removes the top,
 * drops dead entries below it, slides the new top in from the left, and only after the slide
 * removes the popped view and deletes its controller. loadView shows the top without animation,
 * and resizes of the view keep the top filling it. Appearance hooks run only while the navigation
 * controller is on screen.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QEvent>

namespace platform::ui {

namespace {
constexpr double kPushSeconds = 0.35;
}

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent)
{
    // A null root leaves the stack empty.
    if (root)
        pushViewController(root, false);
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    ViewController *from = topViewController();
    // Parented here, so the controller is deleted with the navigation controller.
    controller->setParent(this);
    controller->navigationController_ = this;
    stack_.append(controller);
    // Before the view loads, loadView shows whatever is on top then.
    if (isViewLoaded())
        transition(from, controller, 1, animated, [] {});
}

void NavigationController::popViewController(bool animated)
{
    // Counts live controllers only: with fewer than two, nothing is popped.
    if (viewControllers().size() < 2)
        return;
    QPointer<ViewController> popped = stack_.takeLast();
    // Dead entries now on top are dropped, so the stack ends with a live controller.
    while (!stack_.isEmpty() && !stack_.last())
        stack_.removeLast();
    // Runs after the slide so the popped view stays visible while it leaves; the QPointer covers
    // its deletion meanwhile.
    auto release = [popped] {
        if (!popped)
            return;
        View::removeFromSuperview(popped->view_);
        popped->navigationController_ = nullptr;
        popped->deleteLater();
    };
    if (isViewLoaded())
        transition(popped, topViewController(), -1, animated, release);
    else
        release();
}

ViewController *NavigationController::topViewController() const
{
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> controllers;
    for (const auto &controller : stack_) {
        if (controller)
            controllers.append(controller);
    }
    return controllers;
}

void NavigationController::loadView()
{
    ViewController::loadView();
    // Lets eventFilter see the view's resizes.
    view_->installEventFilter(this);
    if (ViewController *top = topViewController())
        transition(nullptr, top, 1, false, [] {});
}

QList<ViewController *> NavigationController::appearanceChildren() const
{
    // Only the top controller receives appearance calls forwarded from this one.
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

bool NavigationController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == view_) {
        // Only the top view follows; views below are hidden and get a full frame again in
        // transition.
        if (ViewController *top = topViewController(); top && top->view_)
            top->view_->setGeometry(view_->rect());
    }
    return ViewController::eventFilter(watched, event);
}

void NavigationController::transition(ViewController *from, ViewController *to, int direction, bool animated,
                                      std::function<void()> done)
{
    QWidget *container = view();
    const QRect full = container->rect();
    QWidget *toView = to->view();
    View::addSubview(container, toView);
    // On a pop the revealed view goes under the leaving one, which slides off on top.
    if (from && from->isViewLoaded() && direction < 0)
        toView->stackUnder(from->view());
    // Animated, a push starts one width to the right and a pop one to the left: width 400 starts a
    // pop's view at x -400.
    toView->setGeometry(animated ? full.translated(direction * full.width(), 0) : full);

    // Captured once so every begin call is matched by an end call, even if the view leaves the
    // screen during the slide.
    const bool hooks = isOnScreen();
    if (hooks) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    Animation animation(animated ? kPushSeconds : 0);
    animation.frame(toView, full);
    if (from && from->isViewLoaded())
        animation.frame(from->view(), full.translated(-direction * full.width(), 0));
    animation.start([from = QPointer(from), to = QPointer(to), hooks, full, done] {
        if (from && from->view_) {
            // Hidden and reset so a later transition shows it at its full frame.
            from->view_->hide();
            from->view_->setGeometry(full);
        }
        if (hooks) {
            if (from)
                from->endAppearanceTransition();
            if (to)
                to->endAppearanceTransition();
        }
        // Runs after the end hooks; for a pop this removes the popped view.
        done();
    });
}

} // namespace platform::ui
