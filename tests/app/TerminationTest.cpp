#include "core/GuideFiles.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "platform/foundation/Folders.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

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

// Starts the program against server, its files in home.
void start(QProcess &program, const testsupport::LocalGuideServer &server, const testsupport::TempHome &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUJIAN_SERVER", server.baseUrl());
    environment.insert("TUJIAN_PUSH_SOCKET", home.path() + "/push");
    environment.insert("TUJIAN_FIRST_PAINT", "1");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TUJIAN_BINARY), {});
}

// Sends SIGTERM, as a desktop session does at log-out: the program is to end normally.
void terminate(QProcess &program)
{
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(kDeadlineMs));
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
    start(program, server, home);
    ASSERT_TRUE(waitForLine(program, "started"));

    // The launch's activation wrote the list; the close is to write it again.
    QFile downloadList(platform::foundation::Folders::applicationSupport() + "/DownloadGuideFile");
    ASSERT_TRUE(downloadList.exists());
    ASSERT_TRUE(downloadList.remove());
    terminate(program);
    EXPECT_TRUE(downloadList.exists());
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
    start(first, server, home);
    // The resume record is written once the answer's head is in. The body's first piece follows
    // it at once, and a few more come while the close waits a second.
    ASSERT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(partial + ".json"); }, kDeadlineMs));
    QThread::msleep(1000);
    terminate(first);
    ASSERT_FALSE(QFileInfo::exists(GuideFiles::archive(*guide))) << "closed half-way";
    const qint64 kept = QFileInfo(partial).size();
    EXPECT_GT(kept, 0) << "what was received is in the partial download";

    // Unpaced from now on, as the same server after a reboot.
    server.restart({});
    QProcess second;
    start(second, server, home);
    ASSERT_TRUE(testsupport::waitFor([&] { return QFileInfo::exists(GuideFiles::archive(*guide)); }, kDeadlineMs));
    const auto requests = server.requestsTo(archivePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().headers.value("range"), QStringLiteral("bytes=%1-").arg(kept))
        << "the next start asks only for the rest";
    EXPECT_TRUE(testsupport::readFile(GuideFiles::archive(*guide))
                == testsupport::readFile(server.contentDir() + archivePath));
    terminate(second);
}

} // namespace
