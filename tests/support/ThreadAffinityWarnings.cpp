#include "support/ThreadAffinityWarnings.h"

#include <gtest/gtest.h>

#include <array>

namespace testsupport {

namespace {

QtMessageHandler qtHandler = nullptr;

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    ThreadAffinityWarnings::check(message);
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

void ThreadAffinityWarnings::install()
{
    qtHandler = qInstallMessageHandler(&handle);
}

void ThreadAffinityWarnings::check(const QString &message)
{
    static const std::array<QLatin1StringView, 4> kMarks = {
        QLatin1StringView("different thread"),       // children, parents, events sent
        QLatin1StringView("another thread"),         // timers, socket notifiers
        QLatin1StringView("outside the GUI thread"), // pixmaps
        QLatin1StringView("not the object's thread"),
    };
    for (const auto mark : kMarks) {
        if (message.contains(mark)) {
            ADD_FAILURE() << "Qt warned of an object used from another thread: " << message.toStdString();
            return;
        }
    }
}

} // namespace testsupport
