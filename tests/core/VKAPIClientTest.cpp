/*
 * Tests the API client against a local server that records every request it receives. Each test
 * points the "SERVER" setting at that server, forces reachability to WiFi and clears the stored
 * token. It then sends requests through either the client's path method or its named endpoint
 * methods, waits for the callback and checks what the server saw and which callback fired. The
 * fixture splits each recorded request's parameters into a head of credentials and the rest, so
 * the endpoint's own parameters can be compared without the client id, secret or token. The roads
 * table drives two tests over every named endpoint.
 */
#include "core/VKAPIClient.h"
#include "platform/foundation/Queues.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetworkHold.h"
#include "platform/net/Reachability.h"
#include "platform/services/Keychain.h"
#include "platform/services/Settings.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::services::Keychain;
using platform::services::Settings;
using testsupport::LocalGuideServer;
using testsupport::LogCapture;

namespace {

// Collects what the two callbacks of one request deliver, and counts both kinds in calls so a test
// can check that exactly one fired. The callbacks capture this, so the Outcome must stay where it
// is until they have run.
struct Outcome {
    std::optional<QByteArray> answer;
    std::optional<VKAPIError> error;
    int calls = 0;

    VKAPIClient::Success success()
    {
        // The comma operator stores the bytes and counts the call in one statement. The parsed
        // JSON value is ignored.
        return [this](const QByteArray &bytes, const platform::foundation::JsonValue &) { answer = bytes, ++calls; };
    }
    VKAPIClient::Failure failure()
    {
        return [this](const VKAPIError &e) { error = e, ++calls; };
    }
    bool wait()
    {
        // Spins the event loop until either callback has run. It gives false once the hang
        // deadline passes with no call.
        return QTest::qWaitFor([this] { return calls > 0; }, testsupport::kHangDeadlineMs);
    }
};

using Query = QMap<QString, QString>;

class VKAPIClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a reachable status the client fails at once as offline, and sends nothing to the
        // server.
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        // Every test starts with no stored token, so no oauth_token is sent unless a test stores
        // one.
        Keychain::remove("access_token");
    }
    void TearDown() override
    {
        Reachability::setOverride(std::nullopt);
        Keychain::remove("access_token");
    }

    // Sends one request and waits for its callback.
    Outcome send(const QString &path, const QString &method, const QVariantMap &params = {})
    {
        // This is a local Outcome returned by value after the wait, so the callbacks must already
        // have fired before it is copied out.
        Outcome outcome;
        client.sendRequestPath(path, params, method, outcome.success(), outcome.failure());
        // EXPECT rather than ASSERT, so a timed-out send still returns an outcome with calls at 0,
        // and the failure names the path.
        EXPECT_TRUE(outcome.wait()) << qPrintable(path);
        return outcome;
    }

    // The parameters of a request, the head apart from the rest.
    struct Sent {
        Query head;
        Query rest;
    };
    static Sent sentBy(const testsupport::RecordedRequest &request)
    {
        Sent sent;
        // A GET carries its parameters in the query string; any other method carries them in the
        // form body.
        const Query &parameters = request.method == "GET" ? request.query : request.form;
        for (const auto &[key, value] : parameters.asKeyValueRange()) {
            // These three keys are the credentials the client adds to requests. Every other key
            // belongs to the endpoint.
            const bool isHead = key == "client_id" || key == "client_secret" || key == "oauth_token";
            (isHead ? sent.head : sent.rest)[key] = value;
        }
        return sent;
    }
    Sent lastSent() const
    {
        const auto requests = server.requests();
        // Gives an empty Sent when the server recorded nothing, so lastSent can be called safely
        // after an offline failure.
        return requests.empty() ? Sent{} : sentBy(requests.back());
    }

    // Members are built in declaration order. The temporary home comes first and the server
    // second. The SERVER setting needs the server's URL, and the client is built last, after that
    // setting is in place.
    testsupport::TempHome home;
    LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    VKAPIClient client;
};

// Every road of the open API, as the client's methods send it.
struct Road {
    // The label shown by SCOPED_TRACE when a case fails.
    const char *name;
    // Calls one named endpoint method with the test's callbacks.
    std::function<void(VKAPIClient &, VKAPIClient::Success, VKAPIClient::Failure)> call;
    QString method;
    QString path;
    // The endpoint parameters expected in the query or form, credentials excluded.
    Query parameters;
};

const std::vector<Road> &roads()
{
    // The expected parameters show how the methods map their arguments. With category 0 and order
    // type 0, the guides call sends no category_id and sends order_type 1. The comment list drops
    // count 0, page -1, since_id 0 and max_id -3, keeping only guide_id. The topics call drops a
    // count of 0, yet the push extension keeps id 0 and the poi call keeps count 0. The comment
    // post text mixes CJK, '&', '=', '+' and '%' to test form encoding.
    static const std::vector<Road> all{
        {"categories",
         [](auto &c, auto s, auto f) { c.getGuideCategoryListMobile(true, s, f); },
         "GET",
         "guide_clazz/get_list",
         {{"mobile_guide", "1"}}},
        {"guides, defaults",
         [](auto &c, auto s, auto f) { c.getAllGuideListWithCatoryId(0, true, 0, 0, s, f); },
         "GET",
         "guide/get_all",
         {{"mobile_guide", "1"}, {"order_type", "1"}}},
        {"guides, all set",
         [](auto &c, auto s, auto f) { c.getAllGuideListWithCatoryId(7, false, 3, 1400000000, s, f); },
         "GET",
         "guide/get_all",
         {{"category_id", "7"}, {"mobile_guide", "0"}, {"order_type", "3"}, {"modified", "1400000000"}}},
        {"comments, counts left out",
         [](auto &c, auto s, auto f) { c.getCommentListByGuideId(5, 0, -1, 0, -3, s, f); },
         "GET",
         "guide_com/get_list",
         {{"guide_id", "5"}}},
        {"comments, all set",
         [](auto &c, auto s, auto f) { c.getCommentListByGuideId(5, 20, 2, 9, 11, s, f); },
         "GET",
         "guide_com/get_list",
         {{"guide_id", "5"}, {"count", "20"}, {"page", "2"}, {"since_id", "9"}, {"max_id", "11"}}},
        {"comment post",
         [](auto &c, auto s, auto f) { c.submitCommentWithGuideId(3, "很好 & = + 100%", s, f); },
         "POST",
         "guide_com/add",
         {{"guide_id", "3"}, {"content", "很好 & = + 100%"}}},
        {"applications",
         [](auto &c, auto s, auto f) { c.getAppListWithSuccess(s, f); },
         "GET",
         "app/out_relations",
         {}},
        {"topics, no count",
         [](auto &c, auto s, auto f) { c.getOperationWithCount(0, s, f); },
         "GET",
         "operation/get_top",
         {}},
        {"topics",
         [](auto &c, auto s, auto f) { c.getOperationWithCount(4, s, f); },
         "GET",
         "operation/get_top",
         {{"count", "4"}}},
        {"push extension",
         [](auto &c, auto s, auto f) { c.getPushExtendInfoWithId(0, s, f); },
         "GET",
         "app/get_push_extend",
         {{"id", "0"}}},
        {"download limit",
         [](auto &c, auto s, auto f) { c.getMobileDownloadLimitSuccess(s, f); },
         "GET",
         "guide/get_mobile_download_limit",
         {}},
        {"map edition",
         [](auto &c, auto s, auto f) { c.newVersionCheckSuccess(s, f); },
         "GET",
         "app/exist_advanced",
         {}},
        {"poi",
         [](auto &c, auto s, auto f) { c.getPoiInfoWithComment(12, 0, s, f); },
         "GET",
         "poi/get_info_with_comment",
         {{"poi_id", "12"}, {"count", "0"}}},
    };
    // A function-local static, so the table is built once on first use and shared by both tests
    // that walk it.
    return all;
}

} // namespace

// Every road, answered with status 1, must send one request with its own method, path and
// parameters. Its head must hold only the client id and the current secret, with no oauth_token,
// because SetUp removed the token.
TEST_F(VKAPIClientTest, EndpointsSendTheirParameters)
{
    for (const Road &c : roads()) {
        SCOPED_TRACE(c.name);
        // Clearing before each road makes the one-request check count only this road's call.
        server.clearRequests();
        server.setAnswer("/api/" + c.path, 200, R"({"status": 1})");
        Outcome outcome;
        c.call(client, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        EXPECT_TRUE(outcome.answer);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, c.method);
        EXPECT_EQ(requests[0].path, "/api/" + c.path);
        const Sent sent = sentBy(requests[0]);
        EXPECT_EQ(sent.rest, c.parameters);
        EXPECT_EQ(sent.head, (Query{{"client_id", "xpfq_shgxh"}, {"client_secret", Settings::value("CLIENT_SECRET")}}));
    }
}

// Each road is bounded by what its answers hold: the catalogue's by
// API_MAX_BYTES, every other by the bound of a page, so an answer one byte
// past a page is a network error there and a catalogue elsewhere.
TEST_F(VKAPIClientTest, EachRoadIsBoundedByWhatItsAnswersHold)
{
    using platform::net::HttpRequest;
    // The page-sized answer is built from a 22-byte head and a 2-byte tail around filler. The
    // filler is kPageAnswerBytes + 1 - 24 bytes, so the whole answer is exactly one byte over a
    // page.
    const QByteArray head = R"({"status": 1, "data": ")", tail = R"("})";
    const QByteArray pastAPage =
        head + QByteArray(HttpRequest::kPageAnswerBytes + 1 - head.size() - tail.size(), 'x') + tail;
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        server.setAnswer("/api/" + road.path, 200, pastAPage);
        Outcome outcome;
        road.call(client, outcome.success(), outcome.failure());
        ASSERT_TRUE(outcome.wait());
        // Both guide entries share this path, so both are expected to accept the oversized answer.
        const bool catalogue = road.path == "guide/get_all";
        EXPECT_EQ(outcome.answer.has_value(), catalogue);
        if (!catalogue) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain, VKAPIClient::kNetworkErrorDomain);
        }
    }
}

TEST_F(VKAPIClientTest, TypedTextsReachTheServerExactly)
{
    // The secret holds '+', '&', '=', '#' and '%', so credentials must survive the same encoding
    // as the keyword.
    const testsupport::ScopedSetting secret{"CLIENT_SECRET", "s3+cr&t=#%"};
    const QString texts[] = {
        "new york", "北京 故宫", "C# tips", "a&b=c", "x=y", "1+1", "100%", "%41", "a/b?c", "🗺️ 旅行", " ",
    };
    server.setAnswer("/api/guide/search", 200, R"({"status": 1})");
    for (const QString &method : {"GET", "POST"}) {
        for (const QString &text : texts) {
            SCOPED_TRACE(qPrintable(method + ' ' + text));
            server.clearRequests();
            // The integer page 2 must reach the server as the text "2".
            send("guide/search", method, {{"keyword", text}, {"page", 2}});
            const Sent sent = lastSent();
            EXPECT_EQ(sent.rest, (Query{{"keyword", text}, {"page", "2"}}));
            EXPECT_EQ(sent.head.value("client_secret"), "s3+cr&t=#%");
        }
    }
}

TEST_F(VKAPIClientTest, SuccessHandsOverTheExactBytes)
{
    // The status is the string "1" and the body ends in spaces and a newline. The success callback
    // must still get the body byte for byte, with no trimming or re-serialising.
    const QByteArray body = "{\"status\": \"1\", \"data\": {\"name\": \"途笺\"}}  \n";
    server.setAnswer("/api/guide/get_all", 200, body);
    const Outcome outcome = send("guide/get_all", "GET");
    EXPECT_EQ(outcome.answer, body);
    EXPECT_EQ(outcome.calls, 1);
}

// A status other than 1 is a server error whatever the HTTP status. Its domain depends on the
// method, "vesk_travel" for GET and "xpfq_Shgxh" for POST, and its code is the answer's status.
// The description holds the parsed answer as a map.
TEST_F(VKAPIClientTest, ServerErrorsCarryTheDomainStatusAndAnswer)
{
    struct Case {
        QString method;
        int httpStatus;
        int status;
        QString domain;
    };
    for (const Case &c :
         {Case{"GET", 200, 0, "vesk_travel"}, Case{"POST", 200, 0, "xpfq_Shgxh"}, Case{"GET", 500, 3, "vesk_travel"}}) {
        SCOPED_TRACE(qPrintable(c.method + QString::number(c.httpStatus)));
        server.setAnswer("/api/guide_com/add", c.httpStatus,
                         QStringLiteral(R"({"status": %1, "data": null})").arg(c.status).toUtf8());
        const Outcome outcome = send("guide_com/add", c.method);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, c.domain);
        EXPECT_EQ(outcome.error->code, c.status);
        const QVariantMap answer = outcome.error->description.toMap();
        EXPECT_EQ(answer.value("status").toInt(), c.status);
        EXPECT_TRUE(answer.contains("data"));
        EXPECT_EQ(outcome.calls, 1);
    }
}

// A success body is a success only in a 2xx answer: in an error page it is a
// network error; any other status stays the server's error whatever the page.
TEST_F(VKAPIClientTest, OnlyA2xxAnswerWithStatusOneSucceeds)
{
    // The eight cases cross HTTP status with the body's status, given as a number or as the string
    // "1". A 2xx answer with status 1 succeeds, a non-2xx answer with status 1 is a network error,
    // and status 0 or 20003 is a server error under any HTTP status.
    enum class End { Success, ServerError, NetworkError };
    const struct {
        int httpStatus;
        const char *body;
        End end;
    } cases[] = {
        {200, R"({"status": 1})", End::Success},         {201, R"({"status": "1"})", End::Success},
        {404, R"({"status": 1})", End::NetworkError},    {500, R"({"status": 1})", End::NetworkError},
        {503, R"({"status": "1"})", End::NetworkError},  {200, R"({"status": 0})", End::ServerError},
        {401, R"({"status": 20003})", End::ServerError}, {503, R"({"status": 0})", End::ServerError},
    };
    for (const QString method : {"GET", "POST"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2 %3").arg(method).arg(c.httpStatus).arg(c.body)));
            server.setAnswer("/api/guide_com/add", c.httpStatus, c.body);
            const Outcome outcome = send("guide_com/add", method);
            EXPECT_EQ(outcome.calls, 1);
            EXPECT_EQ(outcome.answer.has_value(), c.end == End::Success);
            if (c.end == End::Success)
                continue;
            ASSERT_TRUE(outcome.error);
            if (c.end == End::NetworkError) {
                EXPECT_EQ(outcome.error->domain, "xpfq_shgxh 网络访问错误");
                EXPECT_EQ(outcome.error->code, 100000000);
            } else {
                EXPECT_EQ(outcome.error->domain, method == "GET" ? "vesk_travel" : "xpfq_Shgxh");
                // The error code must equal the status inside the answer, here 0 or 20003.
                EXPECT_EQ(outcome.error->description.toMap().value("status").toLongLong(), outcome.error->code);
            }
        }
    }
}

// The answers of the open API are bounded by the settings: one too long or
// too slow (the request's time-out is far off) is a network error.
TEST_F(VKAPIClientTest, AnAnswerPastTheSettingsBoundsIsANetworkError)
{
    // The bound is shrunk to 1024 bytes. The within answer is 900 + 24 = 924 bytes and the past
    // answer is 1100 + 24 = 1124 bytes, one on each side of it.
    testsupport::ScopedSetting bound{"API_MAX_BYTES", "1024"};
    // A one-second deadline lets a stalled answer end as an error well inside the hang deadline
    // that send waits for.
    testsupport::ScopedSetting deadline{"API_DEADLINE_SECONDS", "1"};
    const QByteArray within = R"({"status": 1, "data": ")" + QByteArray(900, 'x') + R"("})";
    const QByteArray past = R"({"status": 1, "data": ")" + QByteArray(1100, 'x') + R"("})";
    struct Case {
        const char *what;
        std::function<void(LocalGuideServer &)> serve;
        bool answered;
    };
    const Case cases[] = {
        {"within", [&](LocalGuideServer &s) { s.setAnswer("/api/guide/get_all", 200, within); }, true},
        {"too long", [&](LocalGuideServer &s) { s.setAnswer("/api/guide/get_all", 200, past); }, false},
        {"too slow", [](LocalGuideServer &s) { s.setFault("/api/guide/get_all", testsupport::Fault::Stall); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.serve(server);
        const Outcome outcome = send("guide/get_all", "GET");
        // Clears the stall after each case so it cannot carry into the next one.
        server.setFault("/api/guide/get_all", testsupport::Fault::None);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.answer.has_value(), c.answered);
        if (!c.answered) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain, "xpfq_shgxh 网络访问错误");
        }
    }
}

TEST_F(VKAPIClientTest, AnswerThatIsNotJsonFailsOnceAsANetworkError)
{
    struct Case {
        const char *name;
        QString method;
        std::function<void(LocalGuideServer &)> serve;
    };
    // The three cases are an HTML page, a 500 page and an empty 200 body sent by POST. None of
    // them parses as JSON.
    const Case cases[] = {
        {"html page", "GET", [](LocalGuideServer &s) { s.setFault("/api/guide_com/add", testsupport::Fault::Html); }},
        {"500 page", "GET",
         [](LocalGuideServer &s) { s.setFault("/api/guide_com/add", testsupport::Fault::Error500); }},
        {"empty body", "POST", [](LocalGuideServer &s) { s.setAnswer("/api/guide_com/add", 200, ""); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(server);
        LogCapture log;
        const Outcome outcome = send("guide_com/add", c.method);
        // Runs any pending events, so a second callback or log line arriving late would be counted
        // below.
        QCoreApplication::processEvents();
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, "xpfq_shgxh 网络访问错误");
        EXPECT_EQ(outcome.error->code, 100000000);
        EXPECT_EQ(outcome.calls, 1);
        // The failure must be logged exactly once as well as reported once.
        EXPECT_EQ(log.count("Error---"), 1);
        server.setFault("/api/guide_com/add", testsupport::Fault::None);
    }
}

TEST_F(VKAPIClientTest, OfflineFailsAtOnceAndSendsNothing)
{
    // Offline is checked before anything is sent. The failure callback has already run when
    // sendRequestPath returns, so no wait is needed.
    Reachability::setOverride(NetworkStatus::NotReachable);
    Outcome outcome;
    client.sendRequestPath("guide/get_all", {}, "GET", outcome.success(), outcome.failure());
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error->domain, "xpfq_shgxh net Not avilable");
    EXPECT_EQ(outcome.error->code, 100000000);

    // WWAN counts as reachable. The server then holds only the one request sent afterwards, which
    // shows the offline request never went out.
    Reachability::setOverride(NetworkStatus::ReachableViaWWAN);
    server.setAnswer("/api/app/out_relations", 200, R"({"status": 1})");
    send("app/out_relations", "GET");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/app/out_relations");
    // The offline request's callback must not fire again later.
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(VKAPIClientTest, UnreachableServerIsANetworkError)
{
    // With the server stopped the connection itself fails, which must give the same network error
    // domain and code as a bad answer.
    server.stop();
    for (const QString method : {"GET", "POST"}) {
        SCOPED_TRACE(qPrintable(method));
        LogCapture log;
        const Outcome outcome = send("guide_com/add", method);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain, "xpfq_shgxh 网络访问错误");
        EXPECT_EQ(outcome.error->code, 100000000);
        // That log line is expected once for POST and never for GET.
        EXPECT_EQ(log.count("--------请求错误---------"), method == "POST" ? 1 : 0);
        // No log line may contain the client secret, whichever method failed.
        for (const QString &line : LogCapture::lines())
            EXPECT_FALSE(line.contains(Settings::value("CLIENT_SECRET"))) << qPrintable(line);
    }
}

TEST_F(VKAPIClientTest, TokenFollowsTheKeychainFromRequestToRequest)
{
    // Uses the shared instance rather than the fixture's client, so the token is seen to be read
    // on each request, not fixed when a client is built.
    VKAPIClient &shared = VKAPIClient::sharedAPIClient();
    server.setAnswer("/api/guide_com/add", 200, R"({"status": 1})");
    auto headAfter = [&](const QString &method) {
        Outcome outcome;
        shared.sendRequestPath("guide_com/add", {}, method, outcome.success(), outcome.failure());
        EXPECT_TRUE(outcome.wait());
        const Query head = lastSent().head;
        // An absent oauth_token reads as an empty string, so "" means no token was sent.
        return head.value("oauth_token");
    };
    EXPECT_EQ(headAfter("GET"), "");

    ASSERT_TRUE(Keychain::set("access_token", "token 1"));
    EXPECT_EQ(headAfter("GET"), "token 1");
    EXPECT_EQ(headAfter("POST"), "token 1");

    ASSERT_TRUE(Keychain::remove("access_token"));
    EXPECT_EQ(headAfter("GET"), "");
    EXPECT_EQ(headAfter("POST"), "");
}

// The program's start holds the network until its window is drawn: a request
// asked for meanwhile is made afterwards, with the token stored by then.
TEST_F(VKAPIClientTest, ARequestAskedForWhileTheNetworkIsHeldIsMadeOnceItIsFree)
{
    server.setAnswer("/api/guide/get_all", 200, R"({"status": 1})");
    Outcome outcome;
    // The hold exists from before the request is asked for until the reset below. The token is
    // stored after asking and before the release.
    std::optional<platform::net::NetworkHold> hold(std::in_place);
    client.sendRequestPath("guide/get_all", {}, "GET", outcome.success(), outcome.failure());
    ASSERT_TRUE(Keychain::set("access_token", "stored meanwhile"));
    // A request of the HTTP client's own goes out while held: once the server
    // has seen it, a request made earlier would have reached it as well.
    QObject context;
    // HttpClient's own request goes out despite the hold. Once the server has seen it, the held
    // request would have arrived too if it had not been held.
    platform::net::HttpClient::send(platform::net::HttpRequest::get(QUrl(server.baseUrl() + "/api/ping")), &context,
                                    {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo("/api/ping").empty(); }, testsupport::kHangDeadlineMs));
    EXPECT_TRUE(server.requestsTo("/api/guide/get_all").empty());

    hold.reset();
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.calls, 1);
    // The token sent is the one stored while the request was held, so the token is read when the
    // request is made, not when it is asked for.
    EXPECT_EQ(lastSent().head.value("oauth_token"), "stored meanwhile");
}

// A long answer is read off the main thread: a reading runs on a worker and
// what it makes of the answer reaches the main thread, in the order the
// answers were read. Whatever the reading holds of the caller's is let go on
// the main thread, where the caller's objects live.
TEST_F(VKAPIClientTest, AReadingRunsOffTheMainThreadAndHandsItsResultBackInOrder)
{
    // Tells on which thread it went.
    struct Held {
        // Shared with the test body, so the destructor's result outlives the Held it reports on.
        std::shared_ptr<std::optional<bool>> goneOnMain;
        // Records whether the last reference was dropped on the main thread.
        ~Held() { *goneOnMain = platform::foundation::isMainThread(); }
    };
    server.setAnswer("/api/guide/get_all", 200, R"({"status": 1, "data": [1, 2]})");
    server.setAnswer("/api/app/out_relations", 200, R"({"status": 1, "data": [3]})");
    std::vector<QString> read;
    std::vector<bool> readOnMain;
    std::vector<QString> handedBack;
    auto goneOnMain = std::make_shared<std::optional<bool>>();
    auto reading = [&](std::shared_ptr<Held> held) {
        // Each Reading holds its own copy of held. Once the block below ends, only the readings
        // keep the Held alive.
        return VKAPIClient::Reading([&, held](const platform::foundation::JsonValue &document) {
            readOnMain.push_back(platform::foundation::isMainThread());
            // A long reading: the main thread has let go of its copies by its end.
            QThread::msleep(50);
            const QString what = QString::number(document.member(QLatin1StringView("data")).elements().size());
            read.push_back(what);
            // The returned function is what is run back on the main thread. It records the count
            // there, in the order the readings were handed back.
            return std::function<void()>([&, what] {
                EXPECT_TRUE(platform::foundation::isMainThread());
                handedBack.push_back(what);
            });
        });
    };
    {
        auto held = std::make_shared<Held>(Held{goneOnMain});
        // The failure callback is null; both answers succeed.
        client.sendRequestPath("guide/get_all", {}, "GET", reading(held), nullptr);
        client.sendRequestPath("app/out_relations", {}, "GET", reading(held), nullptr);
    }
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Both readings ran on a worker thread.
    EXPECT_EQ(readOnMain, (std::vector<bool>{false, false}));
    EXPECT_EQ(handedBack, read);
    // The two data arrays have 2 and 1 elements, so each reading produced a different count.
    EXPECT_EQ(std::set<QString>(read.begin(), read.end()), (std::set<QString>{"1", "2"}));
    // The Held was destroyed on the main thread even though its last holders ran on a worker.
    EXPECT_EQ(*goneOnMain, true);
}
