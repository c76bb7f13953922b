#include "support/NetworkIdle.h"

#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace testsupport {

bool waitForNetworkIdle(int timeoutMs)
{
    // Replies belong to the network manager, itself a child of the
    // application; the client deletes each one later, after its callback.
    return waitFor([] { return QCoreApplication::instance()->findChildren<QNetworkReply *>().isEmpty(); }, timeoutMs);
}

} // namespace testsupport
