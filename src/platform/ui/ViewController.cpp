/*
 * Runs a view controller's life: a view made on first use, appearance hooks paired as begin and
 * end and passed down to appearanceChildren, and at most one modal controller presented over it.
 * Presenting and dismissing drive those pairs for the presented controller and for the full-screen
 * controller it covers, ending them when the slide or dissolve finishes; a dismissed controller is
 * deleted.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Logging.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QDebug>

namespace platform::ui {

namespace {
constexpr const char *kControllerProperty = "tj_viewController";
constexpr double kModalSeconds = 0.4;
} // namespace

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // A detached view has no Qt parent, so it is deleted here; one already gone leaves the
    // QPointer null.
    delete view_.data();
}

QWidget *ViewController::view()
{
    // Made once, on first request: a loadView that sets no view gets a plain widget, and
    // viewDidLoad follows either way.
    if (!view_) {
        loadView();
        if (!view_)
            setView(new QWidget);
        viewDidLoad();
    }
    return view_;
}

ViewController *ViewController::owning(const QWidget *view)
{
    return qobject_cast<ViewController *>(view->property(kControllerProperty).value<QObject *>());
}

NavigationController *ViewController::navigationController() const
{
    return navigationController_;
}

void ViewController::loadView()
{
    auto *view = new QWidget;
    view->setGeometry(0, 0, Window::kWidth, Window::kHeight);
    setView(view);
}

void ViewController::setView(QWidget *view)
{
    view_ = view;
    // The back pointer lets owning() find this controller from the widget alone, as
    // View::removeFromSuperview does.
    view->setProperty(kControllerProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Nothing happens when isOnScreen() already matches; view() runs first, so viewDidLoad
    // precedes any will hook.
    if (appearing == isOnScreen())
        return;
    view();
    state_ = appearing ? State::Appearing : State::Disappearing;
    transitionAnimated_ = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    recordPageTime(appearing);
    for (ViewController *child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    // Only a begun transition ends: in any other state this returns before reaching the children,
    // so an extra call does nothing.
    if (state_ == State::Appearing) {
        state_ = State::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (state_ == State::Disappearing) {
        state_ = State::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    for (ViewController *child : appearanceChildren())
        child->endAppearanceTransition();
}

void ViewController::recordPageTime(bool appearing) const
{
    const QString name = pageName();
    if (name.isEmpty())
        return;
    if (appearing)
        services::AnalyticsRecorder::beginPage(name);
    else
        services::AnalyticsRecorder::endPage(name);
}

void ViewController::setOnScreen(bool onScreen)
{
    if (onScreen == isOnScreen())
        return;
    beginAppearanceTransition(onScreen, false);
    endAppearanceTransition();
}

ViewController *ViewController::fullScreenController()
{
    ViewController *controller = this;
    while (controller->navigationController_)
        controller = controller->navigationController_;
    return controller;
}

QWidget *ViewController::hostWindow()
{
    if (view_ && qobject_cast<Window *>(view_->window()))
        return view_->window();
    return Window::keyWindow();
}

void ViewController::presentViewController(ViewController *controller, bool animated, std::function<void()> completion)
{
    // Parented first so the controller is deleted with this one, or by deleteLater when refused:
    // one presented controller at a time, and only with a window.
    controller->setParent(this);
    QWidget *host = hostWindow();
    if (!host || presented_) {
        qCWarning(lcUi) << "ViewController: cannot present" << controller
                        << (presented_ ? "over another" : "without a window");
        controller->deleteLater();
        return;
    }
    presented_ = controller;
    controller->presenting_ = this;
    ViewController *covered = fullScreenController();
    // Only a covered controller that was on screen is hidden now and shown again on dismissal.
    covered_ = covered->isOnScreen() ? covered : nullptr;

    QWidget *view = controller->view();
    const QRect full = host->rect();
    const bool dissolve = controller->transitionStyle_ == TransitionStyle::CrossDissolve;
    // A slide starts one host height below, e.g. at y 768 in a 768-high host, and rises to y 0; a
    // dissolve starts in place at alpha 0.
    view->setGeometry(dissolve ? full : full.translated(0, full.height()));
    if (dissolve)
        View::setAlpha(view, 0);
    View::addSubview(host, view);
    if (covered_)
        covered_->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    Animation animation(animated ? kModalSeconds : 0);
    dissolve ? animation.alpha(view, 1) : animation.frame(view, full);
    // covered_ is copied now, as dismissal clears it; the presented controller is a QPointer in
    // case it is deleted first.
    animation.start([covered = covered_, controller = QPointer(controller), completion] {
        if (covered)
            covered->endAppearanceTransition();
        if (controller)
            controller->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    if (!presented_) {
        // Called on the presented controller itself, this forwards to its presenter, which
        // dismisses it.
        if (presenting_)
            presenting_->dismissViewController(animated, std::move(completion));
        return;
    }
    QPointer<ViewController> controller = presented_;
    presented_ = nullptr;
    QPointer<ViewController> covered = covered_;
    covered_ = nullptr;
    controller->beginAppearanceTransition(false, animated);
    if (covered)
        covered->beginAppearanceTransition(true, animated);

    Animation animation(animated && controller->isViewLoaded() ? kModalSeconds : 0);
    if (QWidget *view = controller->view_) {
        if (controller->transitionStyle_ == TransitionStyle::CrossDissolve)
            animation.alpha(view, 0);
        else
            animation.frame(view, view->geometry().translated(0, view->height()));
    }
    animation.start([controller, covered, completion] {
        if (controller) {
            controller->endAppearanceTransition();
            // The view is detached, not deleted, as it belongs to a controller; the controller's
            // destructor deletes it.
            View::removeFromSuperview(controller->view_);
            controller->deleteLater();
        }
        if (covered)
            covered->endAppearanceTransition();
        if (completion)
            completion();
    });
}

} // namespace platform::ui
