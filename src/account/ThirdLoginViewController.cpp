/*
 * Shows the login site's pages in a web view under a header with a cancel button, and loads the
 * login address when the view loads. After each finished page it logs the partner's success event,
 * then reads the page text through a callback and passes it to readPage together with the address
 * that finished. readPage leaves the page open until the text is a result from the login site.
 * Then it hides the web view and either shows a failure toast or stores the login and posts the
 * success notification.
 */
#include "account/ThirdLoginViewController.h"

#include "account/AccountLogging.h"
#include "account/AccountNotifications.h"
#include "account/AccountViews.h"
#include "account/LoginState.h"
#include "account/ThirdLoginResult.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/WebAddress.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Settings.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/web/WebView.h"

using platform::foundation::UserDefaults;
using platform::services::AnalyticsRecorder;
using platform::ui::ImageView;

namespace {

// Every finished page counts as the chosen partner's, the first one included.
void logPartnerEvent()
{
    const auto &defaults = UserDefaults::standard();
    // The QQ flag is checked first, so with both flags set only the QQ event is logged; with
    // neither, no event is logged.
    if (defaults.stringForKey(QStringLiteral("qqlogin")) == QStringLiteral("1"))
        AnalyticsRecorder::event(QStringLiteral("loginqqsuccess"));
    else if (defaults.stringForKey(QStringLiteral("weibologin")) == QStringLiteral("1"))
        AnalyticsRecorder::event(QStringLiteral("loginweibosuccess"));
}

} // namespace

ThirdLoginViewController::ThirdLoginViewController(QObject *parent)
    : ViewController(parent)
{
}

void ThirdLoginViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("thirdLoginView"));
    // A 768 by 1004 root holds the 528 by 610 panel at 120, 217.
    root->setGeometry(0, 0, 768, 1004);
    auto *container = new QWidget(root);
    container->setObjectName(QStringLiteral("thirdLoginContainer"));
    container->setGeometry(120, 217, 528, 610);
    ImageView::add(container, "thirdLoginBackground", QStringLiteral("登录背景框2@2x"), {0, 44, 528, 566});

    webView_ = new platform::web::WebView(container);
    webView_->setObjectName(QStringLiteral("thirdLoginWebView"));
    webView_->setGeometry(0, 44, 528, 566);
    webView_->setDelegate(this);
    webView_->setScalesPageToFit(true);

    // The 46-point header overlaps the web view's top 2 points and is raised above it.
    ImageView *header = AccountViews::header(container, {0, 0, 528, 46}, {50, 10, 428, 24}, titleText_,
                                             platform::ui::Fonts::systemFont(18));
    header->raise();
    platform::ui::Button *cancel =
        AccountViews::headerButton(header, "thirdLoginCancelButton", {10, 6}, QStringLiteral("取消"), 13);
    connect(cancel, &platform::ui::Button::tapped, this, &ThirdLoginViewController::clickCloseButton);
    // Escape presses the same cancel button.
    platform::ui::EscapeKey::setCloseButton(root, cancel);
    setView(root);
}

void ThirdLoginViewController::viewDidLoad()
{
    // The login address must be set before the view loads; a later setLoginURL does not reload the
    // page.
    webView_->loadRequest(loginURL_);
}

void ThirdLoginViewController::clickCloseButton()
{
    // Nothing happens once the login screen's panel is gone.
    if (fromView_)
        platform::ui::Animation::flip(view(), fromView_, 0.8);
}

bool ThirdLoginViewController::shouldStartLoadWithRequest(platform::web::WebView *, const QUrl &url, bool)
{
    // The site's pages have no business with other schemes (file:, javascript:, custom handlers).
    return platform::net::isWebAddress(url);
}

void ThirdLoginViewController::webViewDidFinishLoad(platform::web::WebView *webView)
{
    webView->evaluateJavaScript(QStringLiteral("window.scrollTo(120, 0)"));
    logPartnerEvent();
    // The address is taken now, so the text is judged against the page that finished, even if the
    // callback comes later.
    const QUrl page = webView->currentURL();
    QPointer<ThirdLoginViewController> self(this);
    webView->pageText([self, page](const QString &text) {
        // The controller may be gone when the text arrives; the guard then drops it.
        if (self)
            self->readPage(page, text);
    });
}

void ThirdLoginViewController::readPage(const QUrl &page, const QString &text)
{
    const QUrl site(platform::services::Settings::value(QStringLiteral("LOGIN_SITE")));
    const ThirdLoginResult result = ThirdLoginResult::read(page, text, site);
    // A page that is not the site's result leaves the web view as it is.
    if (result.kind == ThirdLoginResult::Kind::None)
        return;
    webView_->hide();
    // A Failed page and a login state that refuses the name and token both end in the toast, with
    // the web view already hidden.
    if (result.kind == ThirdLoginResult::Kind::Failed || !LoginState::logIn(result.userName, result.accessToken)) {
        qCInfo(lcAccount) << "Web login: failed";
        Toast::replaceToast(view(), QStringLiteral("登录失败"), 1.0);
        return;
    }
    qCInfo(lcAccount) << "Web login: logged in";
    // The notification is posted on a later turn, after readPage has returned.
    platform::foundation::after(0, this, [] {
        platform::foundation::NotificationCenter::defaultCenter().post(kThirdLoginSuccessNotification);
    });
}
