#include "ServerFixture.h"
#include "support/HangDeadline.h"

#include <QTest>

#include <gmock/gmock.h>

namespace {

using ::testing::StartsWith;

class ServerAccessLog : public ServerTest {
protected:
    // The access log's next line, once the server has written it: it logs
    // after the answer has gone out.
    std::string nextLine()
    {
        QStringList lines;
        const bool written = QTest::qWaitFor(
            [&] {
                lines = stderrLines();
                return lines.size() > read_;
            },
            testsupport::kHangDeadlineMs);
        return written ? lines.at(read_++).toStdString() : "(no line)";
    }

private:
    QStringList stderrLines() const
    {
        QFile file(server.stderrFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    // Whatever the server said while it started (drawing its content) comes before.
    qsizetype read_ = stderrLines().size();
};

TEST_F(ServerAccessLog, OneLinePerRequestWithoutQueriesBodiesOrKeys)
{
    const httplib::Result all = client().Get("/api/guide/get_all?client_id=me&client_secret=s3cret");
    ASSERT_TRUE(all);
    EXPECT_EQ(nextLine(), "GET /api/guide/get_all 200 " + std::to_string(all->body.size()));

    // A streamed file reports the bytes of the range it sends.
    const httplib::Result part = client().Get("/files/guides/3.zip", {{"Range", "bytes=10-109"}});
    ASSERT_TRUE(part);
    ASSERT_EQ(part->status, 206);
    EXPECT_EQ(nextLine(), "GET /files/guides/3.zip 206 100");

    ASSERT_TRUE(client().Post("/place/interface/mobile_action_addtrack_deviceid_0:1E:C2:A4:5:FF_authkey_ABC123",
                              "deviceToken=s3cret", "application/x-www-form-urlencoded"));
    EXPECT_THAT(nextLine(),
                StartsWith("POST /place/interface/mobile_action_addtrack_deviceid_0:1E:C2:A4:5:FF_authkey_- 200 "));

    // A line break sent in the path stays inside its line.
    ASSERT_TRUE(client().Get("/no/such%0Apath"));
    EXPECT_THAT(nextLine(), StartsWith("GET /no/such?path 404 "));

    ASSERT_TRUE(client().Get("/_control/health"));
    EXPECT_THAT(nextLine(), StartsWith("GET /_control/health 200 "));

    QFile file(server.stderrFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_FALSE(log.contains("ABC123"));
}

} // namespace
