#include "app/Shutdown.h"
#include "platform/map/NmeaFileDevice.h"
#include "platform/net/HttpClient.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

using platform::net::HttpClient;
using platform::net::HttpRequest;

namespace {

// The threads of this process that the end is to have ended: Qt's network
// thread ("QNetworkAccessManager thread", cut short) and those of the C++
// library, which take the process's name as the main thread has it.
QStringList endedByTheEnd()
{
    QFile self(QStringLiteral("/proc/self/comm"));
    const QByteArray processName = self.open(QIODevice::ReadOnly) ? self.readAll().trimmed() : QByteArray();
    QStringList names;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (task.toInt() == getpid() || !comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll().trimmed();
        if (name == processName || name.startsWith("QNetworkAccessM"))
            names << QString::fromUtf8(name);
    }
    return names;
}

// In a process of its own: an HTTPS request answered by the server's TLS
// port, and an NMEA log on a named pipe nobody writes to; then the end. Says
// on the standard error what was not so, and exits 0 when their threads ran
// before the end and none runs after it.
[[noreturn]] void endAfterHttpsAndAnNmeaPipe()
{
    testsupport::LocalGuideServer server;
    HttpRequest request = HttpRequest::get(QUrl(server.tlsBaseUrl() + "2/users/show.json"));
    request.trustedCertificates = QSslCertificate::fromPath(server.tlsCertificateFile());
    QObject context;
    bool answered = false;
    HttpClient::send(request, &context, {[&answered](const platform::net::HttpResponse &) { answered = true; }, {}});
    testsupport::waitFor([&answered] { return answered; }, testsupport::kHangDeadlineMs);
    QTemporaryDir folder;
    const QString pipe = folder.filePath("live.nmea");
    const bool piped = mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0;
    const platform::map::NmeaFileDevice device(pipe);
    const QStringList before = endedByTheEnd();

    Shutdown::run();
    const QStringList after = endedByTheEnd();
    const bool setUp = answered && piped && before.size() == 2;
    if (!setUp)
        std::fprintf(stderr, "not set up: answered %d, pipe made %d, threads: %s\n", int(answered), int(piped),
                     qPrintable(before.join(", ")));
    if (!after.isEmpty())
        std::fprintf(stderr, "still running after the end: %s\n", qPrintable(after.join(", ")));
    std::fflush(stderr);
    std::_Exit(setUp && after.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE);
}

// No thread of the program runs after the end: Qt's network thread, which
// keeps a TLS connection open after an HTTPS request, and an NMEA reader
// waiting on a pipe without a writer are ended while the application exists.
TEST(EndThreadsTest, AfterTheEndNeitherQtsNetworkThreadNorAnNmeaReaderRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endAfterHttpsAndAnNmeaPipe(), ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace
