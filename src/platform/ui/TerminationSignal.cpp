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

// The pipe's reading and writing ends; -1 while no TerminationSignal is.
int ends[2] = {-1, -1};

extern "C" void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a signal the main thread has yet to read.
    [[maybe_unused]] const ssize_t written = ::write(ends[1], &byte, 1);
    errno = saved;
}

void setAction(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

TerminationSignal::TerminationSignal(QWidget *window, QObject *parent)
    : QObject(parent)
    , window_(window)
{
    if (ends[0] >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcUi, "TerminationSignal: SIGTERM keeps its default, ending the program at once");
        return;
    }
    notifier_ = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::received);
    setAction(onTerminate);
}

TerminationSignal::~TerminationSignal()
{
    if (!notifier_)
        return;
    setAction(SIG_DFL);
    delete notifier_;
    ::close(ends[0]);
    ::close(ends[1]);
    ends[0] = ends[1] = -1;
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
