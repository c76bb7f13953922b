#pragma once

#include "reader/document.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The open guide file as the reader screen and its page views share it.
// Every engine step runs on the render queue: the main thread's steps (open,
// unlock, close) are handed to it and waited for, so they never overlap page
// rendering. Closing empties the handle on the queue, so work queued earlier
// finds no document instead of a freed one.
class DocumentHandle {
public:
    // Main thread. Null when the engine cannot open the file.
    static std::shared_ptr<DocumentHandle> open(const QString &path);
    ~DocumentHandle();
    DocumentHandle(const DocumentHandle &) = delete;
    DocumentHandle &operator=(const DocumentHandle &) = delete;

    // Main thread.
    bool isLocked() const { return locked_; }
    bool isClosed() const { return closed_; }
    // Pages may be drawn: open and not locked.
    bool isReadable() const { return !locked_ && !closed_; }
    // Settled when the document became readable; 0 before.
    int pageCount() const { return pageCount_; }
    // True when the password is accepted; then the unlock callbacks run.
    bool unlock(const QByteArray &password);
    void close();
    // Runs fn on the main thread once the document has been unlocked,
    // unless context has gone away by then.
    void onUnlocked(QObject *context, std::function<void()> fn);

    // Render queue only: the engine record, or null while locked or once closed.
    document *engineDocument() const;

private:
    explicit DocumentHandle(document *doc);
    void settle();

    document *doc_;
    std::atomic<bool> locked_ = false;
    std::atomic<bool> closed_ = false;
    std::atomic<int> pageCount_ = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> unlockCallbacks_;
};
