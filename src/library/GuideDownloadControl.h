#pragma once

#include "core/DownloadManageQueue.h"

class VKDownloadData;
class VKGuide;

// What a guide tile does to its guide's download when the user acts on it:
// follow it (queue it, or take over the one queued), pause or resume it, and
// delete the guide. The tile only draws; it calls this on its taps and keeps
// the request this hands it.
class GuideDownloadControl {
public:
    explicit GuideDownloadControl(VKDownloadData &downloads)
        : downloads_(downloads)
    {
    }

    // Gives up held, then queues the guide's download with delegate, or points
    // the one already queued at delegate: held becomes that request.
    void follow(const VKGuide &guide, DownloadManageQueueDelegate *delegate,
                platform::net::DownloadRequestPtr &held) const;
    // A paused guide waits again (the queue resumes from its partial file);
    // any other stops held, keeping its partial file. The download list
    // records the state, which is returned for the tile to show.
    int pauseOrResume(const VKGuide &guide, const platform::net::DownloadRequestPtr &held) const;
    // Lets go of held, cancels the guide's queued download, removes its files
    // and reader states and takes it off the download list.
    void remove(const VKGuide &guide, platform::net::DownloadRequestPtr &held,
                const DownloadManageQueueDelegate *delegate) const;

private:
    VKDownloadData &downloads_;
};
