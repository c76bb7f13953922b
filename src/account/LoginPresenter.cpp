#include "account/LoginPresenter.h"

#include "account/LoginViewController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

using platform::ui::Animation;
using platform::ui::Window;

void LoginPresenter::present(LoginViewController *login)
{
    Window *window = Window::keyWindow();
    if (!window)
        return;
    QWidget *dim = window->addDimView(LoginViewController::kDimViewTag, 0, {0, 20, Window::kWidth, 1004});
    Animation(0.3).alpha(dim, 0.7).start();
    window->addSubview(login);
    // Tiny at the middle of the bottom edge, up to 110 % about the centre, then settled.
    const qreal height = login->view()->height();
    Animation::popIn(
        login->view(),
        {{0, 1, 0.001, (1 - 0.001) * height / 2}, {0.08, 1, 1.1, 0, Animation::Curve::EaseOut}, {0.1, 1, 1.0}});
}
