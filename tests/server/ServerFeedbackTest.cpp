/*
 * Checks the feedback form endpoint: each post answers a JSON status of 1 when it is stored and 0
 * when it is refused, and /_control/feedback returns the stored entries in arrival order.
 */
#include "ServerFixture.h"

namespace {

class ServerFeedback : public ServerTest {
protected:
    // Yields the JSON status of the answer, or -1 when there is no answer or no status field.
    int post(const httplib::Params &form) const
    {
        const httplib::Result result = client().Post("/api/app_feedback/add", form);
        EXPECT_TRUE(result);
        if (!result)
            return -1;
        EXPECT_EQ(result->status, 200);
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value("status").toInt(-1);
    }
    QJsonArray stored() const
    {
        const httplib::Result result = client().Get("/_control/feedback");
        EXPECT_TRUE(result);
        // An empty array when the request got no answer.
        return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).array() : QJsonArray();
    }
};

} // namespace

// A post is stored only when its content is non-empty, even if the content is only spaces, and the
// content comes back byte for byte, including &, =, +, %, newline and Chinese text.
TEST_F(ServerFeedback, StoresWhatComesWithContentOnly)
{
    const std::string content = "设备名称：iPad|内容：a&b=c+d %1\n ";
    EXPECT_EQ(post({{"client_id", "xpfq_shgxh"}, {"device_id", "2:FC:0:0:0:1"}, {"content", content}}), 1);
    EXPECT_EQ(post({{"client_id", "xpfq_shgxh"}, {"device_id", ""}, {"content", " "}}), 1) << "spaces are content";
    // Empty content is refused, even with a device id.
    EXPECT_EQ(post({{"client_id", "xpfq_shgxh"}, {"device_id", "2:FC:0:0:0:1"}, {"content", ""}}), 0);
    // A post with no content field is refused too.
    EXPECT_EQ(post({{"client_id", "xpfq_shgxh"}}), 0);

    const QJsonArray entries = stored();
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject first = entries.at(0).toObject();
    EXPECT_EQ(first.value("client_id").toString(), "xpfq_shgxh");
    EXPECT_EQ(first.value("device_id").toString(), "2:FC:0:0:0:1");
    EXPECT_EQ(first.value("content").toString().toStdString(), content);
    // An empty device id is kept as empty.
    EXPECT_EQ(entries.at(1).toObject().value("device_id").toString(), "");
    EXPECT_EQ(entries.at(1).toObject().value("content").toString(), " ");
}
