#include "platform/foundation/Folders.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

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

// SIGTERM, as a desktop session sends it at log-out, closes the program as
// closing its window does: it ends normally and writes the download list.
TEST(TerminationTest, SigtermClosesTheProgramAsClosingItsWindowDoes)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TUJIAN_SERVER", server.baseUrl());
    environment.insert("TUJIAN_PUSH_SOCKET", home.path() + "/push");
    environment.insert("TUJIAN_FIRST_PAINT", "1");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TUJIAN_BINARY), {});
    ASSERT_TRUE(waitForLine(program, "started"));

    // The launch's activation wrote the list; the close is to write it again.
    QFile downloadList(platform::foundation::Folders::applicationSupport() + "/DownloadGuideFile");
    ASSERT_TRUE(downloadList.exists());
    ASSERT_TRUE(downloadList.remove());
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(kDeadlineMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(downloadList.exists());
}

} // namespace
