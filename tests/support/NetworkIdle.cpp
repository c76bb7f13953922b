#include "support/NetworkIdle.h"

#include "platform/net/AnswerQueue.h"
#include "platform/net/PictureLoader.h"
#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace testsupport {

bool isNetworkIdle()
{
    // Replies belong to the network manager, itself a child of the
    // application; the client deletes each one later, after its callback.
    // An answer read off the main thread is the network's until it is back.
    return QCoreApplication::instance()->findChildren<QNetworkReply *>().isEmpty()
           && platform::net::AnswerQueue::pending() == 0;
}

bool waitForNetworkIdle(int timeoutMs)
{
    return waitFor([] { return isNetworkIdle() && platform::net::PictureLoader::decodingCount() == 0; }, timeoutMs);
}

} // namespace testsupport
