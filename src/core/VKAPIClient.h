#pragma once

#include "core/VKAPIError.h"
#include "platform/foundation/JsonValue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <variant>

// The client of the open API, a JSON service over HTTP. Every request carries
// the client credentials and, while one is stored, the user's access token;
// a 2xx answer whose "status" is 1 reaches the success callback as its raw
// bytes, and an answer that is not JSON, too long or too slow (see
// HttpClient::send) the failure callback as a network error.
// Callbacks run on the main thread, at most one per request, and only while
// their context (the client itself unless one is given) lives. Answers are
// read as JSON on a worker thread of their own, one after another, so that a
// long answer does not hold the main thread and callbacks keep the order in
// which their answers came.
class VKAPIClient : public QObject {
public:
    // A successful answer: its bytes and the document read from them, so that
    // a caller reading its values need not parse it again.
    using Success = std::function<void(const QByteArray &answer, const platform::foundation::JsonValue &document)>;
    // A successful answer's document read further on the answers' worker
    // thread: what the reading returns (empty for nothing) runs on the main
    // thread in place of a Success. The answer's bytes are let go first.
    // Whatever the reading captures is let go on the main thread.
    using Reading = std::function<std::function<void()>(const platform::foundation::JsonValue &document)>;
    // What a request does with a successful answer: either of the above.
    using Answered = std::variant<Success, Reading>;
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
    void sendRequestPath(const QString &path, const QVariantMap &params, const QString &method, Answered success,
                         Failure failure, QObject *context = nullptr);
    // url + "?" + "key=value" joined by "&", head parameters first; every key
    // and value percent-encoded.
    QString stringFromBaseURL(const QString &url, const QVariantMap &params) const;

    void getGuideCategoryListMobile(bool mobile, Answered successBlock, Failure failureBlock,
                                    QObject *context = nullptr);
    void getAllGuideListWithCatoryId(int catoryId, bool mobileGuide, int orderType, int modified, Answered success,
                                     Failure failure, QObject *context = nullptr);
    void getCommentListByGuideId(int guideId, int count, int page, int sinceId, int maxId, Answered success,
                                 Failure failure, QObject *context = nullptr);
    void submitCommentWithGuideId(int guideId, const QString &content, Answered success, Failure failure,
                                  QObject *context = nullptr);
    void getAppListWithSuccess(Answered success, Failure failure, QObject *context = nullptr);
    void getOperationWithCount(unsigned count, Answered success, Failure failure, QObject *context = nullptr);
    void getPushExtendInfoWithId(unsigned id, Answered success, Failure failure, QObject *context = nullptr);
    void getMobileDownloadLimitSuccess(Answered success, Failure failure, QObject *context = nullptr);
    void newVersionCheckSuccess(Answered success, Failure failure, QObject *context = nullptr);
    void getPoiInfoWithComment(int poiId, unsigned count, Answered success, Failure failure,
                               QObject *context = nullptr);

private:
    void sendNow(const QString &path, const QVariantMap &params, const QString &method, const Answered &success,
                 const Failure &failure, QObject *context);
};
