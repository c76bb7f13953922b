/*
 * Checks that every transport path, namely HttpClient::send, HttpClient::stream, ImageCache::fetch
 * and DownloadQueue, fetches only http and https addresses and logs each refusal by the scheme as
 * written. fetchEveryWay starts all four paths on one address and waits until each has reported
 * success or failure. It then records which of them got exactly the PNG that LocalGuideServer
 * serves. writtenScheme is tested on its own for how a refused address is named in the log.
 */
#include "platform/net/DownloadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/net/WebAddress.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::net;

namespace {

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool waitFor(const std::function<bool()> &done)
{
    // Gives up after the shared hang deadline, so a stuck transfer fails the test instead of
    // hanging it.
    return QTest::qWaitFor(done, testsupport::kHangDeadlineMs);
}

// How each road of the transport fared with one address: true when it got the bytes.
struct Fetched {
    bool sent = false;
    bool streamed = false;
    bool imaged = false;
    bool downloaded = false;
};

class WebAddressOnlyTest : public ::testing::Test {
protected:
    // ended counts the four completions, whether success or failure, so the wait ends once every
    // path has reported.
    Fetched fetchEveryWay(const QString &address)
    {
        Fetched got;
        int ended = 0;
        const QUrl url(address);
        HttpClient::send(HttpRequest::get(url), &context,
                         {[&](const HttpResponse &r) { got.sent = r.body == png, ++ended; },
                          [&](const TransportError &) { ++ended; }});
        // Shared so the chunk handler can hold it; each call of the handler appends the chunk and
        // returns true.
        auto body = std::make_shared<QByteArray>();
        HttpClient::stream(HttpRequest::get(url), &context,
                           {{},
                            [body](const QByteArray &bytes) { return body->append(bytes), true; },
                            [&, body] { got.streamed = *body == png, ++ended; },
                            [&](const TransportError &) { ++ended; }});
        ImageCache images;
        images.fetch(
            address, &context, [&](const QImage &) { got.imaged = true, ++ended; }, [&] { ++ended; });
        const QString destination = home.path() + "/book/1.zip";
        DownloadQueue queue{
            {{}, [&](const DownloadRequestPtr &) { ++ended; }, [&](const DownloadRequestPtr &) { ++ended; }}};
        queue.add(std::make_shared<DownloadRequest>(url, destination, home.path() + "/temp/1.zip.tmp"));
        EXPECT_TRUE(waitFor([&] { return ended == 4; }));
        got.downloaded = testsupport::readFile(destination) == png;
        // The file is removed so the next case cannot find the previous one's bytes.
        QFile::remove(destination);
        return got;
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    QObject context;
    const QByteArray png = pngBytes();
};

} // namespace

// A refused address is named in the log by what stood before its first ':',
// as written, and by nothing past it.
TEST(WebAddress, WrittenSchemeIsTheTextBeforeTheFirstColonAsItCame)
{
    const std::pair<QString, const char *> texts[] = {
        {"javascript:alert(1)", "javascript"},
        {"JavaScript:alert(1)", "JavaScript"},
        {" javascript:x", " javascript"},
        {"java\tscript:x", "java\\u0009script"},
        {"\u202Ejs:x", "\\u202ejs"},
        {"a\"b:c", "a\\\"b"},
        {"abcdefghijklmnopqrstuvwxyz:x", "abcdefghijklmnop..."},
        {"//host/x", "no scheme"},
        {"/tmp/a:b", "no scheme"},
        {"?q=a:b", "no scheme"},
        {":x", "no scheme"},
        {"", "no scheme"},
    };
    for (const auto &[text, scheme] : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(writtenScheme(text), QString::fromUtf8(scheme));
    }
    // An address already read keeps what it came as.
    const std::pair<QUrl, const char *> urls[] = {
        {QUrl("file:///home/secret"), "file"},
        {QUrl(" javascript:x"), " javascript"},
        {QUrl("//host/x"), "no scheme"},
        {QUrl("/tmp/a:b"), "no scheme"},
        {QUrl(), "no scheme"},
    };
    // A QUrl built from " javascript:x" still reports the leading space, so the log shows the
    // scheme as it was given.
    for (const auto &[url, scheme] : urls) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(writtenScheme(url), QString::fromUtf8(scheme));
    }
}

// Addresses in covers, pictures and archive fields come from a server or a
// guide: nothing but the web is read, however the address is spelled or reached.
TEST_F(WebAddressOnlyTest, OnlyHttpAndHttpsAddressesAreFetched)
{
    const QString local = home.path() + "/secret.png";
    testsupport::writeFile(local, png);
    testsupport::writeFile(server.contentDir() + "/files/test/p.png", png);
    // moved.png answers with a 302 to the local file, so the refusal is tested at the redirect
    // hop.
    server.setRedirect("/files/test/moved.png", 302, QUrl::fromLocalFile(local).toString());
    const QString web = server.baseUrl() + "/files/test/p.png";
    struct Case {
        QString address;
        const char *scheme; // logged as refused; null when fetched
    };
    const Case cases[] = {
        {web, nullptr},
        {QString(web).replace("http:", "HTTP:"), nullptr},
        {QUrl::fromLocalFile(local).toString(), "file"},
        {"data:image/png;base64," + QString::fromLatin1(png.toBase64()), "data"},
        {"qrc:/images/background.svg", "qrc"},
        {"view-source:" + web, "view-source"},
        {"ftp://127.0.0.1:" + QString::number(server.port()) + "/files/test/p.png", "ftp"},
        {local, "no scheme"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.left(60).toStdString());
        testsupport::LogCapture log;
        const Fetched got = fetchEveryWay(c.address);
        const bool fetched = c.scheme == nullptr;
        EXPECT_EQ(got.sent, fetched);
        EXPECT_EQ(got.streamed, fetched);
        EXPECT_EQ(got.imaged, fetched);
        EXPECT_EQ(got.downloaded, fetched);
        if (fetched)
            continue;
        // Each of the four paths logs its own refusal, so the count is four.
        EXPECT_EQ(log.countContaining(QStringLiteral("refused an address of scheme \"%1\"").arg(c.scheme)), 4);
        // The log carries the scheme only, never the address, whose local path contains "secret".
        EXPECT_EQ(log.countContaining(QStringLiteral("secret")), 0) << "the scheme only";
    }

    // A redirect is no way round: the transfer is refused at the hop.
    const Fetched redirected = fetchEveryWay(server.baseUrl() + "/files/test/moved.png");
    // None of the four paths may end with the local file's bytes.
    EXPECT_FALSE(redirected.sent || redirected.streamed || redirected.imaged || redirected.downloaded);
}
