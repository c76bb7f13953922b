#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace platform::ui {

// A stack of view controllers whose top fills the navigation controller's
// clear view. It owns the controllers on its stack and deletes one when it is
// popped. No navigation bar is drawn.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root, QObject *parent = nullptr);

    void pushViewController(ViewController *controller, bool animated);
    // Does nothing at the root.
    void popViewController(bool animated);

    ViewController *topViewController() const;
    QList<ViewController *> viewControllers() const;

protected:
    void loadView() override;
    QList<ViewController *> appearanceChildren() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Slides to in from the right (direction 1) or the left (-1) over from.
    void transition(ViewController *from, ViewController *to, int direction, bool animated, std::function<void()> done);

    QList<QPointer<ViewController>> stack_;
};

} // namespace platform::ui
