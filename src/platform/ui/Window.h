#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QWidget>

namespace platform::ui {

// The program's only window, 768 x 1024 points. Screens, panels, pop-ups and
// toasts are its child widgets with absolute frames; the root view
// controller's view lies at the bottom, overlays are raised over it in the
// order they are added.
class Window : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 768;
    static constexpr int kHeight = 1024;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // The window last made key; nullptr before that or once it is gone.
    static Window *keyWindow();
    void makeKeyAndVisible();

    // The window takes the controller over and deletes the one it replaces.
    void setRootViewController(ViewController *controller);
    ViewController *rootViewController() const;

    void addSubview(QWidget *view);
    // Lays the controller's view on top and runs its appear hooks; the caller
    // keeps the controller.
    void addSubview(ViewController *controller);
    // A clickable black view of the given alpha over frame (the whole window
    // when empty), on top.
    Control *addDimView(int tag, qreal alpha, QRect frame = {});

private:
    QPointer<ViewController> root_;
};

} // namespace platform::ui
