#include "support/NetworkIdle.h"

#include "platform/net/AnswerQueue.h"
#include "platform/net/PictureLoader.h"
#include "support/EventLoopWait.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <cstdio>

namespace testsupport {

namespace {

QList<QNetworkReply *> liveReplies()
{
    // Replies belong to the network manager, itself a child of the
    // application; the client deletes each one later, after its callback.
    return QCoreApplication::instance()->findChildren<QNetworkReply *>();
}

// What still kept the network busy when a wait gave up, so that a time-out
// names the request at fault.
void reportBusy(int timeoutMs)
{
    std::fprintf(stderr, "the network was still busy after %d ms:\n", timeoutMs);
    for (const QNetworkReply *reply : liveReplies())
        std::fprintf(stderr, "  a reply to %s, %s\n", qPrintable(reply->url().path()),
                     reply->isFinished() ? "finished" : "running");
    std::fprintf(stderr, "  %d answers being read, %d pictures being decoded\n", platform::net::AnswerQueue::pending(),
                 platform::net::PictureLoader::decodingCount());
    std::fflush(stderr);
}

} // namespace

bool isNetworkIdle()
{
    // An answer read off the main thread is the network's until it is back.
    return liveReplies().isEmpty() && platform::net::AnswerQueue::pending() == 0;
}

bool waitForNetworkIdle(int timeoutMs)
{
    if (waitFor([] { return isNetworkIdle() && platform::net::PictureLoader::decodingCount() == 0; }, timeoutMs))
        return true;
    reportBusy(timeoutMs);
    return false;
}

} // namespace testsupport
