/*
 * Checks that the web opener and the mail hand-off run the desktop program named by a setting, and
 * that a failing program yields one log warning and nothing on the process's terminal.
 * TerminalCapture points file descriptors 1 and 2 at a temporary file for as long as it lives.
 * failingProgram writes a shell script that prints ten lines on each stream and exits 1. Each case
 * sets the setting to the script, opens under a LogCapture and a TerminalCapture, waits for the
 * warning and then checks the log and the captured output.
 */
#include "platform/services/ExternalOpener.h"
#include "platform/services/MailHandoff.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using platform::services::ExternalOpener;
using platform::services::MailHandoff;

namespace {

// The process's standard output and error go to a file for as long as this
// lives: what a program started meanwhile would print on the terminal.
class TerminalCapture {
public:
    TerminalCapture()
    {
        // Flushing stdio first sends output buffered before the capture to the real terminal
        // instead of into the file later.
        std::fflush(nullptr);
        const int file = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int stream : {1, 2}) {
            // Each original descriptor is duplicated before being replaced so the destructor can
            // restore it; stream 1 is kept at index 0, stream 2 at index 1.
            saved_[stream - 1] = ::dup(stream);
            ::dup2(file, stream);
        }
        ::close(file);
    }
    ~TerminalCapture()
    {
        // Flushing before restoring puts anything printed during the capture into the file. text()
        // has to be read before destruction, because dir_ and the file go with the object.
        std::fflush(nullptr);
        for (int stream : {1, 2}) {
            ::dup2(saved_[stream - 1], stream);
            ::close(saved_[stream - 1]);
        }
    }
    QByteArray text() const { return testsupport::readFile(path()); }

private:
    QString path() const { return dir_.filePath("terminal"); }

    // Holds the capture file; the QTemporaryDir deletes it with its contents when the capture is
    // destroyed.
    QTemporaryDir dir_;
    int saved_[2] = {-1, -1};
};

// A desktop program that, as one finding no browser or mail program does,
// says so at length on both streams and exits 1.
QString failingProgram(const QTemporaryDir &dir)
{
    const QString program = dir.filePath("failing-program");
    testsupport::writeFile(program, "#!/bin/sh\n"
                                    "for i in 1 2 3 4 5 6 7 8 9 10; do echo \"helper: line $i\"; "
                                    "echo \"helper: no program found ($i)\" >&2; done\n"
                                    "exit 1\n");
    // Owner read and execute only: without the execute bit the script could not be started as a
    // program.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    return program;
}

} // namespace

TEST(DesktopProgram, AFailingOpenerIsOneWarningAndNothingOnTheTerminal)
{
    QTemporaryDir dir;
    // The script's path as UTF-8 bytes, the form ScopedSetting is given here.
    const QByteArray program = failingProgram(dir).toUtf8();
    // Context object for the attachment callback, living across all cases.
    QObject context;
    bool attachmentEnded = false;
    const struct {
        const char *setting;
        std::function<bool()> open;
        QString warning;
    } cases[] = {
        {"URL_OPENER", [] { return ExternalOpener::openURL(QUrl("http://127.0.0.1:9/page.html")); },
         "ExternalOpener: the web opener failed (exit 1)"},
        {"MAIL_PROGRAM", [] { return MailHandoff::compose("a@example.org", "subject", "body"); },
         "MailHandoff: the mail program failed (exit 1)"},
        {"MAIL_PROGRAM",
         [&] {
             // This hand-over reports through the callback, not a return value, so the case
             // returns true and attachmentEnded is checked after the loop.
             MailHandoff::composeWithAttachment(
                 "subject", "body", dir.filePath("picture.png"), &context,
                 [&](MailHandoff::Outcome outcome) { attachmentEnded = outcome == MailHandoff::Outcome::Ended; });
             return true;
         },
         "MailHandoff: the mail program failed (exit 1)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        // The setting is restored when each iteration ends, so cases do not leak into one another.
        testsupport::ScopedSetting setting(c.setting, program);
        testsupport::LogCapture log;
        QByteArray terminal;
        {
            TerminalCapture capture;
            EXPECT_TRUE(c.open());
            // The warning may come after open returns, so this spins the event loop until exactly
            // one copy is logged or the deadline passes.
            EXPECT_TRUE(QTest::qWaitFor([&] { return log.count(c.warning) == 1; }, testsupport::kHangDeadlineMs));
            // Read inside the inner block, while the capture and its file still exist.
            terminal = capture.text();
        }
        // One line in all, not one per line the script printed.
        EXPECT_EQ(log.lines(), QStringList{c.warning});
        // Every line the script prints starts with "helper:", so any such text means its output
        // reached the terminal.
        EXPECT_FALSE(terminal.contains("helper:")) << terminal.constData();
    }
    EXPECT_TRUE(attachmentEnded) << "an exit other than 3 is an ended hand-over";
}

TEST(DesktopProgram, WithoutAnOpenerNothingLeavesAndOneLineSaysSo)
{
    QTemporaryDir dir;
    // A path inside the temporary directory that is never created, so no program exists there.
    testsupport::ScopedSetting setting("URL_OPENER", dir.filePath("no-such-opener").toUtf8());
    testsupport::LogCapture log;
    EXPECT_FALSE(ExternalOpener::openURL(QUrl("https://127.0.0.1:9/")));
    EXPECT_EQ(log.lines(), QStringList{"ExternalOpener: no program opens web addresses"});
}
