#include "support/NetworkIdle.h"

#include "platform/net/PictureLoader.h"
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
    return waitFor([] { return isNetworkIdle() && platform::net::PictureLoader::decodingCount() == 0; }, timeoutMs);
}

} // namespace testsupport
