#pragma once

#include "platform/net/DownloadQueue.h"
#include "platform/net/DownloadRequest.h"

#include <QHash>
#include <QObject>
#include <QString>

class VKGuide;

// The tile or panel that shows a guide download. The queue tells it of the
// download's start, finish and failure, and the download reports its progress
// to it (setProgress). Every operation defaults to doing nothing, which counts
// as not implemented.
class DownloadManageQueueDelegate : public platform::net::DownloadRequestDelegate {
public:
    virtual void requestDidStart(const platform::net::DownloadRequestPtr &request) { Q_UNUSED(request); }
    virtual void requestDidFinished(const platform::net::DownloadRequestPtr &request) { Q_UNUSED(request); }
    virtual void requestDidFail(const platform::net::DownloadRequestPtr &request) { Q_UNUSED(request); }
};

inline const QString detailVCDownloadBtnNotification = QStringLiteral("detailVCDownloadBtnNotification");
inline const QString refreshUpdatedLabelNumberNotification = QStringLiteral("refreshUpdatedLabelNumberNotification");

// The one queue of guide downloads: one at a time, each listed under its
// destination path from the moment it is queued until it finishes, fails or
// is cancelled, so that a guide is never queued twice and the next tile or
// panel that shows it takes the download over. It keeps the download list's
// state of the guide (1 started, 2 finished, 3 failed) by the "guideName" of
// the request's user info, fetches the full cover when a download starts, and
// announces a finished guide; a detail panel of the guide hears of a failed
// one too (detailVCDownloadBtnNotification). Main thread only.
class DownloadManageQueue : public QObject {
public:
    static DownloadManageQueue &defaultManage();

    // The download of guide: its archive address, user info, and its archive
    // and partial download under the book and temp folders.
    static platform::net::DownloadRequestPtr requestForGuide(const VKGuide &guide);

    // Queues request with delegate, or, when a request for the same
    // destination is listed, points that one at delegate and returns it: the
    // caller keeps it in place of its own, which is dropped.
    platform::net::DownloadRequestPtr addRequest(const platform::net::DownloadRequestPtr &request,
                                                 DownloadManageQueueDelegate *delegate);
    // The guide's download queued with delegate (see addRequest): the request to hold.
    platform::net::DownloadRequestPtr addGuide(const VKGuide &guide, DownloadManageQueueDelegate *delegate);
    // Lets go of a held request, clearing its delegate while that is still delegate.
    static void releaseRequest(platform::net::DownloadRequestPtr &request, const DownloadManageQueueDelegate *delegate);
    // Cancels the listed request of the same destination, clearing its
    // delegate; its partial download stays for a later resume. The guide's
    // state is the caller's to set.
    void cancelRequest(const platform::net::DownloadRequestPtr &request);
    // Puts what the running download received in its partial download, as the
    // program ends, so that the next start resumes from there.
    void writeReceived() { downloadQueue_.writeReceived(); }

private:
    DownloadManageQueue();

    void requestDidStart(const platform::net::DownloadRequestPtr &request);
    void requestDidFinished(const platform::net::DownloadRequestPtr &request);
    void requestDidFail(const platform::net::DownloadRequestPtr &request);

    // Tells the listed request's delegate through tell, then cancels and
    // unlists that request. Whether there was a delegate to tell.
    bool unlist(const platform::net::DownloadRequestPtr &request,
                void (DownloadManageQueueDelegate::*tell)(const platform::net::DownloadRequestPtr &));
    void prefetchCover(const QVariantMap &userInfo);

    QHash<QString, platform::net::DownloadRequestPtr> requestList_;
    platform::net::DownloadQueue downloadQueue_;
};
