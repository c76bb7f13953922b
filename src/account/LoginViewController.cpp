#include "account/LoginViewController.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QPushButton>

using platform::ui::View;
using platform::ui::Window;

LoginViewController::LoginViewController(QObject *parent)
    : ViewController(parent)
{
}

void LoginViewController::loadView()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("loginView"));
    panel->setGeometry((Window::kWidth - 440) / 2, 200, 440, 300);
    View::setBackgroundColor(panel, Qt::white);

    auto *title = new QLabel(QStringLiteral("登录"), panel);
    title->setGeometry(0, 20, 440, 30);
    title->setAlignment(Qt::AlignCenter);

    auto *cancel = new QPushButton(QStringLiteral("取消"), panel);
    cancel->setObjectName(QStringLiteral("loginCancelButton"));
    cancel->setGeometry(20, 20, 60, 30);
    connect(cancel, &QPushButton::clicked, this, &LoginViewController::clickCancelButton);
    setView(panel);
}

void LoginViewController::clickCancelButton()
{
    if (auto *window = Window::keyWindow())
        View::removeViewWithTag(window, kDimViewTag);
    View::removeFromSuperview(view());
    deleteLater();
}
