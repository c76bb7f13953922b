/*
 * Delivers only the pending DeferredDelete events, for all objects, from Qt's posted-event queue.
 */
#include "support/DeferredDeletes.h"

#include <QCoreApplication>
#include <QEvent>

namespace testsupport {

void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
