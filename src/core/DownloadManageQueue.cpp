/*
 * Runs the single queue of guide downloads. addGuide builds a request from a guide, and addRequest
 * either hands back the request already listed under the same destination path or lists and queues
 * the new one. The queue's start, finish and fail callbacks set the guide's state in the download
 * list by guide name, tell the listed request's delegate through unlist, and post notifications
 * carrying the guide id. requestList_ is the state that ties these steps together; a request
 * leaves it when it finishes, fails or is cancelled.
 */
#include "core/DownloadManageQueue.h"

#include "core/GuideFiles.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "core/ZipArchiveCheck.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/net/ImageCache.h"
#include "platform/services/AnalyticsRecorder.h"

using platform::foundation::description;
using platform::foundation::intValue;
using platform::net::DownloadRequest;
using platform::net::DownloadRequestPtr;

namespace {

QString guideNameOf(const DownloadRequestPtr &request)
{
    return request->userInfo().value(QStringLiteral("guideName")).toString();
}

DownloadManageQueueDelegate *delegateOf(const DownloadRequestPtr &request)
{
    // dynamic_cast gives null when the delegate is absent or is not a queue delegate, and callers
    // then skip telling it.
    return dynamic_cast<DownloadManageQueueDelegate *>(request->delegate());
}

// The user info of the notifications of a guide's download.
QVariantMap guideIdOf(const DownloadRequestPtr &request)
{
    return {{QStringLiteral("guideId"), request->userInfo().value(QStringLiteral("guideId"))}};
}

} // namespace

DownloadManageQueue &DownloadManageQueue::defaultManage()
{
    // Lives for the whole process, past the application object.
    static DownloadManageQueue *queue = new DownloadManageQueue;
    return *queue;
}

DownloadManageQueue::DownloadManageQueue()
    : downloadQueue_({[this](const DownloadRequestPtr &request) { requestDidStart(request); },
                      [this](const DownloadRequestPtr &request) { requestDidFinished(request); },
                      [this](const DownloadRequestPtr &request) { requestDidFail(request); }})
{
}

DownloadRequestPtr DownloadManageQueue::addGuide(const VKGuide &guide, DownloadManageQueueDelegate *delegate)
{
    const DownloadRequestPtr request = requestForGuide(guide);
    const DownloadRequestPtr listed = addRequest(request, delegate);
    // A null result means the fresh request was queued. Otherwise the already-listed request is
    // returned and the fresh one is dropped.
    return listed ? listed : request;
}

void DownloadManageQueue::releaseRequest(DownloadRequestPtr &request, const DownloadManageQueueDelegate *delegate)
{
    // The delegate is cleared only while it is still the caller's; another tile may have taken the
    // request over through addRequest, and its delegate must stay.
    if (request && request->delegate() == delegate)
        request->setDelegate(nullptr);
    request.reset();
}

DownloadRequestPtr DownloadManageQueue::requestForGuide(const VKGuide &guide)
{
    // The "25" after the update time is part of the address the server knows.
    const QString edition = description(guide.guideUpdateTime);
    const QString address = platform::net::HttpRequest::withQuery(
        guide.zipFilePath, {{QStringLiteral("modified"), edition + QStringLiteral("25")}});
    auto request = std::make_shared<DownloadRequest>(QUrl(address), GuideFiles::archive(guide),
                                                     GuideFiles::partialDownload(guide));
    // A partial of an older edition never gets the new edition's tail.
    request->setEdition(edition);
    request->setCompletionCheck(&ZipArchiveCheck::opens);
    // The user info carries what later callbacks need without the guide: guideName for the list
    // state, guideId for notifications, and the cover fields for prefetchCover.
    request->setUserInfo({
        {QStringLiteral("guideId"), guide.guideId.toVariant()},
        {QStringLiteral("guideName"), guide.guideName},
        {QStringLiteral("guideNamePy"), guide.guideNamePy},
        {QStringLiteral("guideCoverImage"), guide.guideCoverImage},
        {QStringLiteral("guideCatalog"), guide.guideCatalog},
        {QStringLiteral("guidePageCount"), guide.guidePageCount},
        {QStringLiteral("guideCoverUpdateTime"), guide.guideCoverUpdateTime},
    });
    return request;
}

DownloadRequestPtr DownloadManageQueue::addRequest(const DownloadRequestPtr &request,
                                                   DownloadManageQueueDelegate *delegate)
{
    // Requests are keyed by destination path, so two requests for one guide archive find each
    // other; the newcomer is not queued, and the listed one moves to the new delegate.
    if (const DownloadRequestPtr listed = requestList_.value(request->destinationPath())) {
        listed->setDelegate(delegate);
        return listed;
    }
    // The guide's list state is read before queuing; when it is tile-downloading, the queue is
    // resumed after the add.
    const auto listedGuide = VKDownloadData::sharedInstance().getGuideWithName(guideNameOf(request));
    requestList_.insert(request->destinationPath(), request);
    request->setDelegate(delegate);
    downloadQueue_.add(request);
    if (listedGuide && listedGuide->state == GuideDownloadStateTileDownloading)
        downloadQueue_.resume();
    // Null tells the caller that its own request was queued.
    return nullptr;
}

void DownloadManageQueue::cancelRequest(const DownloadRequestPtr &request)
{
    const DownloadRequestPtr listed = requestList_.value(request->destinationPath());
    if (!listed)
        return;
    downloadQueue_.suspend();
    // The listed request is cancelled, not the one passed in, which may be a different object for
    // the same destination.
    listed->cancel();
    requestList_.remove(request->destinationPath());
    downloadQueue_.resume();
}

void DownloadManageQueue::requestDidStart(const DownloadRequestPtr &request)
{
    VKDownloadData::sharedInstance().setGuideState(GuideDownloadStateDownloading, guideNameOf(request));
    if (DownloadManageQueueDelegate *delegate = delegateOf(request))
        delegate->requestDidStart(request);
    prefetchCover(request->userInfo());
}

void DownloadManageQueue::prefetchCover(const QVariantMap &userInfo)
{
    // A temporary guide holds only the two cover fields, so downloadFullCoverUrl can build the
    // address from them; an address already cached is not fetched again.
    VKGuide cover;
    cover.guideCoverImage = userInfo.value(QStringLiteral("guideCoverImage")).toString();
    cover.guideCoverUpdateTime = userInfo.value(QStringLiteral("guideCoverUpdateTime"));
    const QString address = cover.downloadFullCoverUrl();
    auto &images = platform::net::ImageCache::shared();
    if (!images.contains(address))
        images.fetch(address, this, {});
}

void DownloadManageQueue::requestDidFinished(const DownloadRequestPtr &request)
{
    downloadQueue_.resume();
    const QString guideName = guideNameOf(request);
    VKDownloadData &downloads = VKDownloadData::sharedInstance();
    // Set before the delegate hears of it: a tile re-renders from the list.
    downloads.setGuideState(GuideDownloadStateDownloaded, guideName);
    // The analytics event is recorded only when a delegate was told, that is, when a tile or panel
    // was showing the download.
    if (unlist(request, &DownloadManageQueueDelegate::requestDidFinished))
        platform::services::AnalyticsRecorder::event(QStringLiteral("otherDownloadedSucceed"), guideName);
    // The list is written after the state change, so the saved list records the guide as
    // downloaded.
    downloads.writeDownloadInfoToFile();
    auto &center = platform::foundation::NotificationCenter::defaultCenter();
    center.post(detailVCDownloadBtnNotification, guideIdOf(request));
    center.post(refreshUpdatedLabelNumberNotification, guideIdOf(request));
}

void DownloadManageQueue::requestDidFail(const DownloadRequestPtr &request)
{
    // A failure marks the guide paused; unlike a finish, it writes no file and records no
    // analytics.
    VKDownloadData::sharedInstance().setGuideState(GuideDownloadStatePaused, guideNameOf(request));
    unlist(request, &DownloadManageQueueDelegate::requestDidFail);
    // A detail panel hears of a download's end only through this: it shows the list's state again.
    platform::foundation::NotificationCenter::defaultCenter().post(detailVCDownloadBtnNotification, guideIdOf(request));
}

bool DownloadManageQueue::unlist(const DownloadRequestPtr &request,
                                 void (DownloadManageQueueDelegate::*tell)(const DownloadRequestPtr &))
{
    // The delegate is taken from the listed request, but it is told about the request passed in;
    // the two may be different objects for one destination.
    const DownloadRequestPtr listed = requestList_.value(request->destinationPath());
    if (!listed)
        return false;
    DownloadManageQueueDelegate *delegate = delegateOf(listed);
    if (delegate)
        (delegate->*tell)(request);
    // The listed request is cancelled even after it succeeds or fails, and it is unlisted so that
    // a later addRequest for the guide queues afresh.
    listed->cancel();
    requestList_.remove(request->destinationPath());
    return delegate != nullptr;
}
