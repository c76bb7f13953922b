#include "support/EventLoopWait.h"

#include "support/DeferredDeletes.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

namespace {

// Conditions no event announces (a file, another process) are looked at this often.
constexpr int kLookAgainMs = 5;

} // namespace

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer lookAgain;
    lookAgain.start(kLookAgainMs);
    QEventLoop loop;
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        runDeferredDeletes();
    }
    return true;
}

} // namespace testsupport
