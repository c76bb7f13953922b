/*
 * Routes every Qt message, after ThreadAffinityWarnings::check sees it, into one process-wide
 * list. Messages are not passed on to the previous handler, so nothing prints while a capture
 * lives. Destruction puts back the handler that was installed before and empties the list.
 */
#include "support/LogCapture.h"

#include "support/ThreadAffinityWarnings.h"

#include <algorithm>

namespace testsupport {

LogCapture::LogCapture()
    : previous_(qInstallMessageHandler(&LogCapture::handle))
{
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
    lines().clear();
}

QStringList &LogCapture::lines()
{
    // A single list shared by every instance, so nested captures see each other's lines, and the
    // first one destroyed clears them all.
    static QStringList captured;
    return captured;
}

qsizetype LogCapture::count(const QString &prefix) const
{
    return std::count_if(lines().begin(), lines().end(), [&](const QString &l) { return l.startsWith(prefix); });
}

qsizetype LogCapture::countContaining(const QString &text) const
{
    return std::count_if(lines().begin(), lines().end(), [&](const QString &l) { return l.contains(text); });
}

void LogCapture::handle(QtMsgType, const QMessageLogContext &, const QString &message)
{
    ThreadAffinityWarnings::check(message);
    lines().append(message);
}

} // namespace testsupport
