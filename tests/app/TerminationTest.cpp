#include "core/GuideFiles.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "platform/foundation/Folders.h"
#include "support/CatalogueInflation.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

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

// What the program is started with: the local server, in the home folder of the test.
QProcessEnvironment programEnvironment(const testsupport::TempHome &home, const testsupport::LocalGuideServer &server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUJIAN_SERVER", server.baseUrl());
    environment.insert("TUJIAN_PUSH_SOCKET", home.path() + "/push");
    environment.insert("TUJIAN_FIRST_PAINT", "1");
    return environment;
}

// Started as from a terminal, interrupts and hang-ups have their default, or
// the disposition given, whatever this test run ignores (a job in the
// background ignores interrupts).
void start(QProcess &program, const testsupport::TempHome &home, const testsupport::LocalGuideServer &server,
           sighandler_t interruptsAndHangUps = SIG_DFL,
           QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
{
    program.setChildProcessModifier([interruptsAndHangUps] {
        ::signal(SIGINT, interruptsAndHangUps);
        ::signal(SIGHUP, interruptsAndHangUps);
    });
    program.setProcessEnvironment(programEnvironment(home, server));
    program.setProcessChannelMode(channels);
    program.start(QStringLiteral(TUJIAN_BINARY), {});
}

// A field of the process's status in /proc ("SigCgt", "Threads"), empty when it is gone.
QByteArray statusField(qint64 pid, const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// Whether the signal is in the set of a status field (SigCgt: caught, SigIgn: ignored).
bool inSignalSet(qint64 pid, const QByteArray &set, int signal)
{
    return (statusField(pid, set).toULongLong(nullptr, 16) >> (signal - 1)) & 1;
}

// The program's first thing is to take its signals; its first thread of its
// own (the font configuration's) comes after.
bool runsASecondThread(qint64 pid)
{
    return statusField(pid, "Threads").toInt() > 1;
}

// A connection to port has been made on this machine, whether it is still
// open or already closed (its TIME_WAIT); the listening socket aside.
bool connectedTo(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray hexPort = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[3] != "0A"
            && (fields[1].endsWith(':' + hexPort) || fields[2].endsWith(':' + hexPort)))
            return true;
    }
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

const struct Ending {
    const char *what;
    int signal;
} kEndings[] = {
    {"SIGTERM, the desktop session's end", SIGTERM},
    {"SIGINT, Ctrl+C in its terminal", SIGINT},
    {"SIGHUP, its terminal closed", SIGHUP},
};

// SIGTERM, as a desktop session sends it at log-out, SIGINT and SIGHUP close
// the program as closing its window does: it ends normally and writes the
// download list.
TEST(TerminationTest, ASignalClosesTheProgramAsClosingItsWindowDoes)
{
    for (const Ending &ending : kEndings) {
        SCOPED_TRACE(ending.what);
        testsupport::TempHome home;
        testsupport::LocalGuideServer server;
        QProcess program;
        start(program, home, server);
        ASSERT_TRUE(waitForLine(program, "started"));

        // The launch's activation wrote the list; the close is to write it again.
        QFile list = downloadList();
        ASSERT_TRUE(list.exists());
        ASSERT_TRUE(list.remove());
        ::kill(pid_t(program.processId()), ending.signal);
        expectEndedNormally(program);
        EXPECT_TRUE(list.exists());
    }
}

// From the first thing the program does until it is gone, a signal ends it
// cleanly: those during the launch once the event loop runs, and those that
// follow during the close change nothing.
TEST(TerminationTest, SignalsFromTheFirstMomentUntilTheProgramIsGoneEndItCleanly)
{
    for (const Ending &ending : kEndings) {
        SCOPED_TRACE(ending.what);
        testsupport::TempHome home;
        testsupport::LocalGuideServer server;
        QProcess program;
        start(program, home, server);
        ASSERT_TRUE(program.waitForStarted(kDeadlineMs));
        const qint64 pid = program.processId();
        ASSERT_TRUE(poll([&] { return runsASecondThread(pid) || program.state() == QProcess::NotRunning; }));

        int sent = 0;
        const QDeadlineTimer deadline(kDeadlineMs);
        while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            ::kill(pid_t(pid), ending.signal);
            ++sent;
            program.waitForFinished(2);
        }
        expectEndedNormally(program);
        EXPECT_GT(sent, 1);
        EXPECT_TRUE(downloadList().exists());
    }
}

// Started with interrupts and hang-ups ignored (nohup, a job in the
// background), the program leaves them ignored.
TEST(TerminationTest, InterruptsAndHangUpsIgnoredByWhoeverStartedItStayIgnored)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    QProcess program;
    start(program, home, server, SIG_IGN);
    ASSERT_TRUE(program.waitForStarted(kDeadlineMs));
    const qint64 pid = program.processId();
    ASSERT_TRUE(poll([&] { return runsASecondThread(pid) || program.state() == QProcess::NotRunning; }));
    EXPECT_TRUE(inSignalSet(pid, "SigCgt", SIGTERM));
    for (const int signal : {SIGINT, SIGHUP}) {
        EXPECT_TRUE(inSignalSet(pid, "SigIgn", signal)) << signal;
        EXPECT_FALSE(inSignalSet(pid, "SigCgt", signal)) << signal;
    }
    program.terminate();
    expectEndedNormally(program);
}

// A catalogue of 200 MB sent compressed (some 200 KB) is being inflated on
// the answer worker when the signal comes: the inflation stops, the refresh's
// callbacks and guards go while the window exists, and the program ends
// normally.
TEST(TerminationTest, ClosedWhileALargeCompressedCatalogueIsInflatedItEndsNormally)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    server.setAnswer(QStringLiteral("/api/guide/get_all"), 200, testsupport::paddedCatalogue(200 * 1000 * 1000));
    QProcess program;
    QProcessEnvironment environment = programEnvironment(home, server);
    environment.insert("QT_LOGGING_RULES", "tujian.net.debug=true");
    program.setProcessEnvironment(environment);
    const QString log = QDir(home.path()).filePath("program.log");
    program.setStandardErrorFile(log);
    program.start(QStringLiteral(TUJIAN_BINARY), {});

    ASSERT_TRUE(testsupport::waitUntilInflating(program, server));
    program.terminate();
    expectEndedNormally(program);
    const QByteArray said = testsupport::readFile(log);
    EXPECT_TRUE(said.contains("inflating an answer stopped at")) << said.toStdString();
}

// A guide archive far smaller than the download's write buffer, closed
// half-way: the next start asks for the rest, not the whole archive again.
TEST(TerminationTest, ADownloadClosedHalfWayResumesWhereItWas)
{
    testsupport::TempHome home;
    // Paced, so that the close comes while the archive is still coming.
    testsupport::LocalGuideServer server({"--archive-rate", "4096"});
    // The newest guide, first on the home screen: queued on the download list, its tile starts it.
    auto guide = std::make_shared<VKGuide>();
    guide->guideId = 11;
    guide->guideName = QStringLiteral("纽约");
    guide->state = GuideDownloadStateWaiting;
    VKDownloadData().addDownloadGuide(guide);
    const QString partial = GuideFiles::partialDownload(*guide);
    const QString archivePath = QStringLiteral("/files/guides/11.zip");

    QProcess first;
    start(first, home, server);
    // The resume record is written once the answer's head is in. The body's first piece follows
    // it at once, and a few more come while the close waits a second.
    ASSERT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(partial + ".json"); }, kDeadlineMs));
    QThread::msleep(1000);
    first.terminate();
    expectEndedNormally(first);
    ASSERT_FALSE(QFileInfo::exists(GuideFiles::archive(*guide))) << "closed half-way";
    const qint64 kept = QFileInfo(partial).size();
    EXPECT_GT(kept, 0) << "what was received is in the partial download";

    // Unpaced from now on, as the same server after a reboot.
    server.restart({});
    QProcess second;
    start(second, home, server);
    ASSERT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(GuideFiles::archive(*guide)); }, kDeadlineMs));
    const auto requests = server.requestsTo(archivePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().headers.value("range"), QStringLiteral("bytes=%1-").arg(kept))
        << "the next start asks only for the rest";
    EXPECT_TRUE(testsupport::readFile(GuideFiles::archive(*guide))
                == testsupport::readFile(server.contentDir() + archivePath));
    second.terminate();
    expectEndedNormally(second);
}

// After an HTTPS request (the device's registration, sent to the server's TLS
// port, whose certificate the program does not trust), Qt's network thread
// holds a TLS socket: the end closes it while the application exists, so the
// program prints nothing once it is told to end, and ends normally.
TEST(TerminationTest, AfterAnHttpsRequestTheEndPrintsNothing)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    const testsupport::ScopedSetting placeOverTls{"PLACE_BASE", (server.tlsBaseUrl() + "place/").toUtf8()};
    QProcess program;
    start(program, home, server, SIG_DFL, QProcess::SeparateChannels);
    ASSERT_TRUE(waitForLine(program, "started"));
    ASSERT_TRUE(poll([&] { return connectedTo(QUrl(server.tlsBaseUrl()).port()); }));

    const QByteArray beforeTheEnd = program.readAllStandardError();
    program.terminate();
    expectEndedNormally(program);
    EXPECT_EQ(program.readAllStandardError().toStdString(), "") << "before the end:\n" << beforeTheEnd.toStdString();
}

} // namespace
