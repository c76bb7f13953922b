#pragma once

#include <QString>
#include <QVariantMap>

// What went wrong with a Weibo request: an error of the client itself
// (kDomain), or the transport's own (kTransportDomain, with its network error
// code).
struct WBError {
    static constexpr const char *kDomain = "WeiBoSDKErrorDomain";
    static constexpr const char *kTransportDomain = "QNetworkReply";
    static constexpr const char *kCodeKey = "WeiBoSDKErrorCodeKey";
    // Weibo answered an error: the user info is the whole answer.
    static constexpr int kAnswerError = 100;
    // The answer could not be read: the user info's kCodeKey says "200" (not
    // JSON) or "203" (a token answer without token or user id).
    static constexpr int kUnreadable = 101;
    // The request could not be made (a text holding the multipart boundary).
    static constexpr int kNotSent = 102;

    QString domain;
    int code = 0;
    QVariantMap userInfo;

    // Weibo's own "error_code" of an answer error; 0 for none.
    qint64 weiboErrorCode() const { return userInfo.value(QStringLiteral("error_code")).toLongLong(); }
};
