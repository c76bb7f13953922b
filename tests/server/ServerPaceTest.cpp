#include "ServerFixture.h"
#include "http/Pace.h"

#include <vector>

namespace {

using guideserver::Pace;
using namespace std::chrono_literals;

// The pieces the HTTP layer gets for a body of size (it asks for all that is
// left each time) and the moments they were due, from the first one's.
struct Paced {
    std::vector<std::size_t> pieces;
    std::vector<Pace::Clock::duration> due;
};

Paced pace(std::uint64_t bytesPerSecond, std::size_t size)
{
    Paced paced;
    std::vector<Pace::Clock::time_point> moments;
    Pace pace(bytesPerSecond, [&moments](Pace::Clock::time_point moment) { moments.push_back(moment); });
    for (std::size_t left = size; left > 0; left -= paced.pieces.back())
        paced.pieces.push_back(pace.take(left));
    for (const Pace::Clock::time_point moment : moments)
        paced.due.push_back(moment - moments.front());
    return paced;
}

TEST(ServerPace, PiecesOfATenthOfASecondGoOutOnTheirTime)
{
    const struct {
        const char *what;
        std::uint64_t rate;
        std::size_t size;
        std::vector<std::size_t> pieces;
        std::vector<Pace::Clock::duration> due;
    } cases[] = {
        {"unpaced", 0, 5'000'000, {5'000'000}, {}},
        {"1 MB/s", 1'000'000, 250'000, {100'000, 100'000, 50'000}, {0ms, 100ms, 200ms}},
        {"2 MB/s", 2'000'000, 450'000, {200'000, 200'000, 50'000}, {0ms, 100ms, 200ms}},
        {"a crawl still sends 1 KiB pieces", 2'000, 2'048, {1'024, 1'024}, {0ms, 512ms}},
    };
    for (const auto &test : cases) {
        const Paced paced = pace(test.rate, test.size);
        EXPECT_EQ(paced.pieces, test.pieces) << test.what;
        EXPECT_EQ(paced.due, test.due) << test.what;
    }
}

// A crawl, so that the archive (over 20 kB) takes seconds to go out whole.
class ServerPacedFiles : public ::testing::Test {
protected:
    httplib::Client client() const { return serverClient(server.port()); }
    bool accessLogHas(const QString &line) const
    {
        QFile file(server.stderrFile());
        return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(line);
    }

    testsupport::LocalGuideServer server{{QStringLiteral("--archive-rate"), QStringLiteral("4000")}};
    std::string archive = [this] {
        // Once asked for, the archive on disk is the one served (drawn for this server's address).
        client().Get("/files/guides/1.zip", {{"Range", "bytes=0-0"}});
        QFile file(server.contentDir() + "/files/guides/1.zip");
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }();
};

TEST_F(ServerPacedFiles, TheFirstBytesComeBeforeTheBodyHasGoneOutAndRangesStillResume)
{
    ASSERT_GT(archive.size(), 20'000u);
    // The access log writes its line once the whole body has gone out.
    std::string first;
    bool logged = true;
    client().Get("/files/guides/1.zip", [&](const char *data, std::size_t length) {
        first.assign(data, length);
        logged = accessLogHas("GET /files/guides/1.zip 200");
        return false;
    });
    EXPECT_EQ(first, archive.substr(0, first.size()));
    EXPECT_FALSE(logged) << "the body is still on its way";

    const httplib::Result head = client().Get("/files/guides/1.zip", {{"Range", "bytes=0-0"}});
    ASSERT_TRUE(head);
    const std::string from = std::to_string(archive.size() - 3000);
    const httplib::Result rest = client().Get(
        "/files/guides/1.zip", {{"Range", "bytes=" + from + "-"}, {"If-Range", head->get_header_value("ETag")}});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->status, 206);
    EXPECT_EQ(rest->get_header_value("Content-Range"),
              "bytes " + from + "-" + std::to_string(archive.size() - 1) + "/" + std::to_string(archive.size()));
    EXPECT_EQ(rest->body, archive.substr(archive.size() - 3000));
}

} // namespace
