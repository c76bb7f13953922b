/*
 * Checks the map and photo endpoints: which tile coordinates exist, what a tile looks like, the
 * place page, paging through a POI's photo list, and photos in two sizes. ServerMap wraps a plain
 * GET, decodes image bodies with QImage and reads a photo page from the JSON list.
 */
#include "ServerFixture.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>

#include <algorithm>
#include <limits>
#include <set>

namespace {

class ServerMap : public ServerTest {
protected:
    httplib::Result get(const std::string &target) const { return client().Get(target); }

    // Expects a Result that holds an answer.
    static QImage decoded(const httplib::Result &result)
    {
        return QImage::fromData(QByteArray::fromStdString(result->body));
    }

    // A page of at most 200 photos with ids up to maxId; 0 starts from the newest.
    QJsonArray photos(int poiId, qint64 maxId) const
    {
        return getJson("/api/poi/get_pic_list?client_id=xpfq_shgxh&poi_id=" + std::to_string(poiId)
                       + "&max_id=" + std::to_string(maxId) + "&count=200")
            .value("data")
            .toObject()
            .value("photo_list")
            .toArray();
    }
};

// At level z a tile exists only for x and y from 0 to 2^z - 1, so level 19 ends at 524287; level
// 20, a number too large for any integer and a negative x all answer 404.
TEST_F(ServerMap, TilesExistUpToLevel19AndOnlyOnTheirLevel)
{
    const struct {
        std::string tile;
        int status;
    } cases[] = {
        {"x=0&y=0&z=0", 200},       {"x=1&y=0&z=0", 404},  {"x=0&y=1&z=0", 404},
        {"x=3&y=3&z=2", 200},       {"x=4&y=0&z=2", 404},  {"x=524287&y=524287&z=19", 200},
        {"x=524288&y=0&z=19", 404}, {"x=0&y=0&z=20", 404}, {"x=99999999999999999999&y=0&z=19", 404},
        {"x=-1&y=0&z=1", 404},
    };
    for (const auto &test : cases) {
        const httplib::Result result = get("/vt/" + test.tile + "&hl=zh-CN");
        ASSERT_TRUE(result) << test.tile;
        EXPECT_EQ(result->status, test.status) << test.tile;
        // Only existing tiles are checked as 256 by 256 PNG images.
        if (test.status != 200)
            continue;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(decoded(result).size(), QSize(256, 256)) << test.tile;
    }
}

TEST_F(ServerMap, ATileIsDrawnOnceWithGroundAndLinesOnly)
{
    // The tile of level 16 under the first sample POI, from the place page.
    const httplib::Result place = get("/maps/?q=48.8584,2.2945");
    ASSERT_TRUE(place);
    const std::string page = place->body;
    const std::size_t at = page.find("/vt/");
    ASSERT_NE(at, std::string::npos) << page;
    // Cuts the tile link out of the place page, up to the closing quote.
    const std::string tile = page.substr(at, page.find('"', at) - at);

    const httplib::Result first = get(tile);
    const httplib::Result again = get(tile);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->status, 200) << tile;
    // Two requests for the same tile must give identical bytes.
    EXPECT_EQ(first->body, again->body);
    // The program stands its pins on the POIs: the tile draws neither a dot
    // nor a name there (dark letters on a white halo), only ground, lines and
    // its own pale numbers.
    const QImage image = decoded(first);
    int dark = 0;
    int bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as dark when any channel is below 110, and as bright when any channel
            // is above 0xef.
            dark += std::min({c.red(), c.green(), c.blue()}) < 110;
            bright += std::max({c.red(), c.green(), c.blue()}) > 0xef;
        }
    EXPECT_EQ(dark, 0);
    EXPECT_EQ(bright, 0);

    // The query must not come back as raw markup in the page.
    const httplib::Result nowhere = get("/maps/?q=%3Cscript%3E");
    ASSERT_TRUE(nowhere);
    EXPECT_EQ(nowhere->status, 200);
    EXPECT_EQ(nowhere->body.find("<script>"), std::string::npos);
}

// POI 101 has 206 photos: the first page holds 200, and the second starts again at the last id,
// since max_id is inclusive, so it holds that one plus the 5 older, giving 205 distinct ids.
TEST_F(ServerMap, PhotoPagesRunNewestFirstFromAnInclusiveMaxId)
{
    const QJsonArray first = photos(101, 0);
    ASSERT_EQ(first.size(), 200);
    const qint64 last = first.last()["id"].toInteger();
    const QJsonArray second = photos(101, last);
    ASSERT_EQ(second.size(), 6);
    EXPECT_EQ(second.first()["id"].toInteger(), last);
    std::set<qint64> ids;
    qint64 previous = std::numeric_limits<qint64>::max();
    // Across both pages ids never increase, and each photo has a url, an author and a creation
    // time.
    for (const QJsonArray &list : {first, second})
        for (const QJsonValue photo : list) {
            EXPECT_LE(photo["id"].toInteger(), previous);
            previous = photo["id"].toInteger();
            ids.insert(previous);
            for (const char *key : {"url", "author_name", "created"})
                EXPECT_FALSE(photo[key].toVariant().toString().isEmpty()) << key;
        }
    EXPECT_EQ(ids.size(), 205u);
    // POI 103 and the unknown 999 have no photos.
    EXPECT_TRUE(photos(103, 0).isEmpty());
    EXPECT_TRUE(photos(999, 0).isEmpty());
}

TEST_F(ServerMap, PhotosAreServedInBothSizes)
{
    // The list URL is taken as a path after the base URL; appending "80" or "670" gives an image
    // of that width.
    const QString url = photos(104, 0).first()["url"].toString();
    const QString base = server.baseUrl();
    ASSERT_TRUE(url.startsWith(base)) << url.toStdString();
    const std::string target = url.mid(base.size()).toStdString();
    for (const auto &[size, width] : {std::pair{"80", 80}, std::pair{"670", 670}}) {
        const httplib::Result result = get(target + size);
        ASSERT_TRUE(result) << size;
        EXPECT_EQ(result->status, 200) << size;
        EXPECT_EQ(decoded(result).width(), width) << size;
    }
    // An id past the list, id 0, an unknown size and an unknown POI all answer 404.
    for (const char *missing : {"/poi_pictures/104/10_80", "/poi_pictures/104/0_80", "/poi_pictures/104/1_81",
                                "/poi_pictures/105/cover.jpg", "/poi_pictures/999/1_80"})
        EXPECT_EQ(get(missing)->status, 404) << missing;
}

// With --bench-photos 1000, POI 201 lists exactly 1000 photos; photo 1000 exists and 1001 does
// not.
TEST(ServerPhotoBenchmark, BenchPhotosFillsOnePoi)
{
    testsupport::LocalGuideServer server({"--bench-photos", "1000"});
    httplib::Client client = serverClient(server.port());
    const httplib::Result list = client.Get("/api/poi/get_pic_list?poi_id=201&max_id=0&count=2000");
    ASSERT_TRUE(list);
    const QJsonArray photos =
        QJsonDocument::fromJson(QByteArray::fromStdString(list->body))["data"]["photo_list"].toArray();
    EXPECT_EQ(photos.size(), 1000);
    EXPECT_EQ(client.Get("/poi_pictures/201/1000_80")->status, 200);
    EXPECT_EQ(client.Get("/poi_pictures/201/1001_80")->status, 404);
}

} // namespace
