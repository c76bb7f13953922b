#pragma once

#include "platform/net/HttpRequest.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace platform::net {

// An answer from the server, whatever its HTTP status.
struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first header of that name, in any case; empty when there is none.
    QByteArray header(const QByteArray &name) const;
    // A 2xx status.
    bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }
};

// The request never got a whole answer: no connection, time-out, dropped
// connection. The message may hold the address, so it is not for logs.
struct TransportError {
    QNetworkReply::NetworkError code = QNetworkReply::UnknownNetworkError;
    QString message;
};

struct HttpCallbacks {
    std::function<void(const HttpResponse &)> finished;
    std::function<void(const TransportError &)> failed;
};

// A body handed over piece by piece as it arrives, for answers too large to
// hold in memory. started and received may stop the request by returning
// false; nothing is reported after that.
struct HttpStreamCallbacks {
    // Status (any, as with send) and headers, before any body byte; the
    // response's body is empty.
    std::function<bool(const HttpResponse &head)> started;
    std::function<bool(const QByteArray &bytes)> received;
    // Every body byte has been received.
    std::function<void()> finished;
    // The transfer broke off; the bytes received so far were handed over.
    std::function<void(const TransportError &)> failed;
};

// A request in flight. Copies share the request; dropping every handle does
// not cancel it.
class HttpHandle {
public:
    HttpHandle() = default;
    // Clears the callbacks and stops the transfer; later calls do nothing.
    void cancel();

    struct Call;

private:
    friend class HttpClient;
    explicit HttpHandle(std::shared_ptr<Call> call)
        : call_(std::move(call))
    {
    }
    std::shared_ptr<Call> call_;
};

// The program's one HTTP client: a single network manager on the main
// thread. Call it from the main thread; callbacks come back there, at most one
// per request, and only while context lives. When context goes away first the
// callbacks are cleared and the request is cancelled. Only http and https
// addresses are fetched: any other fails as a transport error.
class HttpClient {
public:
    // The whole answer, held in memory: bounded in size and time (see
    // HttpRequest::maxBodyBytes and deadlineMs). A compressed answer is
    // inflated off the main thread before it is handed over, and the answers
    // that come after it wait their turn.
    static HttpHandle send(const HttpRequest &request, QObject *context, HttpCallbacks callbacks);
    // The same, with the body streamed; request.cache does not apply.
    static HttpHandle stream(const HttpRequest &request, QObject *context, HttpStreamCallbacks callbacks);
    // The program's end: every request still under way is cancelled, its
    // callbacks let go unrun here. From the end's beginning on, send and
    // stream make no request and drop their callbacks.
    static void cancelAll();
    // The end's next step: the network manager goes, and with it Qt's network
    // thread and the connections it keeps open, while the application still
    // exists (a TLS connection closed later finds Qt's TLS backend gone).
    static void closeNetwork();
};

} // namespace platform::net
