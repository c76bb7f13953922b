#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

namespace platform::ui {

// SIGTERM, what a desktop session sends its programs as it ends, closes the
// window as a user's close does and quits, so the program writes what it
// writes on such a close; left alone, the signal ends it at once. The
// signal's handler only writes a byte to a pipe, which the main thread reads.
// One at a time; the signal's default comes back when it goes.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QWidget *window, QObject *parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal &) = delete;
    TerminationSignal &operator=(const TerminationSignal &) = delete;

private:
    void received();

    QPointer<QWidget> window_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace platform::ui
