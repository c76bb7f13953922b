#pragma once

#include <QString>
#include <QtGlobal>

namespace testsupport {

// Qt's warnings that an object was used from a thread it does not belong to
// (children made for a parent of another thread, timers started or stopped
// from another thread, events sent across threads, pixmaps off the GUI
// thread) fail the test that printed them, where the fault starts rather
// than as a later crash.
class ThreadAffinityWarnings {
public:
    // Installed by the tests' main; other lines go on to Qt's own handler.
    static void install();
    // Fails the running test when message is such a warning. LogCapture
    // calls it for the lines it takes.
    static void check(const QString &message);
};

} // namespace testsupport
