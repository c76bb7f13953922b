#include "platform/net/DownloadQueue.h"

#include "platform/foundation/Queues.h"

#include <utility>

namespace platform::net {

DownloadQueue::DownloadQueue(Handlers handlers, QObject *parent)
    : QObject(parent)
    , handlers_(std::move(handlers))
{
}

DownloadQueue::~DownloadQueue()
{
    handlers_ = {};
    suspended_ = true;
    if (running_)
        running_->cancel();
}

void DownloadQueue::add(const DownloadRequestPtr &request)
{
    if (request->state() != DownloadRequest::State::Waiting)
        return;
    waiting_.push_back(request);
    scheduleNext();
}

void DownloadQueue::suspend()
{
    suspended_ = true;
}

void DownloadQueue::resume()
{
    suspended_ = false;
    scheduleNext();
}

void DownloadQueue::writeReceived()
{
    // Held: a failed write ends the download, and the queue lets go of it.
    if (const DownloadRequestPtr running = running_)
        running->writeReceived();
}

// Starting from the event loop keeps a handler from running inside the
// caller that queued the request.
void DownloadQueue::scheduleNext()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    foundation::onMain(this, [this] {
        scheduled_ = false;
        startNext();
    });
}

void DownloadQueue::startNext()
{
    while (!running_ && !suspended_ && !waiting_.empty()) {
        const DownloadRequestPtr next = waiting_.front();
        waiting_.pop_front();
        if (next->state() != DownloadRequest::State::Waiting)
            continue; // cancelled while it waited
        running_ = next;
        if (handlers_.started)
            handlers_.started(next);
        if (next->state() != DownloadRequest::State::Waiting) {
            running_.reset(); // the start handler cancelled it
            continue;
        }
        next->start(this, [this](DownloadRequest::State state) { ended(state); });
    }
}

void DownloadQueue::ended(DownloadRequest::State state)
{
    const DownloadRequestPtr request = std::exchange(running_, nullptr);
    if (state == DownloadRequest::State::Finished && handlers_.finished)
        handlers_.finished(request);
    else if (state == DownloadRequest::State::Failed && handlers_.failed)
        handlers_.failed(request);
    scheduleNext();
}

} // namespace platform::net
