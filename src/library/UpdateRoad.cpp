#include "library/UpdateRoad.h"

#include "core/DownloadManageQueue.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "core/VKGuideData.h"
#include "library/GuideFileRemoval.h"
#include "library/LibraryLogging.h"
#include "platform/foundation/NotificationCenter.h"

bool UpdateRoad::updateGuide(const std::shared_ptr<VKGuide> &guide)
{
    const auto catalogued = VKGuideData::sharedInstance().getGuideById(guide->guideId);
    if (!catalogued) {
        qCWarning(lcLibrary) << "no catalogue record to update guide" << guide->guideId << "from";
        return false;
    }
    guide->state = GuideDownloadStateWaiting;
    VKDownloadData &downloads = VKDownloadData::sharedInstance();
    downloads.removeGuideFromData(*guide);
    GuideFileRemoval::removeAll(*guide);
    downloads.addDownloadGuide(catalogued);
    // By the listed record's own name: a new edition may carry a new name.
    downloads.setGuideState(GuideDownloadStateWaiting, catalogued->guideName);
    // The badge and the update-all bar count this guide no longer.
    platform::foundation::NotificationCenter::defaultCenter().post(refreshUpdatedLabelNumberNotification);
    return true;
}
