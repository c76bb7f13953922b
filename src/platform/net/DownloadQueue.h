#pragma once

#include "platform/net/DownloadRequest.h"

#include <QObject>

#include <deque>
#include <functional>

namespace platform::net {

// Runs file downloads one at a time, in the order they were added, and tells
// its handlers of each one's start, finish and failure (not of a cancel).
// Main thread only.
class DownloadQueue : public QObject {
public:
    using Handler = std::function<void(const DownloadRequestPtr &request)>;
    struct Handlers {
        Handler started;
        Handler finished;
        Handler failed;
    };

    explicit DownloadQueue(Handlers handlers, QObject *parent = nullptr);
    ~DownloadQueue() override;

    // Queues a waiting request; it starts from the event loop, not from here.
    void add(const DownloadRequestPtr &request);
    // A suspended queue starts nothing new; the running download goes on.
    void suspend();
    void resume();
    // Puts what the running download received in its temporary file, so that
    // the next start resumes from there (the program's end does not wait for
    // the write buffer to fill); the download goes on.
    void writeReceived();

private:
    void scheduleNext();
    void startNext();
    void ended(DownloadRequest::State state);

    Handlers handlers_;
    std::deque<DownloadRequestPtr> waiting_;
    DownloadRequestPtr running_;
    bool suspended_ = false;
    bool scheduled_ = false;
};

} // namespace platform::net
