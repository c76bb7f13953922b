#include "support/NetworkIdle.h"

#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace testsupport {

bool isNetworkIdle()
{
    // Replies belong to the network manager, itself a child of the
    // application; the client deletes each one later, after its callback.
    return QCoreApplication::instance()->findChildren<QNetworkReply *>().isEmpty();
}

bool waitForNetworkIdle(int timeoutMs)
{
    return waitFor(isNetworkIdle, timeoutMs);
}

} // namespace testsupport
