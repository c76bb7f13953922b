#pragma once

#include "core/VKAPIError.h"
#include "platform/foundation/JsonValue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// The client of the open API, a JSON service over HTTP. Every request carries
// the client credentials and, while one is stored, the user's access token;
// a 2xx answer whose "status" is 1 reaches the success callback as its raw
// bytes, and an answer that is not JSON, too long or too slow (see
// HttpClient::send) the failure callback as a network error.
// Callbacks run on the main thread, at most one per request, and only while
// their context (the client itself unless one is given) lives.
class VKAPIClient : public QObject {
public:
    // A successful answer: its bytes and the document read from them, so that
    // a caller reading its values need not parse it again.
    using Success = std::function<void(const QByteArray &answer, const platform::foundation::JsonValue &document)>;
    using Failure = std::function<void(const VKAPIError &error)>;

    static constexpr const char *kNetNotAvailableDomain = "xpfq_shgxh net Not avilable";
    static constexpr const char *kNetworkErrorDomain = "xpfq_shgxh 网络访问错误";
    static constexpr const char *kGetDomain = "vesk_travel";
    static constexpr const char *kPostDomain = "xpfq_Shgxh";
    static constexpr qint64 kNetworkErrorCode = 100000000;

    static VKAPIClient &sharedAPIClient();

    // An answer read as JSON; undefined for text that is not JSON (the parse
    // error is logged).
    platform::foundation::JsonValue responseDocument(const QByteArray &data) const;
    bool isAuthenticated() const;

    // method is "GET" or "POST"; any other text sends nothing. While the
    // network is held (NetworkHold) the request waits, made once it is free.
    void sendRequestPath(const QString &path, const QVariantMap &params, const QString &method, Success success,
                         Failure failure, QObject *context = nullptr);
    // url + "?" + "key=value" joined by "&", head parameters first; every key
    // and value percent-encoded.
    QString stringFromBaseURL(const QString &url, const QVariantMap &params) const;

    void getGuideCategoryListMobile(bool mobile, Success successBlock, Failure failureBlock,
                                    QObject *context = nullptr);
    void getAllGuideListWithCatoryId(int catoryId, bool mobileGuide, int orderType, int modified, Success success,
                                     Failure failure, QObject *context = nullptr);
    void getCommentListByGuideId(int guideId, int count, int page, int sinceId, int maxId, Success success,
                                 Failure failure, QObject *context = nullptr);
    void submitCommentWithGuideId(int guideId, const QString &content, Success success, Failure failure,
                                  QObject *context = nullptr);
    void getAppListWithSuccess(Success success, Failure failure, QObject *context = nullptr);
    void getOperationWithCount(unsigned count, Success success, Failure failure, QObject *context = nullptr);
    void getPushExtendInfoWithId(unsigned id, Success success, Failure failure, QObject *context = nullptr);
    void getMobileDownloadLimitSuccess(Success success, Failure failure, QObject *context = nullptr);
    void newVersionCheckSuccess(Success success, Failure failure, QObject *context = nullptr);
    void getPoiInfoWithComment(int poiId, unsigned count, Success success, Failure failure, QObject *context = nullptr);

private:
    void sendNow(const QString &path, const QVariantMap &params, const QString &method, const Success &success,
                 const Failure &failure, QObject *context);
};
