#pragma once

#include "account/weibo/WBAuthorizeDelegate.h"
#include "account/weibo/WBEngineDelegate.h"
#include "account/weibo/WBRequest.h"
#include "platform/foundation/WeakDelegate.h"

#include <QImage>
#include <QObject>

#include <memory>

class WBAuthorize;

// The Weibo client: signs an account in through the authorise page, keeps its
// login in the keychain (service "WB_<key>_WeiBoServiceName", accounts
// WeiBoUserID, WeiBoAccessToken, WeiBoExpireTime), signs it out and posts
// statuses. Every engine with the same key shares the stored login, read when
// the engine is made. At most one status request runs; a new one cancels it.
class WBEngine : public QObject, public WBAuthorizeDelegate, public WBRequestDelegate {
    Q_OBJECT
public:
    WBEngine(const QString &appKey, const QString &appSecret, QObject *parent = nullptr);
    ~WBEngine() override;

    // Empty: the WEIBO_REDIRECT_URI setting.
    void setRedirectURI(const QString &redirectURI) { redirectURI_ = redirectURI; }
    void setIsUserExclusive(bool exclusive) { isUserExclusive_ = exclusive; }
    bool isUserExclusive() const { return isUserExclusive_; }
    void setDelegate(WBEngineDelegate *delegate) { delegate_ = delegate; }

    void logIn();
    void logOut();
    bool isLoggedIn() const;
    // True once the expiry has passed; the stored login is then deleted.
    bool isAuthorizeExpired();

    const QString &userID() const { return userID_; }
    double expireTime() const { return expireTime_; }
    // The latest authorisation, while the engine keeps it.
    WBAuthorize *authorize() const { return authorize_.get(); }

    // text may be null (sent empty); image null sends no picture.
    void sendWeiBoWithText(const QString &text, const QImage &image);
    // methodName: the path after "2/".
    void loadRequestWithMethodName(const QString &methodName, const QString &httpMethod, const WBParams &params,
                                   WBRequest::PostDataType postDataType,
                                   const QMap<QByteArray, QByteArray> &httpHeaderFields);

    void didSucceedWithAccessToken(WBAuthorize *authorize, const QString &accessToken, const QString &userID,
                                   qint64 expiresIn) override;
    void didFailWithError(WBAuthorize *authorize, const WBError &error) override;
    void didFailWithError(WBRequest *request, const WBError &error) override;
    void didFinishLoadingWithResult(WBRequest *request, const QVariant &result) override;

private:
    QString serviceName() const;
    QString authorizeRedirectURI() const;
    void readAuthorizeData();
    void saveAuthorizeData();
    void deleteAuthorizeData();

    QString appKey_;
    QString appSecret_;
    QString userID_;
    QString accessToken_;
    double expireTime_ = 0;
    QString redirectURI_;
    bool isUserExclusive_ = false;
    std::unique_ptr<WBRequest> request_;
    std::unique_ptr<WBAuthorize> authorize_;
    platform::foundation::WeakDelegate<WBEngineDelegate> delegate_;
};
