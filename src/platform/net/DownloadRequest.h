#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ResumeRecord.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform::net {

class DownloadRequest;
using DownloadRequestPtr = std::shared_ptr<DownloadRequest>;

// The object that shows a download. It is told the progress; what else it
// hears is up to whoever handles the queue's events.
class DownloadRequestDelegate {
public:
    virtual ~DownloadRequestDelegate() = default;
    // The fraction done, 0 to 1, counting the bytes a resumed download had.
    virtual void setProgress(float fraction) { Q_UNUSED(fraction); }
    // In its place while the server has not said the file's size: the bytes
    // received so far.
    virtual void setReceived(qint64 bytes) { Q_UNUSED(bytes); }
};

// One file download, run by a DownloadQueue. The body goes to the temporary
// file, which takes the destination's place once whole. A download that broke
// off leaves its bytes there with a ResumeRecord of the file they belong to;
// the next request with that temporary file, the same address and edition
// resumes after them with a byte range tied to the server's validator
// (If-Range). Any mismatch starts from zero.
//
// Only a 2xx answer is written. On a resume, a 200 is the whole (changed)
// file and is written from the start; a 206 must continue the recorded file
// from the byte asked for, unencoded, naming the file's size. A download is
// finished only when the transfer ended cleanly, its size matches the
// announced one (when there is one it can hold to) and the completion check
// passes; a failure at the end leaves the old destination in place. A failed
// download logs one line with its cause.
class DownloadRequest {
public:
    enum class State { Waiting, Running, Finished, Failed, Cancelled };
    // Whether the whole file at path is what was wanted.
    using CompletionCheck = std::function<bool(const QString &path)>;

    DownloadRequest(QUrl url, QString destinationPath, QString temporaryPath);
    ~DownloadRequest();
    DownloadRequest(const DownloadRequest &) = delete;
    DownloadRequest &operator=(const DownloadRequest &) = delete;

    const QString &destinationPath() const { return destinationPath_; }
    State state() const { return state_; }

    // Set before the request is queued.
    void setEdition(const QString &edition) { edition_ = edition; }
    void setCompletionCheck(CompletionCheck check) { check_ = std::move(check); }

    const QVariantMap &userInfo() const { return userInfo_; }
    void setUserInfo(const QVariantMap &userInfo) { userInfo_ = userInfo; }

    // Held weakly; see WeakDelegate.
    DownloadRequestDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(DownloadRequestDelegate *delegate) { delegate_ = delegate; }

    // Stops the download, keeping what reached the temporary file, and
    // clears the delegate: nobody hears of this request again.
    void cancel();

private:
    friend class DownloadQueue;
    using Ended = std::function<void(State)>;

    // Called by the queue; ended hears how the download ended, cancelling included.
    void start(QObject *context, Ended ended);
    // Called by the queue: puts the bytes received so far in the temporary
    // file, whose resume record is written already, so that the program's end
    // keeps them; the download goes on.
    void writeReceived();

    qint64 resumableBytes();
    bool begin(const HttpResponse &head);
    QString refusalOfResume(const HttpResponse &head) const;
    static QString answeredWith(int statusCode);
    void startRecord(const HttpResponse &head);
    bool take(const QByteArray &bytes);
    void broke(const TransportError &error);
    void complete();
    QString replaceDestination();
    void discardPartial();
    void fail(const QString &cause);
    void failWriting();
    void end(State state);
    bool flush();
    void reportProgress();

    QUrl url_;
    QString destinationPath_;
    QString temporaryPath_;
    QString edition_;
    CompletionCheck check_;
    QVariantMap userInfo_;
    foundation::WeakDelegate<DownloadRequestDelegate> delegate_;
    State state_ = State::Waiting;

    Ended ended_;
    HttpHandle transfer_;
    QFile file_;
    QByteArray buffer_;
    ResumeRecord record_;
    qint64 resumedFrom_ = 0; // bytes on disk when the transfer began
    qint64 received_ = 0;
    qint64 total_ = -1;        // the whole file's size; -1 when the server did not say
    bool endsByClose_ = false; // the body has neither a length nor chunks
};

} // namespace platform::net
