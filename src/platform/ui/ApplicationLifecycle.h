#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

// What the program hears of its life: the desktop's window activation,
// minimising (background) and quitting mapped onto the tablet's steps.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
};

// Posted on the default notification centre right after the delegate has
// heard the same step, for screens that save their state there.
inline constexpr const char *kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char *kApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";

// Watches the window and the application and tells the delegate of each
// change of state once: active <-> inactive, inactive -> background on
// minimising, background -> inactive (foreground) on restoring, and
// termination when the event loop is about to quit.
class ApplicationLifecycle : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Active, Background };

    ApplicationLifecycle(ApplicationDelegate *delegate, QWidget *window, QObject *parent = nullptr);

    State state() const { return state_; }
    // The launch counts as an activation.
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    // Runs when the event loop is about to quit.
    void terminate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ApplicationDelegate *delegate_;
    QPointer<QWidget> window_;
    State state_ = State::Inactive;
};

} // namespace platform::ui
