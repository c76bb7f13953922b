/*
 * Routes every Qt message through handle. handle checks the message for a thread-affinity warning,
 * passes it on to the handler install replaced, and after runEnded ends the process on any warning
 * or critical message. Before runEnded, an affinity warning fails the running test. After it, the
 * process exits at once with a failure line on stderr.
 */
#include "support/ThreadAffinityWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

// The handler that install replaced. handle calls it only when it is set.
QtMessageHandler qtHandler = nullptr;
// Atomic because messages can come from any thread.
std::atomic<bool> ended{false};

void endTheRun(const char *what, const QString &message)
{
    std::fprintf(stderr, "[  FAILED  ] after the last test, %s: %s\n", what, message.toStdString().c_str());
    std::fflush(stderr);
    // _Exit skips static destructors and exit handlers, so nothing else runs after the failure
    // line.
    std::_Exit(EXIT_FAILURE);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // check runs first, so a late affinity warning ends the process before the earlier handler
    // prints it.
    ThreadAffinityWarnings::check(message);
    if (qtHandler)
        qtHandler(type, context, message);
    if (ended && (type == QtWarningMsg || type == QtCriticalMsg))
        endTheRun("a warning was printed", message);
}

bool isThreadAffinityWarning(const QString &message)
{
    static const std::array<QLatin1StringView, 4> kMarks = {
        QLatin1StringView("different thread"),             // children, parents, event filters
        QLatin1StringView("another thread"),               // timers, socket notifiers, posted events
        QLatin1StringView("threads started with QThread"), // timers, socket notifiers on a thread Qt did not start
        QLatin1StringView("not the object's thread"),      // moving an object
    };
    // Plain substring match: any one of the four marks is enough.
    return std::any_of(kMarks.begin(), kMarks.end(), [&message](auto mark) { return message.contains(mark); });
}

} // namespace

void ThreadAffinityWarnings::install()
{
    qtHandler = qInstallMessageHandler(&handle);
}

void ThreadAffinityWarnings::check(const QString &message)
{
    if (!isThreadAffinityWarning(message))
        return;
    if (!ended) {
        // Non-fatal, so the test runs on and can report more.
        ADD_FAILURE() << "Qt warned of an object used from another thread: " << message.toStdString();
        return;
    }
    endTheRun("Qt warned of an object used from another thread", message);
}

void ThreadAffinityWarnings::runEnded()
{
    ended = true;
}

} // namespace testsupport
