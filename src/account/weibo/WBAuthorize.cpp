/*
 * Runs one Weibo OAuth2 sign-in. startAuthorize makes a fresh random state, builds the authorise
 * URL and shows a new WBAuthorizeWebView that watches for the return to the redirect address. The
 * page hands back a code through didReceiveAuthorizeCode, which hides it and posts the code to
 * "oauth2/access_token". That request's result or failure arrives through the WBRequestDelegate
 * methods and is passed to the WBAuthorizeDelegate as a token with user id and lifetime, or as an
 * error.
 */
#include "account/weibo/WBAuthorize.h"

#include "account/weibo/WBAuthorizeWebView.h"
#include "account/weibo/WBServer.h"
#include "account/weibo/WeiboLogging.h"
#include "core/DeviceHelpers.h"

#include <QRandomGenerator>

namespace {

// The state that ties Weibo's return to this run.
QString randomState()
{
    // Four 32-bit words from the system generator give 16 bytes, written as 32 hex characters.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

} // namespace

WBAuthorize::WBAuthorize(const QString &appKey, const QString &appSecret, QObject *parent)
    : QObject(parent)
    , appKey_(appKey)
    , appSecret_(appSecret)
{
}

WBAuthorize::~WBAuthorize()
{
    // Hidden without animation because the object is going away.
    if (webView_)
        webView_->hide(false);
}

void WBAuthorize::startAuthorize()
{
    state_ = randomState();
    const WBParams params{{QStringLiteral("client_id"), appKey_},
                          {QStringLiteral("response_type"), QStringLiteral("code")},
                          {QStringLiteral("redirect_uri"), redirectURI_},
                          {QStringLiteral("display"), isPadDevice() ? QStringLiteral("pad") : QStringLiteral("mobile")},
                          {QStringLiteral("state"), state_}};
    // The parameters are serialised into the query string of a GET URL.
    const QString url =
        WBRequest::serializeURL(WBServer::url(QStringLiteral("oauth2/authorize")), params, QStringLiteral("GET"));
    // An earlier page of this run is removed at once before a new one is made, so at most one is
    // shown.
    if (webView_)
        webView_->hide(false);
    webView_ = new WBAuthorizeWebView;
    webView_->setDelegate(this);
    // The page needs both the redirect address and this run's state to recognise a valid return.
    webView_->setRedirect(QUrl(redirectURI_), state_);
    webView_->loadRequestWithURL(QUrl(url));
    webView_->show(true);
}

void WBAuthorize::didReceiveAuthorizeCode(WBAuthorizeWebView *webView, const QString &code)
{
    // The page is hidden before the token exchange starts.
    webView->hide(true);
    requestAccessTokenWithAuthorizeCode(code);
}

void WBAuthorize::requestAccessTokenWithAuthorizeCode(const QString &code)
{
    const WBParams params{{QStringLiteral("client_id"), appKey_},
                          {QStringLiteral("client_secret"), appSecret_},
                          {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                          {QStringLiteral("redirect_uri"), redirectURI_},
                          {QStringLiteral("code"), code}};
    // Assigning a new request replaces and destroys any earlier token request of this run.
    request_ = WBRequest::requestWithURL(WBServer::url(QStringLiteral("oauth2/access_token")), QStringLiteral("POST"),
                                         params, WBRequest::PostDataType::Form, {}, this);
    request_->connect();
}

void WBAuthorize::didFailWithError(WBRequest *, const WBError &error)
{
    qCDebug(lcWeibo) << "token request failed:" << error.domain << error.code;
    // The delegate is held weakly and is skipped if gone.
    if (WBAuthorizeDelegate *delegate = delegate_.get())
        delegate->didFailWithError(this, error);
}

void WBAuthorize::didFinishLoadingWithResult(WBRequest *, const QVariant &result)
{
    WBAuthorizeDelegate *delegate = delegate_.get();
    // With no delegate the result is dropped unread.
    if (!delegate)
        return;
    const QVariantMap answer = result.toMap();
    const QString token = answer.value(QStringLiteral("access_token")).toString();
    const QString userID = answer.value(QStringLiteral("uid")).toString();
    // A non-map result, or a missing or empty access_token or uid, is reported as an unreadable
    // answer with code "203" instead of a success.
    if (result.typeId() != QMetaType::QVariantMap || token.isEmpty() || userID.isEmpty())
        return delegate->didFailWithError(
            this, {WBError::kDomain, WBError::kUnreadable, {{WBError::kCodeKey, QStringLiteral("203")}}});
    // A missing expires_in reads as 0.
    delegate->didSucceedWithAccessToken(this, token, userID, answer.value(QStringLiteral("expires_in")).toLongLong());
}
