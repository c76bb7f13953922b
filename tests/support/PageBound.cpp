/*
 * Sets the server to answer the request's path with a JSON success one byte past the page limit.
 * It then sends the request through HttpClient and waits for either callback. A success records
 * NoError, so only a transport failure with UnknownContentError gives true.
 */
#include "support/PageBound.h"

#include "platform/net/HttpClient.h"
#include "support/EventLoopWait.h"

#include <QNetworkReply>

#include <optional>

namespace testsupport {

bool refusesAnAnswerPastAPage(LocalGuideServer &server, const platform::net::HttpRequest &request)
{
    using platform::net::HttpRequest;
    const QByteArray head = R"({"status": 1, "data": ")", tail = R"("})";
    // The head is 23 bytes and the tail 2, so the filler is kPageAnswerBytes − 24 bytes and the
    // whole body is kPageAnswerBytes + 1.
    const QByteArray filler(HttpRequest::kPageAnswerBytes + 1 - head.size() - tail.size(), 'x');
    server.setAnswer(request.url.path(), 200, head + filler + tail);
    std::optional<QNetworkReply::NetworkError> error;
    QObject context;
    platform::net::HttpClient::send(request, &context,
                                    {[&error](const auto &) { error = QNetworkReply::NoError; },
                                     [&error](const platform::net::TransportError &e) { error = e.code; }});
    // A time-out in waitFor, or any other error code, returns false.
    return waitFor([&error] { return error.has_value(); }) && *error == QNetworkReply::UnknownContentError;
}

} // namespace testsupport
