#include "platform/net/HttpClient.h"
#include "support/LocalGuideServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace platform::net;
using testsupport::LocalGuideServer;

namespace {

// What one request reported, if anything.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<TransportError> error;
    int calls = 0;

    HttpCallbacks callbacks()
    {
        return {[this](const HttpResponse &r) { response = r, ++calls; },
                [this](const TransportError &e) { error = e, ++calls; }};
    }
    bool waitForAnswer() { return QTest::qWaitFor([this] { return calls > 0; }, 20000); }
};

class HttpClientTest : public ::testing::Test {
protected:
    QUrl url(const QString &path) const { return QUrl(server.baseUrl() + path); }

    // Sends a request of its own and waits for it, so that everything sent
    // earlier has had its chance to answer.
    void roundTrip()
    {
        server.setAnswer("/api/ping", 200, "{}");
        Outcome ping;
        HttpClient::send(HttpRequest::get(url("/api/ping")), &context, ping.callbacks());
        ASSERT_TRUE(ping.waitForAnswer());
    }

    LocalGuideServer server;
    QObject context;
};

} // namespace

TEST_F(HttpClientTest, AnyHttpStatusIsAWholeAnswer)
{
    for (int status : {200, 404, 500}) {
        SCOPED_TRACE(status);
        server.setAnswer("/api/answer", status, "{\"a\": 1}\n", "text/plain");
        Outcome outcome;
        HttpClient::send(HttpRequest::get(url("/api/answer")), &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer());
        ASSERT_TRUE(outcome.response);
        EXPECT_EQ(outcome.response->statusCode, status);
        EXPECT_EQ(outcome.response->body, "{\"a\": 1}\n");
        const auto &headers = outcome.response->headers;
        EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [](const auto &header) {
            return header.first.toLower() == "content-type" && header.second.startsWith("text/plain");
        }));
    }
}

TEST_F(HttpClientTest, FormPostEscapesEveryField)
{
    const QString awkward = QStringLiteral("a b&c=d+e%f 途笺");
    Outcome outcome;
    HttpClient::send(HttpRequest::formPost(url("/api/guide_com/add"), {{"content", awkward}, {"k y", "v"}},
                                           HttpRequest::Redirects::Follow),
                     &context, outcome.callbacks());
    ASSERT_TRUE(outcome.waitForAnswer());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].form.value("content"), awkward);
    EXPECT_EQ(requests[0].form.value("k y"), "v");
}

TEST_F(HttpClientTest, TransportFailuresAreErrorsNotAnswers)
{
    server.setFault("/api/dropped", testsupport::Fault::Drop);
    Outcome dropped;
    HttpClient::send(HttpRequest::get(url("/api/dropped")), &context, dropped.callbacks());
    ASSERT_TRUE(dropped.waitForAnswer());
    EXPECT_TRUE(dropped.error);
    EXPECT_FALSE(dropped.response);

    const QUrl closed = url("/api/ping");
    server.stop();
    Outcome refused;
    HttpClient::send(HttpRequest::formPost(closed, {}, HttpRequest::Redirects::Follow), &context,
                     refused.callbacks());
    ASSERT_TRUE(refused.waitForAnswer());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, QNetworkReply::ConnectionRefusedError);
    EXPECT_EQ(refused.calls, 1);
}

TEST_F(HttpClientTest, ContextGoingAwayClearsAndCancels)
{
    server.setFault("/api/stalled", testsupport::Fault::Stall);
    Outcome outcome;
    auto shortLived = std::make_unique<QObject>();
    HttpClient::send(HttpRequest::get(url("/api/stalled")), shortLived.get(), outcome.callbacks());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests().empty(); }, 20000));
    shortLived.reset();
    server.setFault("/api/stalled", testsupport::Fault::None);
    roundTrip();
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(HttpClientTest, CancelClearsTheCallbacks)
{
    server.setAnswer("/api/answer", 200, "{}");
    Outcome outcome;
    HttpHandle handle = HttpClient::send(HttpRequest::get(url("/api/answer")), &context, outcome.callbacks());
    handle.cancel();
    handle.cancel();
    roundTrip();
    EXPECT_EQ(outcome.calls, 0);
}
