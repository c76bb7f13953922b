#pragma once

#include "account/weibo/WBRequestDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/net/HttpClient.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// Parameters in the order they are sent. A value is a text (QString), a
// picture (QImage) or raw bytes (QByteArray); forms and queries take the
// texts only.
using WBParams = QList<QPair<QString, QVariant>>;

// One request to Weibo's API and its JSON answer. Requests go over HTTPS with
// the API's trusted certificates, never follow a redirect off their origin,
// and time out after 180 s without traffic. Dropping a request cancels it.
class WBRequest {
public:
    enum class PostDataType { None, Form, Multipart };
    static constexpr const char *kBoundary = "021mcfddxguugxxlgoxz52mxkykp742u13exzdepaxaw7gx";
    static constexpr int kTimeoutMs = 180000;

    static std::unique_ptr<WBRequest> requestWithURL(const QString &url, const QString &httpMethod,
                                                     const WBParams &params, PostDataType postDataType,
                                                     const QMap<QByteArray, QByteArray> &httpHeaderFields,
                                                     WBRequestDelegate *delegate);
    // The same with "access_token" added to the parameters.
    static std::unique_ptr<WBRequest> requestWithAccessToken(const QString &accessToken, const QString &url,
                                                             const QString &httpMethod, const WBParams &params,
                                                             PostDataType postDataType,
                                                             const QMap<QByteArray, QByteArray> &httpHeaderFields,
                                                             WBRequestDelegate *delegate);

    // A GET's address: url with the form text as its query; any other method's: url.
    static QString serializeURL(const QString &url, const WBParams &params, const QString &httpMethod);
    // name=value pairs of the text parameters, values URL-encoded, joined by "&".
    static QString stringFromDictionary(const WBParams &params);
    // The body for the type; nothing when a multipart value holds the boundary.
    static std::optional<QByteArray> postBody(const WBParams &params, PostDataType postDataType);

    void setDelegate(WBRequestDelegate *delegate) { delegate_ = delegate; }
    const QString &url() const { return url_; }
    const WBParams &params() const { return params_; }

    // Starts the request; a running one is cancelled first.
    void connect();
    // Cancels the request: nothing is reported after this.
    void disconnect();

private:
    WBRequest() = default;
    platform::net::HttpRequest httpRequest(const QByteArray &body) const;
    void handleResponseData(const QByteArray &data);
    void fail(const WBError &error);

    QString url_;
    QString httpMethod_;
    WBParams params_;
    PostDataType postDataType_ = PostDataType::None;
    QMap<QByteArray, QByteArray> httpHeaderFields_;
    platform::foundation::WeakDelegate<WBRequestDelegate> delegate_;
    // The transfer's context: dropping it cancels the transfer.
    std::unique_ptr<QObject> connection_;
};
