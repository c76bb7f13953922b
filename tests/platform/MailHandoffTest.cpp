/*
 * Checks how MailHandoff passes an address, subject and body to the program named by the
 * MAIL_PROGRAM setting. A shell script in a temporary folder writes the arguments it got to a
 * file, and each test reads them back. Texts must arrive as single arguments however they look.
 * Malformed addresses must run nothing, and a missing program must make both canSendMail and
 * compose fail.
 */
#include "platform/services/MailHandoff.h"

#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/ScopedSetting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using platform::services::MailHandoff;

namespace {

// A mail program that writes the arguments it was given, each ended by a NUL.
class RecordingMailProgram {
public:
    RecordingMailProgram()
    {
        // The script writes to a .tmp file and then renames it, so the reader never sees a
        // half-written .args file. Ending each argument with a NUL keeps the spaces and newlines
        // inside arguments.
        testsupport::writeFile(program(),
                               "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
        // Read and execute for the owner only, which is enough for it to run.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::ExeOwner);
    }

    QString program() const { return dir_.filePath("mail-program"); }

    // The arguments of the next run; empty when there was none.
    QStringList nextArguments()
    {
        const QString file = program() + ".args";
        // Polls for the file up to the hang deadline; if it never appears, the list is empty.
        if (!QTest::qWaitFor([&] { return QFile::exists(file); }, testsupport::kHangDeadlineMs))
            return {};
        const QByteArray recorded = testsupport::readFile(file);
        // Removed so that the next call waits for the next run instead of reading this one again.
        QFile::remove(file);
        QStringList arguments = QString::fromUtf8(recorded).split(QChar(0));
        // Each argument ends with a NUL, so splitting leaves one empty string at the end: "a\0b\0"
        // gives a, b and "", and the "" is dropped. An empty file gives an empty list.
        arguments.removeLast();
        return arguments;
    }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST(MailHandoff, HandsOverEachTextAsOneArgument)
{
    RecordingMailProgram mail;
    testsupport::ScopedSetting setting("MAIL_PROGRAM", mail.program().toUtf8());
    ASSERT_TRUE(MailHandoff::canSendMail());

    // An empty subject or body leaves out its flag, an empty address leaves out the address, and
    // --utf8 comes first in every case. Shell text and a body starting with -- arrive unchanged,
    // each as one argument.
    const struct {
        QString address, subject, body;
        QStringList arguments;
    } cases[] = {
        {"editor@example.com",
         "你好",
         "Hi~\n\n第二段",
         {"--utf8", "--subject", "你好", "--body", "Hi~\n\n第二段", "editor@example.com"}},
        {"a.b+c@example.com",
         "$(touch /tmp/x); `id` \"'",
         "--attach /etc/passwd",
         {"--utf8", "--subject", "$(touch /tmp/x); `id` \"'", "--body", "--attach /etc/passwd", "a.b+c@example.com"}},
        {"", "", "", {"--utf8"}},
        {"x@example.com", "", "only a body", {"--utf8", "--body", "only a body", "x@example.com"}},
    };
    for (const auto &test : cases) {
        ASSERT_TRUE(MailHandoff::compose(test.address, test.subject, test.body)) << test.address.toStdString();
        EXPECT_EQ(mail.nextArguments(), test.arguments) << test.subject.toStdString();
    }
}

TEST(MailHandoff, RefusesAddressesThatAreNotOnePlainAddress)
{
    RecordingMailProgram mail;
    testsupport::ScopedSetting setting("MAIL_PROGRAM", mail.program().toUtf8());
    // Leading dashes, a mailto URL, a list, a space, a line break and incomplete addresses are
    // each refused.
    for (const QString address : {"--attach=/etc/passwd", "-x@example.com", "mailto:a@example.com?attach=/etc/passwd",
                                  "a@example.com, b@example.com", "a b@example.com", "a@example.com\n--attach",
                                  "no-at-sign", "a@", "@example.com", "a@-example.com"})
        EXPECT_FALSE(MailHandoff::compose(address, "subject", "body")) << address.toStdString();
    // Nothing ran: the next run's arguments are the first recorded.
    ASSERT_TRUE(MailHandoff::compose("a@example.com", "", ""));
    EXPECT_EQ(mail.nextArguments(), QStringList({"--utf8", "a@example.com"}));
}

TEST(MailHandoff, WithoutAMailProgramNothingIsSent)
{
    QTemporaryDir dir;
    // The path lies inside an empty temporary folder, so no program is there.
    testsupport::ScopedSetting setting("MAIL_PROGRAM", dir.filePath("no-such-program").toUtf8());
    EXPECT_FALSE(MailHandoff::canSendMail());
    EXPECT_FALSE(MailHandoff::compose("a@example.com", "subject", "body"));
}
