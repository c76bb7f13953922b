/*
 * Finds helper programs named by settings and starts them with their standard streams tied to the
 * null device, reporting whether they started and, later, how they ended. start blocks until the
 * process has started; from then on the QProcess is deleted by its own finished handler.
 */
#include "platform/services/DesktopProgram.h"

#include "platform/foundation/Logging.h"
#include "platform/services/Settings.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform::services {

QString DesktopProgram::find(const QString &setting)
{
    return QStandardPaths::findExecutable(Settings::value(setting));
}

bool DesktopProgram::start(const QString &program, const QStringList &arguments, const char *what,
                           std::function<void(int)> finished)
{
    auto *process = new QProcess;
    // The program's own messages, and those of a browser or mail program it
    // starts and leaves running, go nowhere; nor can it read the terminal.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    // waitForStarted waits up to its default 30 seconds, blocking the caller.
    if (!process->waitForStarted()) {
        qCWarning(lcServices, "%s did not start", what);
        // The process never started, so no finished handler is connected and it is deleted here.
        delete process;
        return false;
    }
    // The process is the context, so the connection goes away with the process once deleteLater
    // runs.
    QObject::connect(process, &QProcess::finished, process,
                     [process, what, finished = std::move(finished)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // A crash gives -1 whatever exitCode holds, so a code of 0 always means a
                         // normal exit with status 0.
                         const int code = status == QProcess::NormalExit ? exitCode : -1;
                         if (code != 0)
                             qCWarning(lcServices, "%s failed (exit %d)", what, code);
                         if (finished)
                             finished(code);
                     });
    return true;
}

} // namespace platform::services
