/*
 * Carries out a tile's actions on its guide's download through the shared download queue and the
 * download list it was given.
 */
#include "library/GuideDownloadControl.h"

#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "library/GuideFileRemoval.h"

using platform::net::DownloadRequestPtr;

void GuideDownloadControl::follow(const VKGuide &guide, DownloadManageQueueDelegate *delegate,
                                  DownloadRequestPtr &held) const
{
    // Released first, so the old request stops reporting to delegate before the new one is handed
    // out.
    DownloadManageQueue::releaseRequest(held, delegate);
    // A request already queued for the guide reports to delegate from now on.
    held = DownloadManageQueue::defaultManage().addGuide(guide, delegate);
}

int GuideDownloadControl::pauseOrResume(const VKGuide &guide, const DownloadRequestPtr &held) const
{
    // Paused resumes to Waiting and every other state becomes Paused; held is cancelled only when
    // there is one.
    const bool paused = guide.state == GuideDownloadStatePaused;
    if (!paused && held)
        DownloadManageQueue::defaultManage().cancelRequest(held);
    const int next = paused ? GuideDownloadStateWaiting : GuideDownloadStatePaused;
    downloads_.setGuideState(next, guide.guideName);
    return next;
}

void GuideDownloadControl::remove(const VKGuide &guide, DownloadRequestPtr &held,
                                  const DownloadManageQueueDelegate *delegate) const
{
    DownloadManageQueue::releaseRequest(held, delegate);
    // The queue's own request for the guide is cancelled too, since it may not be held.
    DownloadManageQueue::defaultManage().cancelRequest(DownloadManageQueue::requestForGuide(guide));
    GuideFileRemoval::removeAll(guide);
    downloads_.removeGuideFromData(guide);
}
