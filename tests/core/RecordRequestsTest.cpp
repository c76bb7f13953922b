#include "core/VKApplication.h"
#include "core/VKGuide.h"
#include "core/VKGuideCategory.h"
#include "core/VKOperation.h"

#include "StoreFixture.h"

#include <optional>

namespace {

// What one record request reported: the number of records or the error.
struct Outcome {
    std::optional<qsizetype> records;
    std::optional<VKAPIError> error;

    template <class Record>
    RecordsCallback<Record> success()
    {
        return [this](const QList<std::shared_ptr<Record>> &list) { records = list.size(); };
    }
    VKAPIClient::Failure failure()
    {
        return [this](const VKAPIError &e) { error = e; };
    }
    bool done() const { return records || error; }
};

using Send = std::function<void(Outcome &)>;

struct RequestCase {
    const char *path;
    Send send;
    QMap<QString, QString> query; // besides the credentials
    qsizetype records;            // in the server's sample content
};

QMap<QString, QString> withoutCredentials(QMap<QString, QString> query)
{
    query.remove(QStringLiteral("client_id"));
    query.remove(QStringLiteral("client_secret"));
    query.remove(QStringLiteral("oauth_token"));
    return query;
}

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
     3},
    {"operation/get_top",
     [](Outcome &o) { VKOperation::getOperationWithCount(4, o.success<VKOperation>(), o.failure()); },
     {{"count", "4"}},
     4},
    {"app/get_push_extend",
     [](Outcome &o) { VKOperation::getPushExtendInfoWithId(5, o.success<VKOperation>(), o.failure()); },
     {{"id", "5"}},
     1},
};

class RecordRequestsTest : public StoreFixture {};

} // namespace

TEST_F(RecordRequestsTest, AskTheOpenApiAndHandOverParsedRecords)
{
    for (const auto &c : requestCases) {
        SCOPED_TRACE(c.path);
        server.clearRequests();
        Outcome outcome;
        c.send(outcome);
        ASSERT_TRUE(waitFor([&] { return outcome.done(); }));
        ASSERT_EQ(outcome.records, c.records);
        const auto queries = queriesTo(QLatin1String(c.path));
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(withoutCredentials(queries[0]), c.query);
    }
}

TEST_F(RecordRequestsTest, PassTheClientsErrorOnAndMayGoWithoutCallbacks)
{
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
        ASSERT_TRUE(offline.error);
        EXPECT_EQ(offline.error->domain, QString::fromUtf8(VKAPIClient::kNetNotAvailableDomain));
    }
    // Absent callbacks are skipped, whatever the outcome.
    VKGuide::getAllGuideListWithCatoryId(-1, false, 1, 0, nullptr, nullptr);
    VKOperation::getOperationWithCount(4, nullptr, nullptr);
}
