/*
 * Keeps one Weibo login and posts statuses with it. The constructor reads the user id, token and
 * expiry from the keychain under a service named after the app key; a successful WBAuthorize run
 * overwrites and saves them, and logOut deletes them along with the authorise page's cookies.
 * Status requests check login and expiry first, then are sent with the token. Outcomes of both the
 * authorisation and the requests are routed to the weakly held WBEngineDelegate.
 */
#include "account/weibo/WBEngine.h"

#include "account/weibo/WBAuthorize.h"
#include "account/weibo/WBServer.h"
#include "account/weibo/WeiboLogging.h"
#include "platform/foundation/Clock.h"
#include "platform/services/Keychain.h"
#include "platform/web/WebView.h"

using platform::services::Keychain;

namespace {

const QString kUserIDAccount = QStringLiteral("WeiBoUserID");
const QString kAccessTokenAccount = QStringLiteral("WeiBoAccessToken");
const QString kExpireTimeAccount = QStringLiteral("WeiBoExpireTime");

double nowSeconds()
{
    // Milliseconds are turned into fractional seconds, the unit of expireTime_.
    return double(platform::foundation::Clock::nowMs()) / 1000.0;
}

} // namespace

WBEngine::WBEngine(const QString &appKey, const QString &appSecret, QObject *parent)
    : QObject(parent)
    , appKey_(appKey)
    , appSecret_(appSecret)
{
    readAuthorizeData();
}

WBEngine::~WBEngine()
{
    // The request and the authorisation go with the engine: nothing of theirs
    // reaches it afterwards, and a page still shown is hidden.
    request_.reset();
    authorize_.reset();
}

QString WBEngine::serviceName() const
{
    // For app key "123" the service is "WB_123_WeiBoServiceName".
    return QStringLiteral("WB_") + appKey_ + QStringLiteral("_WeiBoServiceName");
}

QString WBEngine::authorizeRedirectURI() const
{
    return redirectURI_.isEmpty() ? WBServer::defaultRedirectURI() : redirectURI_;
}

void WBEngine::readAuthorizeData()
{
    // A missing entry reads as empty; a missing expiry becomes 0, which leaves the engine logged
    // out.
    userID_ = Keychain::get(serviceName(), kUserIDAccount).value_or(QString());
    accessToken_ = Keychain::get(serviceName(), kAccessTokenAccount).value_or(QString());
    // Written in the C locale; QString reads it so whatever the user's locale.
    expireTime_ = Keychain::get(serviceName(), kExpireTimeAccount).value_or(QString()).toDouble();
}

void WBEngine::saveAuthorizeData()
{
    Keychain::set(serviceName(), kUserIDAccount, userID_);
    Keychain::set(serviceName(), kAccessTokenAccount, accessToken_);
    // "%lf" writes the expiry with six decimals.
    Keychain::set(serviceName(), kExpireTimeAccount, QString::asprintf("%lf", expireTime_));
}

void WBEngine::deleteAuthorizeData()
{
    userID_.clear();
    accessToken_.clear();
    // Zero expiry alone already makes isLoggedIn false.
    expireTime_ = 0;
    Keychain::remove(serviceName(), kUserIDAccount);
    Keychain::remove(serviceName(), kAccessTokenAccount);
    Keychain::remove(serviceName(), kExpireTimeAccount);
}

void WBEngine::logIn()
{
    // A logged-in engine tells the delegate, and starts a new sign-in anyway unless it is
    // user-exclusive.
    if (isLoggedIn()) {
        if (WBEngineDelegate *delegate = delegate_.get())
            delegate->engineAlreadyLoggedIn(this);
        if (isUserExclusive_)
            return;
    }
    // A new run replaces the previous one; destroying the old WBAuthorize hides any page it still
    // shows.
    authorize_ = std::make_unique<WBAuthorize>(appKey_, appSecret_);
    authorize_->setDelegate(this);
    authorize_->setRedirectURI(authorizeRedirectURI());
    authorize_->startAuthorize();
}

void WBEngine::logOut()
{
    deleteAuthorizeData();
    // Weibo's page forgets the account it signed in, so the next log-in asks again.
    platform::web::WebView::deleteCookies(QUrl(WBServer::url(QStringLiteral("oauth2/authorize"))));
    if (WBEngineDelegate *delegate = delegate_.get())
        delegate->engineDidLogOut(this);
}

bool WBEngine::isLoggedIn() const
{
    // Says nothing of expiry time passing; isAuthorizeExpired checks that.
    return !userID_.isEmpty() && !accessToken_.isEmpty() && expireTime_ > 0;
}

bool WBEngine::isAuthorizeExpired()
{
    // Still valid up to and including the expiry second.
    if (nowSeconds() <= expireTime_)
        return false;
    deleteAuthorizeData();
    return true;
}

void WBEngine::sendWeiBoWithText(const QString &text, const QImage &image)
{
    // Without an image the status goes as a form to statuses/update.json.
    WBParams params{{QStringLiteral("status"), text.isNull() ? QStringLiteral("") : text}};
    if (image.isNull())
        return loadRequestWithMethodName(QStringLiteral("statuses/update.json"), QStringLiteral("POST"), params,
                                         WBRequest::PostDataType::Form, {});
    params.append({QStringLiteral("pic"), image});
    // With an image it goes as multipart to statuses/upload.json, the picture under "pic".
    loadRequestWithMethodName(QStringLiteral("statuses/upload.json"), QStringLiteral("POST"), params,
                              WBRequest::PostDataType::Multipart, {});
}

void WBEngine::loadRequestWithMethodName(const QString &methodName, const QString &httpMethod, const WBParams &params,
                                         WBRequest::PostDataType postDataType,
                                         const QMap<QByteArray, QByteArray> &httpHeaderFields)
{
    WBEngineDelegate *delegate = delegate_.get();
    // The login is checked before expiry, so engineAuthorizeExpired is only sent for a stored
    // login whose time has passed.
    if (!isLoggedIn()) {
        if (delegate)
            delegate->engineNotAuthorized(this);
        return;
    }
    if (isAuthorizeExpired()) {
        if (delegate)
            delegate->engineAuthorizeExpired(this);
        return;
    }
    // Assigning request_ drops any request still running; the URL is "2/" plus the method, for
    // example "2/statuses/update.json".
    request_ = WBRequest::requestWithAccessToken(accessToken_, WBServer::url(QStringLiteral("2/") + methodName),
                                                 httpMethod, params, postDataType, httpHeaderFields, this);
    request_->connect();
}

void WBEngine::didSucceedWithAccessToken(WBAuthorize *, const QString &accessToken, const QString &userID,
                                         qint64 expiresIn)
{
    accessToken_ = accessToken;
    userID_ = userID;
    // For example, expiresIn 3600 at now 1000 s gives an expiry of 4600 s; an expiresIn of 0 gives
    // a login that is already expired.
    expireTime_ = nowSeconds() + double(expiresIn);
    // Saved before the delegate is told, so a new engine made there reads the new login.
    saveAuthorizeData();
    qCDebug(lcWeibo) << "signed in";
    if (WBEngineDelegate *delegate = delegate_.get())
        delegate->engineDidLogIn(this);
}

// Failures of the sign-in go to the delegate as login failures, kept apart from request failures
// below.
void WBEngine::didFailWithError(WBAuthorize *, const WBError &error)
{
    if (WBEngineDelegate *delegate = delegate_.get())
        delegate->didFailToLogInWithError(this, error);
}

void WBEngine::didFailWithError(WBRequest *, const WBError &error)
{
    // Logs Weibo's own error code besides the domain and code.
    qCDebug(lcWeibo) << "status request failed:" << error.domain << error.code << error.weiboErrorCode();
    if (WBEngineDelegate *delegate = delegate_.get())
        delegate->requestDidFailWithError(this, error);
}

void WBEngine::didFinishLoadingWithResult(WBRequest *, const QVariant &result)
{
    if (WBEngineDelegate *delegate = delegate_.get())
        delegate->requestDidSucceedWithResult(this, result);
}
