#include "platform/ui/TerminationSignal.h"

#include "platform/foundation/Logging.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform::ui {

namespace {

// The pipe's reading and writing ends, made by install and kept, with the
// handler, until the process ends: a signal during the close, or after it,
// writes to a pipe that nobody reads.
int ends[2] = {-1, -1};

extern "C" void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a signal the main thread has yet to read.
    [[maybe_unused]] const ssize_t written = ::write(ends[1], &byte, 1);
    errno = saved;
}

// Ctrl+C in the terminal and the terminal closed end the program as the
// session's end does. An interrupt or hang-up ignored by whoever started the
// program (nohup, a job in the background) stays ignored.
void take(int signal)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    if (signal != SIGTERM && action.sa_handler == SIG_IGN)
        return;
    action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

bool TerminationSignal::install()
{
    if (ends[0] >= 0)
        return true;
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        take(signal);
    return true;
}

TerminationSignal::TerminationSignal(QObject *parent)
    : QObject(parent)
{
    if (!install()) {
        qCWarning(lcUi, "TerminationSignal: SIGTERM, SIGINT and SIGHUP keep their default, ending the program at once");
        return;
    }
    notifier_ = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::received);
}

TerminationSignal::~TerminationSignal() = default;

void TerminationSignal::watch(QWidget *window)
{
    window_ = window;
}

void TerminationSignal::received()
{
    char bytes[16];
    while (::read(ends[0], bytes, sizeof bytes) > 0) {
    }
    if (window_)
        window_->close();
    // Another top-level window may be open: the session is ending all the same.
    QCoreApplication::quit();
}

} // namespace platform::ui
