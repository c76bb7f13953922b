/*
 * Exercises the server's control surface: per-path faults, canned answers, reset, the request log,
 * publishing a new guide edition and the promoted topic count. Each test changes the
 * LocalGuideServer through its own methods or through /_control requests, then checks what a plain
 * httplib client, or a raw QTcpSocket, receives. A fault set with setFault stays on its path until
 * it is set back to Fault::None or reset, so tests lift it before checking the normal answer
 * again. The fixture holds the server as a member, so each test starts with its own server.
 */
#include "ServerFixture.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>

#include <chrono>
#include <future>

namespace {

using testsupport::Fault;
using ServerControl = ServerTest;

// A served guide archive, used where byte-exact file bodies, resuming and Last-Modified matter.
constexpr const char *kArchive = "/files/guides/3.zip";
// A JSON endpoint whose undisturbed answer carries status 1, as several tests check after lifting
// a fault.
constexpr const char *kLimit = "/api/guide/get_mobile_download_limit";

// What a GET brought before the transfer ended, and whether it ended well.
struct Transfer {
    bool complete = false;
    std::string received;
};

// The receiver appends each chunk and returns true to keep reading, so received holds every byte
// that arrived even when the transfer breaks; complete only reflects whether httplib reports a
// Result.
Transfer fetch(httplib::Client client, const std::string &target, const httplib::Headers &headers = {})
{
    Transfer transfer;
    const httplib::Result result = client.Get(target, headers, [&](const char *data, std::size_t length) {
        transfer.received.append(data, length);
        return true;
    });
    transfer.complete = static_cast<bool>(result);
    return transfer;
}

// The answer's status line to a request that carries no body and says
// nothing of one (no Content-Length), as `curl -X POST` sends it.
std::string statusWithoutBody(int port, const char *method, const char *path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    // An empty string on a failed connect makes every comparison with a status line fail.
    if (!socket.waitForConnected(testsupport::kHangDeadlineMs))
        return {};
    // Written by hand so the request carries exactly these headers and no Content-Length.
    socket.write(QByteArray(method) + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // Waits until a whole line has arrived or a wait runs past the hang deadline; on time-out
    // readLine gives what is there, possibly nothing.
    while (!socket.canReadLine() && socket.waitForReadyRead(testsupport::kHangDeadlineMs)) {
    }
    return socket.readLine().trimmed().toStdString();
}

// Both a file and a JSON answer must be cut at exactly half the body, rounded down: a 1001-byte
// body yields its first 500 bytes.
TEST_F(ServerControl, DropCutsTheConnectionHalfWayThroughTheBody)
{
    for (const char *target : {kArchive, kLimit}) {
        const Transfer whole = fetch(client(), target);
        ASSERT_TRUE(whole.complete) << target;
        // Set only after a clean fetch, so whole.received is the reference the cut body is
        // compared with.
        server.setFault(target, Fault::Drop);
        const Transfer cut = fetch(client(), target);
        EXPECT_FALSE(cut.complete) << target;
        EXPECT_EQ(cut.received, whole.received.substr(0, whole.received.size() / 2)) << target;
    }
}

TEST_F(ServerControl, ADroppedDownloadResumesFromWhereItBroke)
{
    server.setFault(kArchive, Fault::Drop);
    const Transfer first = fetch(client(), kArchive);
    ASSERT_FALSE(first.complete);
    ASSERT_FALSE(first.received.empty());

    // Lifted first, otherwise the resuming request would be cut as well.
    server.setFault(kArchive, Fault::None);
    const httplib::Result rest =
        client().Get(kArchive, {{"Range", "bytes=" + std::to_string(first.received.size()) + "-"}});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->status, 206);
    EXPECT_EQ(first.received + rest->body, servedFile("guides/3.zip"));
}

// Both faults must answer with a body that does not parse as JSON, under the status and content
// type listed per case.
TEST_F(ServerControl, ErrorAndHtmlFaultsReplaceTheAnswer)
{
    const struct {
        Fault fault;
        int status;
        std::string contentType;
    } cases[] = {
        {Fault::Error500, 500, "text/plain"},
        {Fault::Html, 200, "text/html; charset=utf-8"},
    };
    for (const auto &test : cases) {
        server.setFault(kLimit, test.fault);
        const httplib::Result result = client().Get(kLimit);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, test.status);
        EXPECT_EQ(result->get_header_value("Content-Type"), test.contentType);
        EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).isNull()) << result->body;
    }
    // Once lifted, the endpoint answers its normal JSON again.
    server.setFault(kLimit, Fault::None);
    EXPECT_EQ(getJson(kLimit).value("status").toInt(), 1);
}

TEST_F(ServerControl, StallHoldsARequestUntilTheFaultIsLifted)
{
    server.setFault(kLimit, Fault::Stall);
    // client(1) reads for one second only, so the Get fails while the request is held.
    EXPECT_FALSE(client(1).Get(kLimit)) << "a stalled request outlasts a one-second time-out";

    // Sent on its own thread so the request is still in flight when the fault is lifted below.
    auto waiting = std::async(std::launch::async, [this] { return client().Get(kLimit); });
    // After 300 ms the held request must still be unanswered.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    server.setFault(kLimit, Fault::None);
    // Answered within the client's hang deadline, far short of the longest
    // stall: the lift let it go.
    const httplib::Result result = waiting.get();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

TEST_F(ServerControl, ACannedAnswerReplacesOnlyItsPath)
{
    // The canned answer is matched on the path alone: the query string in the request below does
    // not stop it.
    server.setAnswer("/api/guide/get_all", 503, R"({"status":0,"data":null})");
    const httplib::Result canned = client().Get("/api/guide/get_all?order_type=1");
    ASSERT_TRUE(canned);
    EXPECT_EQ(canned->status, 503);
    EXPECT_EQ(canned->body, R"({"status":0,"data":null})");
    EXPECT_EQ(canned->get_header_value("Content-Type"), "application/json");
    // Other paths keep their normal answers.
    EXPECT_EQ(getJson(kLimit).value("status").toInt(), 1);
}

TEST_F(ServerControl, ResetDropsFaultsAnswersAndTheLog)
{
    server.setFault(kLimit, Fault::Error500);
    server.setAnswer("/api/app/exist_advanced", 500, "no");
    // Logged, so the empty log after the reset shows the log was cleared.
    client().Get(kLimit);
    // Reset is sent as a bodiless POST over a raw socket; the fault and the canned answer set
    // above must both be gone afterwards.
    ASSERT_EQ(statusWithoutBody(server.port(), "POST", "/_control/reset"), "HTTP/1.1 200 OK");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(getJson(kLimit).value("status").toInt(), 1);
    EXPECT_EQ(getJson("/api/app/exist_advanced").value("status").toInt(), 1);
}

TEST_F(ServerControl, TheLogRecordsQueryFormHeadersAndBodyButNotControlCalls)
{
    client().Get("/api/guide/get_all?client_id=xpfq_shgxh&order_type=1", {{"X-Probe", "yes"}});
    // Percent-encoded on the wire; the logged form holds the decoded values, while the logged body
    // keeps these exact bytes.
    const std::string form = "appid=5&deviceID=0%3A1E%3AC2%3AA4%3A5%3AFF&deviceToken=%3Cab%20cd%3E";
    // The client does not URL-encode (see the fixture), so the double slash and colons reach the
    // server as written.
    client().Post("/place//interface/mobile_action_submitdevice_deviceid_0:1E:C2:A4:5:FF_authkey_ABC", form,
                  "application/x-www-form-urlencoded");
    // A control call that must not enter the log, leaving exactly the two requests above.
    server.setFault("/unused", Fault::None);

    const std::vector<testsupport::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api/guide/get_all");
    EXPECT_EQ(requests[0].query, (QMap<QString, QString>{{"client_id", "xpfq_shgxh"}, {"order_type", "1"}}));
    EXPECT_TRUE(requests[0].form.isEmpty());
    // Header names are looked up in lower case, whatever case the client sent.
    EXPECT_EQ(requests[0].headers.value("x-probe"), "yes");

    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_TRUE(requests[1].query.isEmpty());
    EXPECT_EQ(requests[1].form,
              (QMap<QString, QString>{{"appid", "5"}, {"deviceID", "0:1E:C2:A4:5:FF"}, {"deviceToken", "<ab cd>"}}));
    EXPECT_EQ(requests[1].body, QByteArray::fromStdString(form));

    // Deleting the log through the control path empties it.
    ASSERT_EQ(statusWithoutBody(server.port(), "DELETE", "/_control/requests"), "HTTP/1.1 200 OK");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ServerControl, ThePlaceInterfaceTakesBothFormPostsAtTheClientsAddresses)
{
    // Both actions must answer 200 on a path with a double slash and colons, as the form posts
    // use.
    for (const char *action : {"submitdevice", "addtrack"}) {
        const std::string target =
            std::string("/place//interface/mobile_action_") + action + "_deviceid_0:1E:C2:A4:5:FF_authkey_ABC";
        const httplib::Result result = client().Post(target, httplib::Params{{"appid", "5"}});
        ASSERT_TRUE(result) << action;
        EXPECT_EQ(result->status, 200) << action;
    }
}

} // namespace

// Publishing must move only the chosen guide's times and note forward while its archive bytes stay
// the same.
TEST_F(ServerControl, PublishingMakesANewerEditionOfOneGuide)
{
    // Scans the whole catalogue; an empty object stands for an id that is not listed.
    const auto guideWithId = [this](int id) {
        for (const QJsonValue guide : getJson("/api/guide/get_all").value("data").toArray())
            if (guide.toObject().value("id").toInt() == id)
                return guide.toObject();
        return QJsonObject();
    };
    const QJsonObject before = guideWithId(3);
    const QJsonObject other = guideWithId(4);
    const httplib::Result archiveBefore = client().Get(kArchive);
    ASSERT_TRUE(archiveBefore);

    server.publish(3);
    const QJsonObject after = guideWithId(3);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The new edition is stamped with the current time, give or take five seconds.
    EXPECT_GE(after.value("update_time").toInteger(), now - 5);
    EXPECT_GT(after.value("update_time").toInteger(), before.value("update_time").toInteger());
    // The pad edition's time must match the guide's own.
    EXPECT_EQ(after.value("pad_guide").toObject().value("update_time"), after.value("update_time"));
    const QString note = after.value("update_log").toString();
    EXPECT_NE(note, before.value("update_log").toString());
    EXPECT_FALSE(note.isEmpty());
    // The update note must differ from the previous one and contain no digits at all.
    EXPECT_FALSE(note.contains(QRegularExpression("[0-9]"))) << "a note for people, not a time stamp";
    EXPECT_EQ(guideWithId(4), other) << "only the published guide changes";
    const httplib::Result archiveAfter = client().Get(kArchive);
    ASSERT_TRUE(archiveAfter);
    // Publishing gives the unchanged archive a new Last-Modified, so a client holding the old one
    // sees a newer edition.
    EXPECT_NE(archiveAfter->get_header_value("Last-Modified"), archiveBefore->get_header_value("Last-Modified"));
    EXPECT_EQ(archiveAfter->body, archiveBefore->body);

    // A second publish right after the first, possibly within the same second, must still give a
    // strictly later time and another note.
    server.publish(3);
    const QJsonObject again = guideWithId(3);
    EXPECT_GT(again.value("update_time").toInteger(), after.value("update_time").toInteger())
        << "each edition is newer than the last";
    EXPECT_NE(again.value("update_log").toString(), note);
    // An unknown guide is rejected both over HTTP, with 404, and through the fixture method, which
    // throws.
    const httplib::Result unknown = client().Post("/_control/publish?guide=999999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_THROW(server.publish(999999), std::runtime_error);
}

// The count caps the promoted topics, which come back in id order: 2 gives the first two, 0 none,
// and 50, more than exist, all five; a negative count answers 400.
TEST_F(ServerControl, TheTopicCountLimitsThePromotedTopicsAndCanBeRaisedAgain)
{
    const auto topicIds = [this] {
        QList<int> ids;
        for (const QJsonValue topic : getJson("/api/operation/get_top").value("data").toArray())
            ids.append(topic.toObject().value("id").toInt());
        return ids;
    };
    server.setTopicCount(2);
    EXPECT_EQ(topicIds(), QList<int>({1, 2}));
    server.setTopicCount(0);
    EXPECT_EQ(topicIds(), QList<int>());
    server.setTopicCount(50);
    EXPECT_EQ(topicIds(), QList<int>({1, 2, 3, 4, 5}));
    const httplib::Result bad = client().Post("/_control/topics?count=-1");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}
