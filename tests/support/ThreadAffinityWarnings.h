#pragma once

#include <QString>
#include <QtGlobal>

namespace testsupport {

// Qt's warnings that an object was used from a thread it does not belong to
// fail the test that printed them, where the fault starts rather than as a
// later crash. This Qt (a release build) warns of children made for a parent
// of another thread, parents and event filters across threads, timers started
// or stopped from another thread or on a thread Qt did not start, socket
// notifiers likewise, and objects moved from a thread not their own. It says
// nothing of events sent across threads nor of pixmaps used on a worker: those
// are not caught here.
class ThreadAffinityWarnings {
public:
    // Installed by the tests' main; other lines go on to Qt's own handler.
    static void install();
    // Fails the running test when message is such a warning. LogCapture
    // calls it for the lines it takes.
    static void check(const QString &message);
    // Called by the tests' main once the run's result is in. A warning after
    // that, of any kind (from a destructor or a thread still running as the
    // suite exits), can fail no test, so it ends the process at once with a
    // failure status.
    static void runEnded();
};

} // namespace testsupport
