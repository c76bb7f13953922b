#include "PoiServerFixture.h"

#include "support/PageBound.h"

using PoiRequestTest = PoiServerTest;

// A place, a page of comments or photos, a comment: answers of a few KiB, so
// each request refuses one past the bound of a page, however it is framed.
TEST_F(PoiRequestTest, EachRequestRefusesAnAnswerPastAPage)
{
    using platform::services::Settings;
    const QString id = Settings::value("CLIENT_ID"), secret = Settings::value("CLIENT_SECRET");
    const struct {
        const char *what;
        platform::net::HttpRequest request;
    } cases[] = {
        {"photo page", PoiRequest::photoList(id, secret, 101, 0)},
        {"comment page", PoiRequest::commentPage(id, secret, 101, 0, {})},
        {"own comment", PoiRequest::ownComment(id, 101)},
        {"comment post", PoiRequest::commentPost(101, QStringLiteral("好"), 8)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(testsupport::refusesAnAnswerPastAPage(server, c.request));
    }
}
