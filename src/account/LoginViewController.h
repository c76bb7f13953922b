#pragma once

#include "account/LoginViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ViewController.h"

// The login screen, laid by its opener over a black dim view tagged 999 on
// the window; closing removes both. This first form offers only "取消"; the
// sign-in form comes with the accounts screens.
class LoginViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    static constexpr int kDimViewTag = 999;

    explicit LoginViewController(QObject *parent = nullptr);

    void setLoginDelegate(LoginViewDelegate *delegate) { loginDelegate_ = delegate; }
    LoginViewDelegate *loginDelegate() const { return loginDelegate_.get(); }
    void setDownloadFlag(bool flag) { downloadFlag_ = flag; }
    bool downloadFlag() const { return downloadFlag_; }
    void setRead_flag(bool flag) { readFlag_ = flag; }
    bool read_flag() const { return readFlag_; }
    void setDetail(bool flag) { detail_ = flag; }
    void setMore_flag(bool flag) { moreFlag_ = flag; }

    // Takes the screen and its dim view off the window and lets the screen go.
    void clickCancelButton();

protected:
    void loadView() override;

private:
    platform::foundation::WeakDelegate<LoginViewDelegate> loginDelegate_;
    bool downloadFlag_ = false;
    bool readFlag_ = false;
    bool detail_ = false;
    bool moreFlag_ = false;
};
