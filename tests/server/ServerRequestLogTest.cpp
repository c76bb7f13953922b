/*
 * Checks how the server's request log decodes query strings; clearing the log before each case
 * leaves exactly that case's request to compare.
 */
#include "ServerFixture.h"

namespace {

using ServerRequestLog = ServerTest;

TEST_F(ServerRequestLog, QueryFieldsAreDecodedAsFormsAre)
{
    const struct {
        std::string query;
        QMap<QString, QString> fields;
    } cases[] = {
        {"a=one+two&b=1%2B1", {{"a", "one two"}, {"b", "1+1"}}},
        {"a=%E9%80%94&b=%C3%A9", {{"a", "途"}, {"b", "é"}}},
        // A "%" without two hexadecimal digits stays as it is.
        {"a=100%&b=%G1&c=%4", {{"a", "100%"}, {"b", "%G1"}, {"c", "%4"}}},
        {"a=1&a=2&flag&=lost&&b==x", {{"a", "1"}, {"flag", ""}, {"b", "=x"}}},
        {"", {}},
    };
    for (const auto &c : cases) {
        server.clearRequests();
        ASSERT_TRUE(client().Get("/api/guide/get_all?" + c.query));
        const std::vector<testsupport::RecordedRequest> requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].query, c.fields) << c.query;
    }
}

} // namespace
