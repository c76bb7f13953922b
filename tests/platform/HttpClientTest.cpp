#include "platform/net/HttpClient.h"
#include "platform/net/AnswerInflater.h"
#include "platform/net/AnswerQueue.h"
#include "platform/net/NetworkHold.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/MallocTrims.h"
#include "support/ShapedAnswerServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <vector>

using namespace platform::net;
using testsupport::LocalGuideServer;
using testsupport::LogCapture;
using testsupport::ShapedAnswerServer;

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
    // The event loop runs all along: qWaitFor sleeps between its passes, which
    // would slow an answer flooding in from a server on this thread to a trickle.
    bool waitForAnswer(int timeoutMs = testsupport::kHangDeadlineMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (calls == 0 && !deadline.hasExpired())
            QTest::qWait(10);
        return calls > 0;
    }
};

// Holds the answer worker until opened, so that what waits for it can be
// seen waiting.
class WorkerGate {
public:
    WorkerGate()
    {
        AnswerQueue::read(0, [opened = opened_.get_future().share()] {
            opened.wait();
            return AnswerQueue::Outcome();
        });
    }
    ~WorkerGate() { open(); }
    WorkerGate(const WorkerGate &) = delete;
    WorkerGate &operator=(const WorkerGate &) = delete;

    void open()
    {
        if (!isOpen_)
            opened_.set_value();
        isOpen_ = true;
    }

private:
    std::promise<void> opened_;
    bool isOpen_ = false;
};

// Until the client has taken in every answer from url: no reply to it is left.
bool allTakenIn(const QUrl &url)
{
    return QTest::qWaitFor(
        [url] {
            const QList<QNetworkReply *> replies = QCoreApplication::instance()->findChildren<QNetworkReply *>();
            return std::none_of(replies.begin(), replies.end(),
                                [&url](const QNetworkReply *reply) { return reply->url() == url; });
        },
        testsupport::kHangDeadlineMs);
}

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
    for (int status : {200, 400, 401, 404, 500}) {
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

TEST_F(HttpClientTest, QueryAndFormCarryEveryKeyAndValueExactly)
{
    const QString awkward = QStringLiteral("C# a b&c=d+e%f/g?h 途笺 🧭");
    const QList<HttpRequest::FormField> fields{{"content", awkward}, {"k y+&=", "v"}};
    const QMap<QString, QString> expected{{"content", awkward}, {"k y+&=", "v"}};
    Outcome got;
    HttpClient::send(HttpRequest::get(QUrl(HttpRequest::withQuery(url("/api/search").toString(), fields))), &context,
                     got.callbacks());
    ASSERT_TRUE(got.waitForAnswer());
    Outcome posted;
    HttpClient::send(HttpRequest::formPost(url("/api/guide_com/add"), fields, HttpRequest::Redirects::Follow), &context,
                     posted.callbacks());
    ASSERT_TRUE(posted.waitForAnswer());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, expected);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].form, expected);
}

TEST_F(HttpClientTest, SameOriginRequestsFollowRedirectsOnlyToTheirOwnServer)
{
    LocalGuideServer other;
    struct Case {
        const char *name;
        HttpRequest::Method method;
        HttpRequest::Redirects redirects;
        int status;
        bool toOther;
        bool followed;
    };
    using enum HttpRequest::Method;
    using enum HttpRequest::Redirects;
    const Case cases[] = {
        {"same server, GET", Get, SameOrigin, 302, false, true},
        {"same server, POST re-sent", Post, SameOrigin, 307, false, true},
        {"other server, GET", Get, SameOrigin, 302, true, false},
        {"other server, POST re-sent", Post, SameOrigin, 307, true, false},
        {"other server, plain GET", Get, Follow, 302, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        other.clearRequests();
        LocalGuideServer &target = c.toOther ? other : server;
        target.setAnswer("/api/target", 200, "{\"there\": 1}");
        server.setRedirect("/api/moved", c.status, target.baseUrl() + "/api/target?oauth_token=t");
        const QUrl moved = url("/api/moved?client_secret=s");
        const HttpRequest request = c.method == Get
                                        ? HttpRequest::get(moved, c.redirects)
                                        : HttpRequest::formPost(moved, {{"client_secret", "s"}}, c.redirects);
        Outcome outcome;
        HttpClient::send(request, &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer());
        const auto reached = target.requestsTo("/api/target");
        if (c.followed) {
            ASSERT_TRUE(outcome.response);
            EXPECT_EQ(outcome.response->body, "{\"there\": 1}");
            ASSERT_EQ(reached.size(), 1u);
            if (c.method == Post)
                EXPECT_EQ(reached[0].form.value("client_secret"), "s");
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, QNetworkReply::InsecureRedirectError);
            EXPECT_TRUE(reached.empty());
        }
    }
}

TEST_F(HttpClientTest, ATimedOutRequestFailsWithoutReadingTheClosedReply)
{
    testsupport::LogCapture log;
    server.setFault("/api/stalled", testsupport::Fault::Stall);
    Outcome outcome;
    HttpClient::send(HttpRequest::get(url("/api/stalled"), HttpRequest::Redirects::Follow, 200), &context,
                     outcome.callbacks());
    ASSERT_TRUE(outcome.waitForAnswer());
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(log.countContaining("device not open"), 0) << qPrintable(LogCapture::lines().join('\n'));
    server.setFault("/api/stalled", testsupport::Fault::None);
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
    HttpClient::send(HttpRequest::formPost(closed, {}, HttpRequest::Redirects::Follow), &context, refused.callbacks());
    ASSERT_TRUE(refused.waitForAnswer());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, QNetworkReply::ConnectionRefusedError);
    EXPECT_EQ(refused.calls, 1);
}

// An answer held whole is bounded in size and in time: past either bound it
// fails as a transport error, however its bytes come; within both it is an
// answer. The trickle never pauses as long as the time-out.
TEST_F(HttpClientTest, AnAnswerPastItsSizeOrItsDeadlineFailsAsATransportError)
{
    using Shape = ShapedAnswerServer::Shape;
    const QByteArray small = R"({"status": 1})";
    const struct {
        const char *what;
        Shape shape;
        QByteArray body;
        std::optional<QNetworkReply::NetworkError> error; // none: answered
        QByteArray contentEncoding = {};                  // for Shape::Coded
    } cases[] = {
        {"small, at once", Shape::Whole, small, std::nullopt},
        {"exactly the bound", Shape::Whole, QByteArray(1024, 'x'), std::nullopt},
        {"one byte past the bound", Shape::Whole, QByteArray(1025, 'x'), QNetworkReply::UnknownContentError},
        {"a length past the bound", Shape::HugeLength, small, QNetworkReply::UnknownContentError},
        {"bytes without end", Shape::Endless, QByteArray(64 * 1024, 'x'), QNetworkReply::UnknownContentError},
        {"chunks without end", Shape::EndlessChunked, QByteArray(64 * 1024, 'x'), QNetworkReply::UnknownContentError},
        {"compressed within the bound", Shape::Gzipped, QByteArray(1024, 'x'), std::nullopt},
        {"compressed, expanding past the bound", Shape::Gzipped, QByteArray(512 * 1024, 'x'),
         QNetworkReply::UnknownContentError},
        {"compressed with a wrong checksum", Shape::GzippedWrongly, small, QNetworkReply::UnknownContentError},
        {"deflated without framing", Shape::Coded, small, std::nullopt, "deflate"},
        {"deflated without framing, expanding past the bound", Shape::Coded, QByteArray(512 * 1024, 'x'),
         QNetworkReply::UnknownContentError, "deflate"},
        {"compressed twice", Shape::Coded, small, std::nullopt, "gzip, gzip"},
        {"compressed after identity", Shape::Coded, small, std::nullopt, "identity, gzip"},
        {"compressed, then in a coding not asked for", Shape::Coded, small, QNetworkReply::UnknownContentError,
         "gzip, br"},
        {"a length past 2^64", Shape::LengthPastAnyNumber, small, QNetworkReply::ProtocolFailure},
        {"a byte every 250 ms", Shape::Trickle, small, QNetworkReply::TimeoutError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ShapedAnswerServer shaped(c.shape, c.body, c.contentEncoding);
        HttpRequest request = HttpRequest::get(shaped.url(), HttpRequest::Redirects::Follow, 1000);
        request.maxBodyBytes = 1024;
        request.deadlineMs = 1500;
        Outcome outcome;
        HttpClient::send(request, &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer());
        QCoreApplication::processEvents();
        EXPECT_EQ(outcome.calls, 1);
        if (!c.error) {
            ASSERT_TRUE(outcome.response);
            EXPECT_EQ(outcome.response->body, c.body);
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, *c.error);
    }
}

// With a bound of real size, an answer within it comes whole however well it
// compressed, and one past it is broken off by the bound, however it is framed
// or compressed, long before a deadline that a busy machine meets. How soon,
// and how much is read past the bound, bench/answer_bounds shows.
TEST_F(HttpClientTest, ABoundOfRealSizeHoldsWhateverTheFramingOrCompression)
{
    using Shape = ShapedAnswerServer::Shape;
    constexpr qint64 kBound = 64 * 1024 * 1024;
    constexpr int kDeadlineMs = 120000;
    const struct {
        const char *what;
        Shape shape;
        QByteArray body;
        bool answered;
    } cases[] = {
        {"compressed a thousand times, within the bound", Shape::Gzipped, QByteArray(kBound / 2, ' '), true},
        {"exactly the bound, at once", Shape::Whole, QByteArray(kBound, 'x'), true},
        {"ended by closing", Shape::Endless, QByteArray(64 * 1024, 'x'), false},
        {"in chunks of 64 KiB", Shape::EndlessChunked, QByteArray(64 * 1024, 'x'), false},
        {"in chunks of 10,007 bytes", Shape::EndlessChunked, QByteArray(10007, 'x'), false},
        {"compressed, four times the bound", Shape::Gzipped, QByteArray(4 * kBound, ' '), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ShapedAnswerServer shaped(c.shape, c.body);
        HttpRequest request = HttpRequest::get(shaped.url());
        request.maxBodyBytes = kBound;
        request.deadlineMs = kDeadlineMs;
        Outcome outcome;
        HttpClient::send(request, &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer(kDeadlineMs + 20000));
        if (c.answered) {
            ASSERT_TRUE(outcome.response);
            EXPECT_EQ(outcome.response->body, c.body);
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, QNetworkReply::UnknownContentError);
    }
}

// An answer held whole is held to the length it announces: one it cannot hold
// to (no number, past 2^63, two that differ, of which Qt frames the body by
// the first) breaks it off; two equal ones are that length.
TEST_F(HttpClientTest, AnAnswerHeldWholeWithALengthItCannotHoldToFails)
{
    const QByteArray body = R"({"status": 1})";
    const QByteArray size = QByteArray::number(body.size());
    const struct {
        const char *what;
        QList<QByteArray> lengths;
        bool answered;
    } cases[] = {
        {"one length", {size}, true},
        {"two equal lengths", {size, size}, true},
        {"abc", {"abc"}, false},
        {"-1", {"-1"}, false},
        {"2^63", {"9223372036854775808"}, false},
        {"two lengths that differ", {size, "7"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ShapedAnswerServer shaped(ShapedAnswerServer::Shape::Lengths, body);
        shaped.setLengths(c.lengths);
        Outcome outcome;
        HttpClient::send(HttpRequest::get(shaped.url()), &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer());
        if (c.answered) {
            ASSERT_TRUE(outcome.response);
            EXPECT_EQ(outcome.response->body, body);
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, QNetworkReply::ProtocolFailure);
    }
}

// The log line says why the codings were refused: the one not asked for is
// named, as far as it can be shown (it comes from outside), and more codings
// than are undone are counted.
TEST_F(HttpClientTest, RefusedCodingsAreLoggedWithTheirCause)
{
    const struct {
        const char *what;
        QByteArray coding;
        QString logged;
    } cases[] = {
        {"a coding not asked for", QByteArray("gzip, x\x01\xe9") + QByteArray(100, 'z'),
         QStringLiteral("coding \"x%01%E9zzzzzzzzzzzzz...\"")},
        {"five codings", "gzip, gzip, gzip, gzip, gzip",
         QStringLiteral("an answer in more than 4 codings was dropped")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ShapedAnswerServer shaped(ShapedAnswerServer::Shape::Coded, "{}", c.coding);
        Outcome outcome;
        HttpClient::send(HttpRequest::get(shaped.url()), &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer());
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(log.countContaining(c.logged), 1) << qPrintable(LogCapture::lines().join('\n'));
    }
}

// The room an answer keeps past its end is what the JSON parser reads there,
// within a page: however it came, with its length, without (when its room was
// its whole bound) or compressed (when its room grew as it inflated).
TEST_F(HttpClientTest, AnAnswerHandedOverKeepsNoRoomItDoesNotUse)
{
    using Shape = ShapedAnswerServer::Shape;
    const QByteArray text = QByteArray(R"({"name":"途笺"},)").repeated(10000);
    const struct {
        const char *what;
        Shape shape;
        QByteArray contentEncoding = {};
    } cases[] = {
        {"with its length", Shape::Whole},
        {"in chunks", Shape::Chunked},
        {"deflated", Shape::Coded, "deflate"},
        {"gzipped", Shape::Gzipped},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ShapedAnswerServer shaped(c.shape, text, c.contentEncoding);
        HttpRequest request = HttpRequest::get(shaped.url());
        request.maxBodyBytes = 64 * 1024 * 1024;
        Outcome outcome;
        HttpClient::send(request, &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer());
        ASSERT_TRUE(outcome.response);
        QByteArray &body = outcome.response->body;
        EXPECT_EQ(body, text);
        EXPECT_GE(body.data_ptr().freeSpaceAtEnd(), AnswerInflater::kRoomPastEnd);
        EXPECT_LE(body.data_ptr().freeSpaceAtEnd(), 4096);
    }
}

// The answer worker gives memory back to the system after an answer that
// came to more than 16 MiB, however little of it was sent, and whether or not
// it then failed.
TEST_F(HttpClientTest, TheWorkerGivesBackTheMemoryOfAnAnswerThatInflatedLarge)
{
    using Shape = ShapedAnswerServer::Shape;
    const struct {
        const char *what;
        Shape shape;
        qsizetype inflatedBytes;
        bool givenBack;
    } cases[] = {
        {"20 MiB", Shape::Gzipped, 20 * 1024 * 1024, true},
        {"20 MiB with a wrong checksum", Shape::GzippedWrongly, 20 * 1024 * 1024, true},
        {"1 MiB", Shape::Gzipped, 1024 * 1024, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ShapedAnswerServer shaped(c.shape, QByteArray(c.inflatedBytes, ' '));
        HttpRequest request = HttpRequest::get(shaped.url());
        request.maxBodyBytes = 64 * 1024 * 1024;
        const int trimsBefore = testsupport::mallocTrims();
        Outcome outcome;
        HttpClient::send(request, &context, outcome.callbacks());
        ASSERT_TRUE(outcome.waitForAnswer());
        // Memory is given back on the worker once the outcome has run: a
        // reading queued after that comes back after it.
        AnswerQueue::read(0, [] { return AnswerQueue::Outcome(); });
        ASSERT_TRUE(QTest::qWaitFor([] { return AnswerQueue::pending() == 0; }, 60000));
        EXPECT_EQ(testsupport::mallocTrims() > trimsBefore, c.givenBack);
    }
}

TEST_F(HttpClientTest, ContextGoingAwayClearsAndCancels)
{
    server.setFault("/api/stalled", testsupport::Fault::Stall);
    Outcome outcome;
    auto shortLived = std::make_unique<QObject>();
    HttpClient::send(HttpRequest::get(url("/api/stalled")), shortLived.get(), outcome.callbacks());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests().empty(); }, testsupport::kHangDeadlineMs));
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

// Answers that come in while the network is held are handed over once the
// last hold goes, in the order they came; one whose context went meanwhile
// reaches nobody.
TEST_F(HttpClientTest, HeldAnswersComeInOrderOnceTheLastHoldGoes)
{
    server.setAnswer("/api/answer", 200, "{}");
    std::vector<int> order;
    auto record = [&order](int request) {
        return HttpCallbacks{[&order, request](const HttpResponse &) { order.push_back(request); },
                             [&order, request](const TransportError &) { order.push_back(-request); }};
    };
    auto outer = std::make_optional<NetworkHold>();
    auto inner = std::make_optional<NetworkHold>();
    auto shortLived = std::make_unique<QObject>();
    const auto answered = [](qsizetype count) {
        return [count] {
            QList<QNetworkReply *> replies = QCoreApplication::instance()->findChildren<QNetworkReply *>();
            replies.removeIf([](QNetworkReply *reply) { return reply->url().path() != "/api/answer"; });
            return replies.size() == count && std::all_of(replies.begin(), replies.end(), [](QNetworkReply *reply) {
                       return reply->isFinished();
                   });
        };
    };
    // The first answer is in before the others are asked, so the order they come in is known.
    HttpClient::send(HttpRequest::get(url("/api/answer")), &context, record(1));
    ASSERT_TRUE(QTest::qWaitFor(answered(1), testsupport::kHangDeadlineMs));
    HttpClient::send(HttpRequest::get(url("/api/answer")), shortLived.get(), record(2));
    HttpClient::send(HttpRequest::get(url("/api/answer")), &context, record(3));
    ASSERT_TRUE(QTest::qWaitFor(answered(3), testsupport::kHangDeadlineMs));
    shortLived.reset();
    inner.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.empty());

    outer.reset();
    ASSERT_TRUE(QTest::qWaitFor([&order] { return order.size() >= 2; }, testsupport::kHangDeadlineMs));
    roundTrip();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

// A compressed answer is inflated on the answer worker, off the main thread:
// while the worker is busy it waits there, and a request cancelled, or whose
// context went, meanwhile reaches nobody.
TEST_F(HttpClientTest, ACompressedAnswerIsInflatedOnTheAnswerWorkerForWhoeverStillWaits)
{
    const QByteArray text = R"({"status":1,"data":"途笺"})";
    ShapedAnswerServer shaped(ShapedAnswerServer::Shape::Gzipped, text);
    WorkerGate gate;
    Outcome kept, cancelled, orphaned;
    auto shortLived = std::make_unique<QObject>();
    HttpClient::send(HttpRequest::get(shaped.url()), &context, kept.callbacks());
    HttpHandle handle = HttpClient::send(HttpRequest::get(shaped.url()), &context, cancelled.callbacks());
    HttpClient::send(HttpRequest::get(shaped.url()), shortLived.get(), orphaned.callbacks());
    ASSERT_TRUE(allTakenIn(shaped.url()));
    EXPECT_EQ(kept.calls + cancelled.calls + orphaned.calls, 0);

    handle.cancel();
    shortLived.reset();
    gate.open();
    ASSERT_TRUE(kept.waitForAnswer());
    ASSERT_TRUE(QTest::qWaitFor([] { return AnswerQueue::pending() == 0; }, testsupport::kHangDeadlineMs));
    ASSERT_TRUE(kept.response);
    EXPECT_EQ(kept.response->body, text);
    // What the headers said of the bytes sent no longer holds.
    EXPECT_TRUE(kept.response->header("Content-Encoding").isEmpty());
    EXPECT_TRUE(kept.response->header("Content-Length").isEmpty());
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(orphaned.calls, 0);
}

// An answer not compressed that comes while a compressed one is being
// inflated is handed over after it.
TEST_F(HttpClientTest, AnswersAreHandedOverInTheOrderTheyCameCompressedOrNot)
{
    ShapedAnswerServer compressed(ShapedAnswerServer::Shape::Gzipped, "[1]");
    ShapedAnswerServer plain(ShapedAnswerServer::Shape::Whole, "[2]");
    std::vector<QByteArray> order;
    const auto record = [&order] {
        return HttpCallbacks{[&order](const HttpResponse &response) { order.push_back(response.body); },
                             [&order](const TransportError &) { order.push_back("failed"); }};
    };
    WorkerGate gate;
    HttpClient::send(HttpRequest::get(compressed.url()), &context, record());
    ASSERT_TRUE(allTakenIn(compressed.url()));
    HttpClient::send(HttpRequest::get(plain.url()), &context, record());
    ASSERT_TRUE(allTakenIn(plain.url()));
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&order] { return order.size() == 2; }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(order, (std::vector<QByteArray>{"[1]", "[2]"}));
}
