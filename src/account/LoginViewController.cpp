/*
 * Runs the login screen. It builds the form and partner buttons, checks the input, posts the login
 * through AccountRequest, and reads the JSON answer. A successful answer stores the token through
 * LoginState, posts notifications, calls the delegate and fades the screen out. signFlag_ marks a
 * login in flight and blocks a second send and the register flip. closing_ lets the close run
 * once, whether it comes from the button or from the timer after a success. Observers for
 * registration and web-login success are added when the view appears and removed when it
 * disappears.
 */
#include "account/LoginViewController.h"

#include "account/AccountFormChecks.h"
#include "account/AccountNotifications.h"
#include "account/AccountRequest.h"
#include "account/AccountSignature.h"
#include "account/AccountViews.h"
#include "account/LoginState.h"
#include "account/RegisterView.h"
#include "account/ThirdLoginViewController.h"
#include "core/DeviceHelpers.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/LinkControl.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QUrl>

using platform::foundation::after;
using platform::foundation::JsonValue;
using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;
using platform::net::HttpClient;
using platform::services::AnalyticsRecorder;
using platform::ui::Animation;
using platform::ui::Button;
using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::LinkControl;
using platform::ui::TextField;
using platform::ui::View;

namespace {

// Set to "1" by the screens that opened this login for a comment; resetNoLoginWhenComment sets it
// back to "0".
const QString kNoLoginWhenComment = QStringLiteral("nologinwhencomment");
const QColor kGrey(163, 163, 163);

QLabel *greyLabel(QWidget *parent, const char *name, const QRect &frame, const QString &text)
{
    QLabel *label = Label::add(parent, name, frame, Fonts::systemFont(15), kGrey);
    label->setText(text);
    // A white shadow one point below the grey text.
    platform::ui::LayerEffect::setShadow(label, {Qt::white, 1, 0, QPointF(0, 1)});
    return label;
}

TextField *field(QWidget *parent, const char *name, const QRect &frame, const QString &placeholder)
{
    auto *field = new TextField(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(frame);
    field->setPlaceholder(placeholder);
    field->setFont(Fonts::systemFont(15));
    return field;
}

Button *partnerButton(QWidget *parent, const char *name, const QString &image, int y)
{
    auto *button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(83, y, 416, 44);
    // The artwork carries the 4-point rounded corners.
    button->setImage(Images::named(image));
    return button;
}

// Resets the POI screens' mark; when notify, tells the POI panel to reopen its composer.
void resetNoLoginWhenComment(bool notify)
{
    auto &defaults = UserDefaults::standard();
    // Acts only when the mark is exactly "1", so a second call, or a login not started for a
    // comment, does nothing.
    if (defaults.stringForKey(kNoLoginWhenComment) != QStringLiteral("1"))
        return;
    defaults.setObject(kNoLoginWhenComment, QStringLiteral("0"));
    if (notify)
        NotificationCenter::defaultCenter().post(QStringLiteral("showCommentView"));
}

} // namespace

LoginViewController::LoginViewController(QObject *parent)
    : ViewController(parent)
{
}

QString LoginViewController::encodeAccountWithName(const QString &name, const QString &password)
{
    // The signed text is hashed twice; each pass takes the lowercase hex digest of the previous
    // one.
    return md5(md5(AccountSignature::signedText(name, password)));
}

QString LoginViewController::md5(const QString &text)
{
    // Lowercased so that the hex digest reads the same whatever case getMD5String returns.
    return getMD5String(text).toLower();
}

void LoginViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("loginView"));
    root->setGeometry(0, 0, platform::ui::Window::kWidth, 1004);

    auto *content = ImageView::add(root, "loginContentView", QStringLiteral("loginimage@2x"), {92, 191, 584, 661});
    content->setUserInteractionEnabled(true);
    contentView_ = content;
    buildHeader(content);
    // Created before the form, so the fields and buttons added later lie above it and take their
    // own presses. A tap anywhere else dismisses the keyboard.
    auto *tapArea = new platform::ui::Control(content);
    tapArea->setObjectName(QStringLiteral("loginTapArea"));
    tapArea->setGeometry(0, 44, 768, 960);
    connect(tapArea, &platform::ui::Control::tapped, this, &LoginViewController::tap);
    buildForm(content);
    buildPartnerButtons(content);
    setView(root);
}

void LoginViewController::buildHeader(QWidget *content)
{
    ImageView *header = AccountViews::header(content, {22, 20, 540, 47}, {0, 13, 544, 30}, QStringLiteral("账号登录"));
    Button *cancel = AccountViews::headerButton(header, "loginCancelButton", {10, 6}, QStringLiteral("取消"));
    connect(cancel, &Button::tapped, this, &LoginViewController::clickCancelButton);
    // The Escape key presses the cancel button.
    platform::ui::EscapeKey::setCloseButton(content, cancel);
    Button *signUp = AccountViews::headerButton(header, "loginRegisterButton", {481, 6}, QStringLiteral("注册"));
    connect(signUp, &Button::tapped, this, &LoginViewController::clickRegisterButton);
}

void LoginViewController::buildForm(QWidget *content)
{
    greyLabel(content, "loginAccountLabel", {83, 73, 100, 40}, QStringLiteral("栾舟网账号"));
    ImageView *inputBox = ImageView::add(content, "loginInputBox", QStringLiteral("登陆输入框"), {83, 113, 418, 88});
    inputBox->setUserInteractionEnabled(true);
    nameField_ = field(inputBox, "loginNameField", {18, 12, 376, 20}, QStringLiteral("邮箱或用户名"));
    // Next moves focus to the password, and Done submits; see textFieldShouldReturn.
    nameField_->setReturnKeyType(TextField::ReturnKeyType::Next);
    nameField_->setDelegate(this);
    passwordField_ = field(inputBox, "loginPasswordField", {18, 55, 376, 20}, QStringLiteral("密码"));
    passwordField_->setSecureTextEntry(true);
    passwordField_->setReturnKeyType(TextField::ReturnKeyType::Done);
    passwordField_->setDelegate(this);

    Button *login = AccountViews::actionButton(content, "loginButton", {172, 223, 240, 41}, QStringLiteral("登录"));
    connect(login, &Button::tapped, this, &LoginViewController::clickLoginButton);

    QLabel *linkLabel =
        Label::add(content, "loginForgetLabel", {436, 276, 60, 20}, Fonts::systemFont(13), LinkControl::kLinkColor);
    linkLabel->setText(QStringLiteral("忘记密码?"));
    linkLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *underline = new QLabel(content);
    underline->setObjectName(QStringLiteral("loginForgetUnderline"));
    underline->setGeometry(434, 294, 60, 1);
    View::setBackgroundColor(underline, LinkControl::kLinkColor);
    View::setAlpha(underline, 0.8);
    // A translucent control laid over the label and underline. It takes the tap and is handed both
    // views.
    auto *link = new LinkControl(content);
    link->setObjectName(QStringLiteral("loginForgetLink"));
    link->setGeometry(432, 274, 68, 26);
    View::setAlpha(link, 0.2);
    link->setSiteLabel(linkLabel);
    link->setSiteLineLabel(underline);
    connect(link, &LinkControl::tapped, this, &LoginViewController::linkForgetPasswordPage);
}

void LoginViewController::buildPartnerButtons(QWidget *content)
{
    ImageView::add(content, "loginSeparator", QStringLiteral("分割线"), {83, 315, 418, 1});
    greyLabel(content, "loginPartnerLabel", {83, 367, 320, 14}, QStringLiteral("使用以下合作平台账号登录"));
    Button *weibo = partnerButton(content, "loginWeiboButton", QStringLiteral("微博登陆@2x"), 401);
    connect(weibo, &Button::tapped, this, &LoginViewController::clickWeiboLoginButton);
    Button *qq = partnerButton(content, "loginQQButton", QStringLiteral("qq登陆@2x"), 445);
    connect(qq, &Button::tapped, this, &LoginViewController::clickQQLoginButton);
}

void LoginViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    auto &center = NotificationCenter::defaultCenter();
    // The registration form posts the new name and password here, and this screen logs in with
    // them.
    center.addObserver(this, kRegisterSuccessNotification,
                       [this](const QVariantMap &info) { loginWithUserinfo(info); });
    center.addObserver(this, kThirdLoginSuccessNotification, [this](const QVariantMap &) { thirdLoginSuccess(); });
}

void LoginViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    nameField_->becomeFirstResponder();
}

void LoginViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    auto &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kRegisterSuccessNotification);
    center.removeObserver(this, kThirdLoginSuccessNotification);
}

void LoginViewController::tap()
{
    nameField_->resignFirstResponder();
    passwordField_->resignFirstResponder();
}

void LoginViewController::showToast(const QString &message, double seconds)
{
    Toast::replaceToast(view(), message, seconds);
}

bool LoginViewController::textFieldShouldReturn(TextField *textField)
{
    if (textField == nameField_)
        passwordField_->becomeFirstResponder();
    else
        clickLoginButton();
    return true;
}

void LoginViewController::clickLoginButton()
{
    // The form checks run before the in-flight test, so bad input still shows its message while a
    // login is under way.
    const QString failure =
        AccountFormChecks::loginFailure(nameField_->text(), passwordField_->text(), netTester_.netStatus());
    if (!failure.isEmpty()) {
        showToast(failure);
        return;
    }
    if (signFlag_)
        return;
    signFlag_ = true;
    // A duration of 0 is passed; the answer's toast replaces this one.
    showToast(QStringLiteral("正在登录..."), 0);
    // The send is deferred until this handler has returned.
    after(0, this, [this] { doLogin(); });
}

void LoginViewController::doLogin()
{
    // The request is kept in request_; its answer or transport error comes back through the two
    // callbacks.
    request_ = HttpClient::send(AccountRequest::login(nameField_->text(), passwordField_->text()), this,
                                {[this](const platform::net::HttpResponse &response) { loginAnswered(response.body); },
                                 [this](const platform::net::TransportError &) { loginFailed(); }});
}

void LoginViewController::loginAnswered(const QByteArray &body)
{
    // Cleared first, so every return path below leaves the buttons usable again.
    signFlag_ = false;
    const JsonValue answer = JsonValue::parse(body);
    const JsonValue info = answer.member(QLatin1StringView("info"));
    const JsonValue error = answer.member(QLatin1StringView("error"));
    // Either the server's fixed credential-error text in info, or any non-empty error string,
    // counts as a mismatch.
    if ((info.isString() && info.toString() == QStringLiteral("账号或密码错误"))
        || (error.isString() && !error.toString().isEmpty())) {
        showToast(QStringLiteral("您的账号和密码不符,请再试一次."));
        return;
    }
    const JsonValue token = answer.member(QLatin1StringView("access_token"));
    // The body may be a timeout message rather than JSON. Example: {"access_token":"x"} fails on
    // length, and a token that LoginState refuses fails here too. The name comes from the field as
    // it stands now.
    if (QString::fromUtf8(body).contains(QStringLiteral("timed out")) || !token.isString()
        || token.toString().size() < 2 || !LoginState::logIn(nameField_->text(), token.toString())) {
        showToast(QStringLiteral("登录失败"));
        return;
    }
    showToast(QStringLiteral("登录成功"));
    AnalyticsRecorder::event(QStringLiteral("loginSucceed"));
    finishSuccess();
}

void LoginViewController::loginFailed()
{
    showToast(QStringLiteral("登录失败"));
    signFlag_ = false;
}

void LoginViewController::login_Success()
{
    auto &center = NotificationCenter::defaultCenter();
    center.post(kRefreshMoreTableviewNotification);
    // Bound to the application: the step outlives the screen, which closes first.
    after(1100, qApp, [] { resetNoLoginWhenComment(true); });
    if (readFlag_)
        center.post(kShowCommentViewAfterLoginSuccessReadNotification);
    // A missing delegate ends the success path here. Each callback is called only when the
    // delegate implements it, chosen by downloadFlag_.
    LoginViewDelegate *delegate = loginDelegate_.get();
    if (!delegate)
        return;
    if (downloadFlag_ && delegate->implementsLoginDidSuccessedAndDownload())
        delegate->loginDidSuccessedAndDownload();
    else if (!downloadFlag_ && delegate->implementsLoginDidSuccessed())
        delegate->loginDidSuccessed();
}

void LoginViewController::finishSuccess()
{
    login_Success();
    signFlag_ = false;
    // The screen closes one second after the success toast, so the toast stays visible until then.
    after(1000, this, [this] { clickCancelButton(); });
}

void LoginViewController::loginWithUserinfo(const QVariantMap &userInfo)
{
    // The fields are filled because doLogin reads the name and password from them. The form checks
    // are skipped for this path.
    nameField_->setText(userInfo.value(QStringLiteral("username")).toString());
    passwordField_->setText(userInfo.value(QStringLiteral("password")).toString());
    showToast(QStringLiteral("正在登录..."), 0);
    // In flight like any login, so that the buttons wait for its answer.
    signFlag_ = true;
    doLogin();
}

void LoginViewController::thirdLoginSuccess()
{
    showToast(QStringLiteral("登录成功"));
    finishSuccess();
}

void LoginViewController::clickCancelButton()
{
    // The button, Escape and the timer from finishSuccess can all arrive; only the first one
    // closes the screen.
    if (closing_)
        return;
    closing_ = true;
    signFlag_ = false;
    Toast::hideToast(view());
    AnalyticsRecorder::event(QStringLiteral("loginCancel"));
    // After a cancel, the comment mark is reset without reopening the composer.
    after(2000, qApp, [] { resetNoLoginWhenComment(false); });
    tap();
    QWidget *window = platform::ui::Window::keyWindow();
    // The dim view is found by its tag in the key window. QPointer turns it null if something else
    // removed it before the fade ends.
    QPointer<QWidget> dim = window ? View::viewWithTag(window, kDimViewTag) : nullptr;
    Animation fade(0.2);
    fade.alpha(view(), 0);
    if (dim)
        fade.alpha(dim, 0);
    // Both views are removed, and the object deleted, only once the fade has finished.
    fade.start([this, dim] {
        if (dim)
            View::removeFromSuperview(dim);
        View::removeFromSuperview(view());
        deleteLater();
    });
}

void LoginViewController::clickRegisterButton()
{
    if (signFlag_)
        return;
    AnalyticsRecorder::event(QStringLiteral("loginClickSignup"));
    // Created once and reused on later flips; it remembers the content view to flip back to.
    if (!registerView_) {
        registerView_ = new RegisterView(view());
        registerView_->setFromView(contentView_);
    }
    Animation::flip(contentView_, registerView_, 0.8);
}

void LoginViewController::clickWeiboLoginButton()
{
    openThirdLogin(QStringLiteral("weibo"), QStringLiteral("qq"), QStringLiteral("微博登录"));
}

void LoginViewController::clickQQLoginButton()
{
    openThirdLogin(QStringLiteral("qq"), QStringLiteral("weibo"), QStringLiteral("QQ登录"));
}

void LoginViewController::openThirdLogin(const QString &partner, const QString &other, const QString &title)
{
    AnalyticsRecorder::event(QStringLiteral("loginClick%1login").arg(partner));
    auto &defaults = UserDefaults::standard();
    // The chosen partner's flag is set to "1" and the other's to "0", so only one reads as active.
    defaults.setObject(partner + QStringLiteral("login"), QStringLiteral("1"));
    defaults.setObject(other + QStringLiteral("login"), QStringLiteral("0"));
    if (thirdLogin_)
        thirdLogin_->deleteLater();
    thirdLogin_ = new ThirdLoginViewController(this);
    thirdLogin_->setTitleText(title);
    thirdLogin_->setLoginURL(AccountRequest::webLogin(partner));
    thirdLogin_->setFromView(contentView_);
    QWidget *webLogin = thirdLogin_->view();
    // Its view is reparented to this screen's root and hidden, so the flip reveals it in place of
    // the content.
    webLogin->setParent(view());
    webLogin->hide();
    Animation::flip(contentView_, webLogin, 0.8);
}

void LoginViewController::linkForgetPasswordPage()
{
    platform::services::ExternalOpener::openURL(AccountRequest::passwordPage());
}
