#include "library/HomeViewController.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

HomeViewController::HomeViewController(QObject *parent)
    : ViewController(parent)
{
}

void HomeViewController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("homeView"));
    view->setGeometry(0, 0, platform::ui::Window::kWidth, platform::ui::Window::kHeight);
    platform::ui::View::setBackgroundColor(view, Qt::white);
    setView(view);
}
