/*
 * Maps the window's activate, deactivate and minimise/restore events and the application's
 * aboutToQuit onto the delegate's lifecycle calls. state_ is kept so each step is reported only on
 * a real change. Resigning and terminating also post a notification after the delegate. The filter
 * never consumes events.
 */
#include "platform/ui/ApplicationLifecycle.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform::ui {

ApplicationLifecycle::ApplicationLifecycle(ApplicationDelegate *delegate, QWidget *window, QObject *parent)
    : QObject(parent)
    , delegate_(delegate)
    , window_(window)
{
    if (window)
        window->installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ApplicationLifecycle::terminate);
}

void ApplicationLifecycle::becomeActive()
{
    if (state_ == State::Active)
        return;
    // Returning from background reports will-enter-foreground before did-become-active.
    if (state_ == State::Background)
        enterForeground();
    state_ = State::Active;
    delegate_->applicationDidBecomeActive();
}

void ApplicationLifecycle::resignActive()
{
    if (state_ != State::Active)
        return;
    state_ = State::Inactive;
    delegate_->applicationWillResignActive();
    foundation::NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification);
}

void ApplicationLifecycle::enterBackground()
{
    if (state_ == State::Background)
        return;
    // Minimising while active first reports resign-active, so background is always entered from
    // inactive.
    resignActive();
    state_ = State::Background;
    delegate_->applicationDidEnterBackground();
}

void ApplicationLifecycle::enterForeground()
{
    if (state_ != State::Background)
        return;
    state_ = State::Inactive;
    delegate_->applicationWillEnterForeground();
}

void ApplicationLifecycle::terminate()
{
    delegate_->applicationWillTerminate();
    foundation::NotificationCenter::defaultCenter().post(kApplicationWillTerminateNotification);
}

bool ApplicationLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::WindowActivate:
        becomeActive();
        break;
    case QEvent::WindowDeactivate:
        resignActive();
        break;
    case QEvent::WindowStateChange:
        // Any change that leaves the window not minimised counts as restoring. enterForeground
        // ignores it unless in background.
        if (window_->isMinimized())
            enterBackground();
        else
            enterForeground();
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::ui
