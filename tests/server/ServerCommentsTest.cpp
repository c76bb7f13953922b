/*
 * Checks the guide-comment API: paged listing, posting with an access token, and sign-in for
 * sample commenters. The ServerComments fixture reduces a listing to its comment ids in order, so
 * a page can be compared against a descending id range. Guide 1 holds sample comments with ids 1
 * to 23, and guide 2 starts with none. The posting test relies on guide 2 being empty before it
 * posts.
 */
#include "ServerFixture.h"

namespace {

// Guide 1's comments are ids 1 to 23, as the listing cases show; guide 2 has none.
constexpr int kCommentedGuide = 1;
constexpr int kUncommentedGuide = 2;

class ServerComments : public ServerTest {
protected:
    QJsonArray comments(const std::string &query) const
    {
        const QJsonObject answer = getJson("/api/guide_com/get_list?" + query);
        EXPECT_EQ(answer.value("status").toInt(), 1) << query;
        return answer.value("data").toObject().value("comments").toArray();
    }
    // The ids of a listing, in the order given.
    QList<int> ids(const std::string &query) const
    {
        QList<int> found;
        for (const QJsonValue &comment : comments(query))
            found.append(comment.toObject().value("id").toInt());
        return found;
    }
    QJsonObject postComment(const httplib::Params &form) const
    {
        const httplib::Result result = client().Post("/api/guide_com/add", form);
        EXPECT_TRUE(result);
        return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
    }
    // Both ends are inclusive and ids descend: range(3, 1) is {3, 2, 1}, and from below downTo
    // gives an empty list.
    static QList<int> range(int from, int downTo)
    {
        QList<int> list;
        for (int id = from; id >= downTo; --id)
            list.append(id);
        return list;
    }
};

} // namespace

TEST_F(ServerComments, ListsNewestFirstInPagesBoundedByMaxIdInclusive)
{
    const std::string guide = "guide_id=" + std::to_string(kCommentedGuide);
    // The default page is 10, so 23 down to 14. max_id is inclusive (13 gives 13..4) and since_id
    // is exclusive (20 gives 23..21). Page 2 of count 5 skips 23..19. A count of 0, a max_id of -1
    // and page 0 fall back to the defaults, and a missing guide_id lists nothing.
    const struct {
        std::string query;
        QList<int> ids;
    } cases[] = {
        {guide, range(23, 14)},
        {guide + "&count=3", range(23, 21)},
        {guide + "&count=30", range(23, 1)},
        {guide + "&max_id=13", range(13, 4)},
        {guide + "&max_id=3", range(3, 1)},
        {guide + "&since_id=20", range(23, 21)},
        {guide + "&count=5&page=2", range(18, 14)},
        {guide + "&count=0&max_id=-1&page=0", range(23, 14)},
        {"guide_id=" + std::to_string(kUncommentedGuide), {}},
        {"count=5", {}},
    };
    for (const auto &test : cases)
        EXPECT_EQ(ids(test.query), test.ids) << test.query;

    const QJsonObject first = comments(guide + "&count=1").at(0).toObject();
    for (const char *key : {"id", "uid", "username", "avatar", "content", "addtime"})
        EXPECT_TRUE(first.contains(key)) << key;
    const QString avatar = first.value("avatar").toString();
    const QString prefix = QStringLiteral("http://127.0.0.1:%1/files/").arg(server.port());
    ASSERT_TRUE(avatar.startsWith(prefix)) << avatar.toStdString();
    // The avatar is a server address whose file starts with the PNG signature, whose bytes 1 to 3
    // read "PNG".
    EXPECT_EQ(servedFile(avatar.mid(prefix.size())).substr(1, 3), "PNG");
}

TEST_F(ServerComments, PostingNeedsAKnownTokenAndAnswersTheStoredComment)
{
    // The content mixes form-encoding characters, a line break, leading spaces, CJK text and an
    // emoji, and must come back byte for byte.
    const std::string content = "  a&b=c+d 100%\n第二行 🗼";
    // Both an empty token and an unknown 64-character token get the same refusal status, and
    // nothing is stored.
    for (const std::string &token : {std::string(), std::string(64, 'a')}) {
        const QJsonObject refused = postComment({{"guide_id", "2"}, {"content", content}, {"oauth_token", token}});
        EXPECT_EQ(refused.value("status").toInt(), 20003);
    }
    EXPECT_EQ(ids("guide_id=2"), QList<int>{});

    const QString token = server.accessToken();
    ASSERT_FALSE(token.isEmpty());
    const QJsonObject answer =
        postComment({{"guide_id", "2"}, {"content", content}, {"oauth_token", token.toStdString()}});
    EXPECT_EQ(answer.value("status").toInt(), 1);
    const QJsonObject stored = answer.value("data").toArray().at(0).toObject();
    EXPECT_EQ(stored.value("content").toString().toStdString(), content);
    EXPECT_EQ(stored.value("username").toString(), QStringLiteral("tujian"));
    // Guide 2 had no comments, so after posting, its list holds only the new id.
    EXPECT_EQ(ids("guide_id=2"), QList<int>{stored.value("id").toInt()});
}

TEST_F(ServerComments, SampleCommentersCannotSignIn)
{
    const QJsonObject first = comments("guide_id=1&count=1").at(0).toObject();
    const QString name = first.value("username").toString();
    ASSERT_FALSE(name.isEmpty());
    // Neither an empty password nor the test account's password gives a sample commenter a token.
    for (const QString &password : {QString(), QStringLiteral("tujian123")})
        EXPECT_EQ(server.accessToken(name, password), QString()) << password.toStdString();
}
