#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

namespace platform::ui {

// SIGTERM, what a desktop session sends its programs as it ends, closes the
// window as a user's close does and quits, so the program writes what it
// writes on such a close; left alone, the signal ends it at once. SIGINT
// (Ctrl+C in the terminal) and SIGHUP (the terminal closed) are taken alike.
// Installed as the first thing the program does, the handler takes them from
// then until the process ends: one that comes before the event loop runs is
// acted on once it runs, and one that comes while the program closes, or
// after, changes nothing. The handler only writes a byte to a pipe, which the
// main thread reads while its event loop runs.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    // The pipe and the handler, for good: the first thing main does. True
    // once they are there.
    static bool install();

    // Reads the pipe on the main thread (installing first if need be).
    explicit TerminationSignal(QObject *parent = nullptr);
    // Stops reading the pipe; the handler stays, and a signal then does nothing.
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal &) = delete;
    TerminationSignal &operator=(const TerminationSignal &) = delete;

    // The window a signal closes; none closes no window, but still quits.
    void watch(QWidget *window);

private:
    void received();

    QPointer<QWidget> window_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace platform::ui
