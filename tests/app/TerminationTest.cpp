#include "platform/foundation/Folders.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int kDeadlineMs = 60000;

// Waits for a line of the program's standard output until the deadline.
bool waitForLine(QProcess &process, const QByteArray &wanted)
{
    const QDeadlineTimer deadline(kDeadlineMs);
    for (;;) {
        while (process.canReadLine())
            if (process.readLine().trimmed() == wanted)
                return true;
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
}

// Looks again every few milliseconds until what holds, or the deadline.
bool poll(const std::function<bool()> &holds)
{
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!holds()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The program against the local server, in the home folder of the test.
void start(QProcess &program, const testsupport::TempHome &home, const testsupport::LocalGuideServer &server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUJIAN_SERVER", server.baseUrl());
    environment.insert("TUJIAN_PUSH_SOCKET", home.path() + "/push");
    environment.insert("TUJIAN_FIRST_PAINT", "1");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TUJIAN_BINARY), {});
}

// The process has a handler of its own for SIGTERM (its caught signals).
bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

QFile downloadList()
{
    return QFile(platform::foundation::Folders::applicationSupport() + "/DownloadGuideFile");
}

void expectEndedNormally(QProcess &program)
{
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(kDeadlineMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// SIGTERM, as a desktop session sends it at log-out, closes the program as
// closing its window does: it ends normally and writes the download list.
TEST(TerminationTest, SigtermClosesTheProgramAsClosingItsWindowDoes)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    QProcess program;
    start(program, home, server);
    ASSERT_TRUE(waitForLine(program, "started"));

    // The launch's activation wrote the list; the close is to write it again.
    QFile list = downloadList();
    ASSERT_TRUE(list.exists());
    ASSERT_TRUE(list.remove());
    program.terminate();
    expectEndedNormally(program);
    EXPECT_TRUE(list.exists());
}

// From the moment the program takes SIGTERM (right after its application
// object exists) until it is gone, a signal ends it cleanly: one during the
// launch once the event loop runs, and those that follow during the close
// change nothing.
TEST(TerminationTest, SigtermsUntilTheProgramIsGoneEndItCleanly)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    QProcess program;
    start(program, home, server);
    ASSERT_TRUE(program.waitForStarted(kDeadlineMs));
    const qint64 pid = program.processId();
    ASSERT_TRUE(poll([&] { return catchesSigterm(pid) || program.state() == QProcess::NotRunning; }));

    int sent = 0;
    const QDeadlineTimer deadline(kDeadlineMs);
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        ::kill(pid_t(pid), SIGTERM);
        ++sent;
        program.waitForFinished(2);
    }
    expectEndedNormally(program);
    EXPECT_GT(sent, 1);
    EXPECT_TRUE(downloadList().exists());
}

// A catalogue of about 100 MB sent compressed (some 100 KB) is still being
// inflated on the answer worker when the signal comes: the refresh's
// callbacks and guards go while the window exists, and the program ends
// normally.
TEST(TerminationTest, ClosedWhileALargeCompressedCatalogueIsInflatedItEndsNormally)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    const QByteArray padding(100 * 1024 * 1024, 'a');
    server.setAnswer(QStringLiteral("/api/guide/get_all"), 200,
                     R"({"status":1,"data":[],"padding":")" + padding + R"("})");
    QProcess program;
    start(program, home, server);
    ASSERT_TRUE(program.waitForStarted(kDeadlineMs));

    // The server logs the answer once it is sent; the program inflates it then.
    ASSERT_TRUE(poll([&] {
        QFile log(server.stderrFile());
        return (log.open(QIODevice::ReadOnly) && log.readAll().contains("GET /api/guide/get_all 200"))
               || program.state() == QProcess::NotRunning;
    }));
    program.terminate();
    expectEndedNormally(program);
}

} // namespace
