/*
 * Tests the record requests of guides, categories, applications, operations and comments against a
 * local guide server, through StoreFixture. Outcome hands out success and failure callbacks that
 * record a record count or an error. A table of request cases drives one test over each path's
 * query and count, and another over the offline errors. The comment tests check how
 * VKComment::parserFromData reads answers of many shapes and which entries withWriters keeps. They
 * also check which query values are left out below one, and that a posted comment comes back with
 * the exact typed text and the same id.
 */
#include "core/VKApplication.h"
#include "core/VKComment.h"
#include "core/VKGuide.h"
#include "core/VKGuideCategory.h"
#include "core/VKOperation.h"

#include "StoreFixture.h"

#include "platform/services/Keychain.h"

#include <optional>

namespace {

// What one record request reported: the number of records or the error.
struct Outcome {
    std::optional<qsizetype> records;
    std::optional<VKAPIError> error;

    template <class Record>
    RecordsCallback<Record> success()
    {
        // Both callbacks capture this, so an Outcome must outlive its request, and each test keeps
        // it alive until done() or the offline check.
        return [this](const QList<std::shared_ptr<Record>> &list) { records = list.size(); };
    }
    VKAPIClient::Failure failure()
    {
        return [this](const VKAPIError &e) { error = e; };
    }
    // True once either callback has run.
    bool done() const { return records || error; }
};

using Send = std::function<void(Outcome &)>;

struct RequestCase {
    const char *path;
    Send send;
    QMap<QString, QString> query; // besides the credentials
    // The number of records the server's sample content gives for this request.
    qsizetype records;            // in the server's sample content
};

// Strips the client pair and oauth_token, so the check compares only the request's own values
// whether or not a token was sent.
QMap<QString, QString> withoutCredentials(QMap<QString, QString> query)
{
    query.remove(QStringLiteral("client_id"));
    query.remove(QStringLiteral("client_secret"));
    query.remove(QStringLiteral("oauth_token"));
    return query;
}

// The two guide/get_all cases differ: category -1 with modified 0 adds neither category_id nor
// modified, while category 2 with modified 99 adds both.
const RequestCase requestCases[] = {
    {"guide/get_all",
     [](Outcome &o) { VKGuide::getAllGuideListWithCatoryId(-1, false, 1, 0, o.success<VKGuide>(), o.failure()); },
     {{"mobile_guide", "0"}, {"order_type", "1"}},
     14},
    {"guide/get_all",
     [](Outcome &o) { VKGuide::getAllGuideListWithCatoryId(2, false, 0, 99, o.success<VKGuide>(), o.failure()); },
     {{"category_id", "2"}, {"mobile_guide", "0"}, {"order_type", "1"}, {"modified", "99"}},
     5},
    {"guide_clazz/get_list",
     [](Outcome &o) { VKGuideCategory::getGuideCategoryListMobile(false, o.success<VKGuideCategory>(), o.failure()); },
     {{"mobile_guide", "0"}},
     4},
    {"app/out_relations",
     [](Outcome &o) { VKApplication::getAppListWithSuccess(o.success<VKApplication>(), o.failure()); },
     {},
     4},
    {"operation/get_top",
     [](Outcome &o) { VKOperation::getOperationWithCount(4, o.success<VKOperation>(), o.failure()); },
     {{"count", "4"}},
     4},
    {"app/get_push_extend",
     [](Outcome &o) { VKOperation::getPushExtendInfoWithId(5, o.success<VKOperation>(), o.failure()); },
     {{"id", "5"}},
     1},
};

// An empty subclass, so these tests run with StoreFixture under their own suite name.
class RecordRequestsTest : public StoreFixture {};

// A comment as "id|uid|username|avatar|content|addtime", null texts and an
// unset time as "-", so that null and empty differ.
QString described(const VKComment &comment)
{
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("-") : value; };
    return QStringList{QString::number(comment.commentId),
                       QString::number(comment.userId),
                       text(comment.userName),
                       text(comment.userAvatar),
                       text(comment.content),
                       comment.commentTime ? QString::number(*comment.commentTime) : QStringLiteral("-")}
        .join(u'|');
}

QStringList described(const VKCommentList &comments)
{
    QStringList all;
    for (const auto &comment : comments)
        all.append(described(*comment));
    return all;
}

} // namespace

TEST_F(RecordRequestsTest, AskTheOpenApiAndHandOverParsedRecords)
{
    for (const auto &c : requestCases) {
        SCOPED_TRACE(c.path);
        // Clearing first means the queries below come from this case alone.
        server.clearRequests();
        Outcome outcome;
        c.send(outcome);
        // ASSERT leaves the loop on a hang instead of checking a request that never finished.
        ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
        ASSERT_EQ(outcome.records, c.records);
        const auto queries = queriesTo(QLatin1String(c.path));
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(withoutCredentials(queries[0]), c.query);
    }
}

TEST_F(RecordRequestsTest, PassTheClientsErrorOnAndMayGoWithoutCallbacks)
{
    // A status of 7 in an otherwise well-formed answer becomes an error with the GET domain and
    // code 7.
    server.setAnswer("/api/guide_clazz/get_list", 200, R"({"status": 7, "data": null})");
    Outcome outcome;
    VKGuideCategory::getGuideCategoryListMobile(false, outcome.success<VKGuideCategory>(), outcome.failure());
    ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, QString::fromUtf8(VKAPIClient::kGetDomain));
    EXPECT_EQ(outcome.error->code, 7);

    goOffline();
    for (const auto &c : requestCases) {
        SCOPED_TRACE(c.path);
        Outcome offline;
        c.send(offline);
        // No wait comes before this check, so while offline each request reports its error before
        // returning.
        ASSERT_TRUE(offline.error);
        EXPECT_EQ(offline.error->domain, QString::fromUtf8(VKAPIClient::kNetNotAvailableDomain));
    }
    // Absent callbacks are skipped, whatever the outcome.
    VKGuide::getAllGuideListWithCatoryId(-1, false, 1, 0, nullptr, nullptr);
    VKOperation::getOperationWithCount(4, nullptr, nullptr);
}

// parserFromData picks its reading by the answer's shape. A comments array gives one record per
// entry, and a comments value that is not an array gives none. A data object without comments is
// itself one record, and a missing data member yields one blank record. A top-level array reads
// each entry's comments member, and non-objects become blank records. An id of 99999999999 is held
// at 2147483647.
TEST(VKComment, ReadsAnswersByTheirShapeAndMembersByTheirType)
{
    const struct {
        const char *reply;
        QStringList comments;
    } cases[] = {
        {R"({"status": 1, "data": []})", {}},
        {R"({"status": 1, "data": {"comments": [{"id": 2}, {"id": 1}]}})", {"2|0|-|-|-|-", "1|0|-|-|-|-"}},
        {R"({"status": 1, "data": {"comments": 5}})", {}},
        {R"({"status": 1, "data": {"comments": {"id": 4}}})", {}},
        {R"({"status": 1})", {"0|0|-|-|-|-"}},
        {R"({"status": 1, "data": {"id": 9, "uid": 3, "username": "小林", "avatar": "http://h/a.png",
            "content": "  两行\n<b>x</b> 🗼", "addtime": 1700000000}})",
         {"9|3|小林|http://h/a.png|  两行\n<b>x</b> 🗼|1700000000"}},
        {R"([{"comments": {"id": 7, "content": "x"}}, 5, {"comments": 3}])",
         {"7|0|-|-|x|-", "0|0|-|-|-|-", "0|0|-|-|-|-"}},
        // Ids: numbers truncate, text gives its leading digits.
        {R"({"data": [{"id": "12ab", "uid": 3.9}, {"id": "ab", "uid": null}, {"id": 99999999999}]})",
         {"12|3|-|-|-|-", "0|0|-|-|-|-", "2147483647|0|-|-|-|-"}},
        // Texts only as texts; an empty text stays empty.
        {R"({"data": [{"username": 5, "avatar": {}, "content": ""}]})", {"0|0|-|-||-"}},
        // The time: a number and text of the same digits agree; null and an object leave it unset.
        {R"({"data": [{"addtime": 1700000000}, {"addtime": "1700000000"}, {"addtime": "12x"},
            {"addtime": null}, {"addtime": {}}, {"addtime": 4.7}]})",
         {"0|0|-|-|-|1700000000", "0|0|-|-|-|1700000000", "0|0|-|-|-|12", "0|0|-|-|-|-", "0|0|-|-|-|-", "0|0|-|-|-|4"}},
        {R"({"data": "text"})", {}},
        {R"({"data": null})", {}},
        {"<html>not json</html>", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(described(VKComment::parserFromData(c.reply)), c.comments) << c.reply;
}

// A guide id, count, page, since id or max id below one is left out of the query; with guide id 0
// the query is empty.
TEST_F(RecordRequestsTest, CommentRequestsLeaveOutValuesBelowOne)
{
    const struct {
        int guideId, count, page, sinceId, maxId;
        QMap<QString, QString> query;
    } cases[] = {
        {1, -1, -1, -1, -1, {{"guide_id", "1"}}},
        {1, 5, 2, 3, 20, {{"guide_id", "1"}, {"count", "5"}, {"page", "2"}, {"since_id", "3"}, {"max_id", "20"}}},
        {0, 0, 0, 0, 0, {}},
        {-4, 1, 0, 0, 0, {{"count", "1"}}},
    };
    for (const auto &c : cases) {
        server.clearRequests();
        std::optional<VKCommentList> comments;
        VKComment::getCommentListByGuideId(
            c.guideId, c.count, c.page, c.sinceId, c.maxId, [&](const VKCommentList &list) { comments = list; },
            nullptr);
        ASSERT_TRUE(waitFor([&] { return comments.has_value(); }));
        const auto queries = queriesTo("guide_com/get_list");
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(withoutCredentials(queries[0]), c.query);
    }

    server.clearRequests();
    std::optional<VKCommentList> first;
    VKComment::getCommentListWith(
        1, [&](const VKCommentList &list) { first = list; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return first.has_value(); }));
    // getCommentListWith sends only guide_id.
    EXPECT_EQ(withoutCredentials(queriesTo("guide_com/get_list").at(0)), (QMap<QString, QString>{{"guide_id", "1"}}));
    ASSERT_EQ(first->size(), 10);
    // Sample comments come newest first: the first id is larger than the second.
    EXPECT_GT(first->at(0)->commentId, first->at(1)->commentId);
}

// A list entry that is not an object, or one with neither a writer nor a
// text, would be a blank row; a text without a writer shows with no name.
TEST(VKComment, AListShowsTheCommentsWithAWriterOrAText)
{
    // withWriters keeps an entry with a non-empty user name or non-empty text content. A uid
    // alone, an empty name or a non-text content doesn't count.
    const struct {
        const char *entry;
        const char *shown; // described, or nothing
    } cases[] = {
        {"5", nullptr},
        {R"("x")", nullptr},
        {"null", nullptr},
        {"{}", nullptr},
        {R"({"id": 6, "username": "", "uid": 0, "content": ""})", nullptr},
        {R"({"id": 5, "content": 5})", nullptr},
        {R"({"id": 4, "content": "无名"})", "4|0|-|-|无名|-"},
        {R"({"id": 3, "uid": 7, "content": "有号"})", "3|7|-|-|有号|-"},
        {R"({"id": 2, "username": "小林"})", "2|0|小林|-|-|-"},
        {R"({"id": 1, "username": "", "uid": 0, "content": "空名"})", "1|0||-|空名|-"},
    };
    for (const auto &c : cases) {
        // Each entry is wrapped as the single member of a data list, and the parser yields one
        // record for it whatever its type.
        const VKCommentList read = VKComment::parserFromData(QByteArray(R"({"status": 1, "data": [)") + c.entry + "]}");
        ASSERT_EQ(read.size(), 1) << c.entry;
        EXPECT_EQ(described(VKComment::withWriters(read)), c.shown ? QStringList{c.shown} : QStringList()) << c.entry;
    }
}

TEST_F(RecordRequestsTest, CommentReachesTheServerAsTypedAndComesBackStored)
{
    // Leading spaces, form-reserved characters such as &, = and + and %, newlines, markup and
    // characters beyond the basic plane must all come back unchanged.
    const QString typed = QStringLiteral("  a&b=c+d 100%\n第二行 <b>x</b> 🗼🥐\n");
    // The server's own token lets the post be accepted. It is removed right after, since this
    // fixture does not clear the keychain.
    ASSERT_TRUE(platform::services::Keychain::set("access_token", server.accessToken()));
    std::optional<VKCommentList> posted;
    VKComment::submitCommentWithGuideId(
        2, typed, [&](const VKCommentList &list) { posted = list; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return posted.has_value(); }));
    platform::services::Keychain::remove("access_token");

    const auto sent = server.requestsTo("/api/guide_com/add");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form.value("content"), typed);
    EXPECT_EQ(sent[0].form.value("guide_id"), "2");
    ASSERT_EQ(posted->size(), 1);
    EXPECT_EQ(posted->at(0)->content, typed);
    // The writer's name comes from the server's account for that token.
    EXPECT_EQ(posted->at(0)->userName, "tujian");

    std::optional<VKCommentList> listed;
    VKComment::getCommentListWith(
        2, [&](const VKCommentList &list) { listed = list; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 1);
    EXPECT_EQ(listed->at(0)->content, typed);
    // Listing returns the same stored comment under the same id.
    EXPECT_EQ(listed->at(0)->commentId, posted->at(0)->commentId);
}

TEST_F(RecordRequestsTest, CommentPostWithoutAValidLoginFailsWithTheServersStatus)
{
    platform::services::Keychain::remove("access_token");
    std::optional<VKAPIError> error;
    // A null success callback is allowed. The server's status for the missing login, 20003, comes
    // back with the POST domain.
    VKComment::submitCommentWithGuideId(2, "x", nullptr, [&](const VKAPIError &e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(error->domain, QString::fromUtf8(VKAPIClient::kPostDomain));
    EXPECT_EQ(error->code, 20003);
}
