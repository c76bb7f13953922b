#pragma once

#include "account/LoginViewDelegate.h"
#include "core/CheckNetStatus.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class RegisterView;
class ThirdLoginViewController;

// The login screen: a password login against the open API, the way to the
// registration form, the web log-ins and the password-recovery page. Shown by
// LoginPresenter over a black dim view tagged 999 on the window; it tells its
// delegate and the rest of the program of a success and closes itself,
// removing both views, and lets itself go.
class LoginViewController : public platform::ui::ViewController, public platform::ui::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr int kDimViewTag = 999;
    static constexpr int kLoginTimeoutMs = 10000;

    explicit LoginViewController(QObject *parent = nullptr);

    // Set by the opener before the view is shown.
    void setLoginDelegate(LoginViewDelegate *delegate) { loginDelegate_ = delegate; }
    LoginViewDelegate *loginDelegate() const { return loginDelegate_.get(); }
    void setDownloadFlag(bool flag) { downloadFlag_ = flag; }
    bool downloadFlag() const { return downloadFlag_; }
    void setRead_flag(bool flag) { readFlag_ = flag; }
    bool read_flag() const { return readFlag_; }
    void setDetail(bool flag) { detail_ = flag; }
    bool detail() const { return detail_; }
    void setMore_flag(bool flag) { moreFlag_ = flag; }
    bool more_flag() const { return moreFlag_; }
    // A login request is in flight.
    bool signFlag() const { return signFlag_; }

    // The request signature "account_s": MD5 twice over the recipe's text.
    static QString encodeAccountWithName(const QString &name, const QString &password);
    // MD5 of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString md5(const QString &text);

    // The close step: "取消", and 1.0 s after a success.
    void clickCancelButton();
    void clickRegisterButton();
    void clickWeiboLoginButton();
    void clickQQLoginButton();
    void clickLoginButton();
    void linkForgetPasswordPage();

    bool textFieldShouldReturn(platform::ui::TextField *textField) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    QString pageName() const override { return QStringLiteral("登录"); }

private:
    void buildHeader(QWidget *content);
    void buildForm(QWidget *content);
    void buildPartnerButtons(QWidget *content);
    void tap();
    void showToast(const QString &message, double seconds = 1.0);
    void doLogin();
    void loginAnswered(const QByteArray &body);
    void loginFailed();
    void login_Success();
    void finishSuccess();
    void loginWithUserinfo(const QVariantMap &userInfo);
    void thirdLoginSuccess();
    // Marks the partner chosen ("weibo" or "qq") over the other and flips to a new web log-in.
    void openThirdLogin(const QString &partner, const QString &other, const QString &title);

    platform::foundation::WeakDelegate<LoginViewDelegate> loginDelegate_;
    bool downloadFlag_ = false;
    bool readFlag_ = false;
    bool detail_ = false;
    bool moreFlag_ = false;
    bool signFlag_ = false;
    bool closing_ = false;
    CheckNetStatus netTester_;
    QPointer<QWidget> contentView_;
    QPointer<platform::ui::TextField> nameField_;
    QPointer<platform::ui::TextField> passwordField_;
    QPointer<RegisterView> registerView_;
    QPointer<ThirdLoginViewController> thirdLogin_;
    platform::net::HttpHandle request_;
};
