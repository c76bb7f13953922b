/*
 * Keeps a process-wide pointer to the key window and the window's root controller, laying the root
 * view beneath every overlay. The root's appear hooks run only once the window is visible,
 * whichever of setRootViewController and makeKeyAndVisible comes second.
 */
#include "platform/ui/Window.h"

#include "platform/ui/View.h"

namespace platform::ui {

namespace {
QPointer<Window> &keyWindowPointer()
{
    // A QPointer clears itself when the window is deleted, so keyWindow() then returns nullptr.
    static QPointer<Window> window;
    return window;
}
} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
}

Window::~Window()
{
    // The root controller goes first, while the window it lies on still stands.
    delete root_.data();
}

Window *Window::keyWindow()
{
    return keyWindowPointer();
}

void Window::makeKeyAndVisible()
{
    keyWindowPointer() = this;
    show();
    if (root_)
        root_->setOnScreen(true);
}

void Window::setRootViewController(ViewController *controller)
{
    // Setting the current root again must not delete it before reassigning.
    if (controller == root_)
        return;
    delete root_.data();
    root_ = controller;
    if (!root_)
        return;
    root_->setParent(this);
    QWidget *view = root_->view();
    view->setParent(this);
    view->setGeometry(rect());
    // Lowered so overlays added earlier stay above the new root view.
    view->lower();
    view->show();
    // A hidden window defers the hooks to makeKeyAndVisible.
    if (isVisible())
        root_->setOnScreen(true);
}

ViewController *Window::rootViewController() const
{
    return root_;
}

void Window::addSubview(QWidget *view)
{
    View::addSubview(this, view);
}

void Window::addSubview(ViewController *controller)
{
    View::addSubview(this, controller->view());
    controller->setOnScreen(true);
}

Control *Window::addDimView(int tag, qreal alpha, QRect frame)
{
    auto *dim = new Control;
    dim->setGeometry(frame.isEmpty() ? rect() : frame);
    View::setBackgroundColor(dim, Qt::black);
    View::setAlpha(dim, alpha);
    View::setTag(dim, tag);
    addSubview(dim);
    return dim;
}

} // namespace platform::ui
