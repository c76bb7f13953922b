/*
 * Shows Weibo's authorise page in a rounded dark panel over the whole window, with a spinner while
 * pages load. Every navigation passes through shouldStartLoadWithRequest, which lets ordinary
 * pages load but cancels and reads the return to the redirect address; the first such return hides
 * the page and gives a code to the delegate, later ones are ignored. hide is guarded by hiding_ so
 * Escape, an outside click and the return can all call it safely in any order.
 */
#include "account/weibo/WBAuthorizeWebView.h"

#include "account/weibo/WBRedirect.h"
#include "account/weibo/WBServer.h"
#include "account/weibo/WeiboLogging.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <QMouseEvent>

using platform::ui::Animation;
using platform::ui::View;
using platform::ui::Window;

namespace {

// A child styled by its object name alone, so that nothing inside inherits it.
QWidget *styledView(QWidget *parent, const char *name, const QRect &frame, const QString &style)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setAttribute(Qt::WA_StyledBackground);
    // The "#name" selector limits the style to this widget; a plain rule would also style its
    // children.
    view->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(QLatin1String(name), style));
    view->setGeometry(frame);
    return view;
}

} // namespace

WBAuthorizeWebView::WBAuthorizeWebView()
    : panelView_(styledView(this, "panelView", kPanelFrame,
                            QStringLiteral("background: rgba(0, 0, 0, 140); border-radius: 10px;")))
    , containerView_(styledView(panelView_, "containerView", panelView_->rect().adjusted(10, 10, -10, -10),
                                QStringLiteral("border: 1px solid rgba(0, 0, 0, 178);")))
    , webView_(new platform::web::WebView(containerView_))
    , indicatorView_(new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::Gray, this))
{
    setObjectName(QStringLiteral("WBAuthorizeWebView"));
    setGeometry(0, 0, Window::kWidth, Window::kHeight);
    webView_->setGeometry(containerView_->rect());
    webView_->setDelegate(this);
    webView_->setScalesPageToFit(true);
    webView_->trustCertificates(WBServer::apiBase(), WBServer::trustedCertificates());
    // Centres the spinner on the panel: kPanelFrame's centre is (383, 521), from which the
    // spinner's own centre is subtracted.
    indicatorView_->move(kPanelFrame.center() - indicatorView_->rect().center());
    // It has no close button: Escape closes it as a press outside does.
    platform::ui::EscapeKey::setAction(this, [this] { hide(true); });
}

void WBAuthorizeWebView::setRedirect(const QUrl &redirectURI, const QString &state)
{
    redirectURI_ = redirectURI;
    state_ = state;
}

void WBAuthorizeWebView::loadRequestWithURL(const QUrl &url)
{
    webView_->loadRequest(url, kLoadTimeoutMs);
}

void WBAuthorizeWebView::show(bool animated)
{
    Window *window = Window::keyWindow();
    // Without a key window the page is never added or shown.
    if (!window)
        return;
    window->addSubview(this);
    if (animated)
        Animation::popIn(panelView_, {{0, 0.0, 0.3}, {0.2, 0.5, 1.1}, {0.13, 0.8, 0.9}, {0.13, 1.0, 1.0}});
}

void WBAuthorizeWebView::hide(bool animated)
{
    // hiding_ is never cleared, so after the first call the page stays hidden.
    if (hiding_)
        return;
    hiding_ = true;
    // Loading stops at once, also when a fade follows.
    webView_->stopLoading();
    if (!animated)
        return View::removeFromSuperview(this);
    Animation(0.3).alpha(this, 0).start([this] { View::removeFromSuperview(this); });
}

bool WBAuthorizeWebView::shouldStartLoadWithRequest(platform::web::WebView *, const QUrl &url, bool)
{
    // WBRedirect decides whether the URL is the redirect address, and whether it carries a code
    // with the right state.
    const WBRedirect redirect = WBRedirect::read(url, redirectURI_, state_);
    // Any other address loads normally.
    if (redirect.kind == WBRedirect::Kind::Elsewhere)
        return true;
    // std::exchange returns the old flag, so first is true only on the very first return.
    const bool first = !std::exchange(returned_, true);
    qCDebug(lcWeibo) << "authorise page returned" << (redirect.kind == WBRedirect::Kind::Code ? "a code" : "no code")
                     << (first ? "" : "again (ignored)");
    if (first) {
        hide(true);
        WBAuthorizeWebViewDelegate *delegate = delegate_.get();
        // Any return without a good code only hides the page; the delegate hears nothing.
        if (redirect.kind == WBRedirect::Kind::Code && delegate)
            delegate->didReceiveAuthorizeCode(this, redirect.code);
    }
    // Every return is cancelled, so the redirect address itself never loads.
    return false;
}

void WBAuthorizeWebView::webViewDidStartLoad(platform::web::WebView *)
{
    indicatorView_->startAnimating();
}

void WBAuthorizeWebView::webViewDidFinishLoad(platform::web::WebView *)
{
    indicatorView_->stopAnimating();
}

void WBAuthorizeWebView::didFailLoadWithError(platform::web::WebView *, const QString &)
{
    // A failed load only stops the spinner; the page stays open.
    indicatorView_->stopAnimating();
}

void WBAuthorizeWebView::mousePressEvent(QMouseEvent *event)
{
    // The position is in this widget's coordinates, the same space as the panel's geometry, so any
    // press outside the panel closes the page.
    if (!panelView_->geometry().contains(event->position().toPoint()))
        hide(true);
}
