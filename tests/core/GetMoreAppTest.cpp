/*
 * Tests GetMoreApp::getMoreAppFinished against a local guide server, with the SERVER setting
 * pointed at it inside a temporary home and the stored access token cleared before and after each
 * test. The fetch helper starts one request, waits for the network to go idle and reports which
 * block ran. The tests check four things: a successful answer's data list reaches the success
 * block entry by entry, every other answer or transport fault runs neither block, the request
 * sends only the client pair and no log line contains the secret, and nothing runs once the
 * context object is destroyed.
 */
#include "core/GetMoreApp.h"
#include "platform/services/Keychain.h"
#include "platform/services/Settings.h"
#include "support/EventLoopWait.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::foundation::JsonValue;
using platform::services::Keychain;
using testsupport::Fault;

namespace {

// The one path every test scripts answers for and counts requests to.
const QString kPath = QStringLiteral("/api/app/relations");

// What one fetch handed back: the entries, and whether the failure block ran.
struct Fetch {
    // Set only by the success block, so an empty optional means success never ran, while an empty
    // list means it ran with no entries.
    std::optional<QList<JsonValue>> entries;
    bool failed = false;
};

class GetMoreAppTest : public ::testing::Test {
protected:
    // Clearing the token on both sides keeps a token stored by one test out of the next test's
    // requests.
    void SetUp() override { Keychain::remove("access_token"); }
    void TearDown() override { Keychain::remove("access_token"); }

    Fetch fetch(QObject *context)
    {
        // Each block holds its own copy of the shared pointer, so the result lives as long as
        // either block is kept, even past this call.
        auto result = std::make_shared<Fetch>();
        GetMoreApp::getMoreAppFinished([result](const QList<JsonValue> &entries) { result->entries = entries; },
                                       [result] { result->failed = true; }, context);
        // The blocks run only once the reply is handled, so the result is read after the network
        // is idle; EXPECT is used because an ASSERT cannot return a value here.
        EXPECT_TRUE(testsupport::waitForNetworkIdle());
        return *result;
    }
    Fetch fetch() { return fetch(&context); }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // Members are built in declaration order, so the server exists before this initializer reads
    // its base URL, and the setting is restored before the server goes away.
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    QObject context;
};

} // namespace

TEST_F(GetMoreAppTest, TheServersListReachesTheBlockEntryByEntry)
{
    const Fetch result = fetch();
    ASSERT_TRUE(result.entries);
    // The server's sample content for this path has 8 entries.
    ASSERT_EQ(result.entries->size(), 8);
    EXPECT_FALSE(result.entries->first().member(QLatin1StringView("sub_name")).toString().isEmpty());
    EXPECT_FALSE(result.failed);

    // A list of anything is handed on as it is: the strip sorts out what it shows.
    server.setAnswer(kPath, 200, R"({"status": 1, "data": [7, {"sub_name": "x"}]})");
    // The list [7, {...}] arrives with both entries, including the bare number 7, so the count is
    // 2.
    const Fetch mixed = fetch();
    ASSERT_TRUE(mixed.entries);
    EXPECT_EQ(mixed.entries->size(), 2);
}

TEST_F(GetMoreAppTest, EveryOtherEndCallsNothing)
{
    const struct {
        const char *name;
        int status;
        QByteArray body;
        Fault fault;
    } cases[] = {
        {"status 0", 200, R"({"status": 0, "data": []})", Fault::None},
        {"status 1 in a 500", 500, R"({"status": 1, "data": [7]})", Fault::None},
        {"no status", 200, R"({"data": []})", Fault::None},
        {"data an object", 200, R"({"status": 1, "data": {"sub_name": "x"}})", Fault::None},
        {"data missing", 200, R"({"status": 1})", Fault::None},
        {"not JSON", 200, "<html>busy</html>", Fault::None},
        {"an HTML error page", 0, {}, Fault::Html},
        {"a dropped connection", 0, {}, Fault::Drop},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // Resetting drops the previous case's answer and recorded requests, so the count below
        // belongs to this case alone.
        server.reset();
        if (test.fault == Fault::None)
            server.setAnswer(kPath, test.status, test.body);
        else
            server.setFault(kPath, test.fault);
        const Fetch result = fetch();
        // Exactly one request per case, so no failure is retried.
        EXPECT_EQ(server.requestsTo(kPath).size(), 1u);
        EXPECT_FALSE(result.entries);
        EXPECT_FALSE(result.failed);
    }
}

TEST_F(GetMoreAppTest, SendsTheClientPairAloneAndLogsNoSecret)
{
    ASSERT_TRUE(Keychain::set("access_token", "stored token"));
    QLoggingCategory::setFilterRules("tujian.*.debug=true");
    testsupport::LogCapture log;
    server.setFault(kPath, Fault::Drop);
    fetch();
    // The reset clears the dropped fetch's recorded request, so the requests listed below come
    // only from the second fetch. The captured log still holds both.
    server.reset();
    fetch();
    QLoggingCategory::setFilterRules({});

    const auto requests = server.requestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The query must be exactly this pair, with no access token, even though one is stored above.
    const QMap<QString, QString> pair{{"client_id", "xpfq_shgxh"},
                                      {"client_secret", platform::services::Settings::value("CLIENT_SECRET")}};
    EXPECT_EQ(requests[0].query, pair);
    EXPECT_TRUE(requests[0].form.isEmpty());
    // At least one line must name the path, or the scan for the secret below would prove nothing.
    EXPECT_GE(log.countContaining("app/relations"), 1);
    for (const QString &line : testsupport::LogCapture::lines())
        EXPECT_FALSE(line.contains(pair["client_secret"])) << qPrintable(line);
}

TEST_F(GetMoreAppTest, NothingRunsOnceTheContextHasGone)
{
    // Stall holds the request open on the server so that the context can be destroyed while the
    // request is still on its way.
    server.setFault(kPath, Fault::Stall);
    auto context = std::make_unique<QObject>();
    bool called = false;
    GetMoreApp::getMoreAppFinished([&called](const QList<JsonValue> &) { called = true; }, [&called] { called = true; },
                                   context.get());
    // Waiting until the server has the request makes the destruction happen mid-flight, not before
    // sending.
    ASSERT_TRUE(testsupport::waitFor([this] { return !server.requestsTo(kPath).empty(); }));
    context.reset();
    // Lifting the stall lets the reply come back. Any block tied to the destroyed context must
    // then stay silent.
    server.setFault(kPath, Fault::None);
    EXPECT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_FALSE(called);
}
