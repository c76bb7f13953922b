/*
 * Receives the outcome of one WBAuthorize run: a token with user id and lifetime, or an error.
 */
#pragma once

#include "account/weibo/WBError.h"

#include <QString>

class WBAuthorize;

class WBAuthorizeDelegate {
public:
    virtual ~WBAuthorizeDelegate() = default;
    virtual void didSucceedWithAccessToken(WBAuthorize *authorize, const QString &accessToken, const QString &userID,
                                           qint64 expiresIn) = 0;
    virtual void didFailWithError(WBAuthorize *authorize, const WBError &error) = 0;
};
