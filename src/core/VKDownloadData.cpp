/*
 * Keeps the download list in memory and mirrors it into the "DownloadGuideFile" archive. The
 * shared instance loads the list on first use. Adding and removing write the whole list back at
 * once, while state changes wait for the next write. Update checks compare guideUpdateTime values,
 * either against a given guide or against the catalogue's record of the same id from VKGuideData.
 */
#include "core/VKDownloadData.h"

#include "core/VKGuideData.h"
#include "platform/foundation/Value.h"
#include "platform/services/AnalyticsRecorder.h"

#include <algorithm>

using platform::foundation::intValue;

namespace {

const QString downloadArchive = QStringLiteral("DownloadGuideFile");

qint64 updateTimeOf(const VKGuide *guide)
{
    // A null guide counts as time 0.
    return guide ? intValue(guide->guideUpdateTime) : 0;
}

// A guide missing from the catalogue counts as time 0, so it is never older.
bool olderThanCatalogue(const VKGuide &listed, GuideId guideId)
{
    const auto current = VKGuideData::sharedInstance().getGuideById(guideId);
    return updateTimeOf(&listed) < updateTimeOf(current.get());
}

} // namespace

VKDownloadData &VKDownloadData::sharedInstance()
{
    static VKDownloadData data;
    return data;
}

VKDownloadData::VKDownloadData()
    : downGuideArray_(VKGuide::listFromArchive(downloadArchive))
{
    // When the archive gives no guides, the empty list is archived at once, so the file holds a
    // list from then on.
    if (downGuideArray_.isEmpty())
        writeDownloadInfoToFile();
}

void VKDownloadData::addDownloadGuide(const std::shared_ptr<VKGuide> &guide)
{
    // Duplicates are refused by id: a second record for a listed guide is not moved to the front,
    // not written and records no analytics event.
    if (findById(guide->guideId) != downGuideArray_.cend())
        return;
    downGuideArray_.prepend(guide);
    writeDownloadInfoToFile();
    platform::services::AnalyticsRecorder::event(QStringLiteral("otherDownload"), guide->guideName);
}

VKGuideList::const_iterator VKDownloadData::findById(GuideId id) const
{
    return std::find_if(downGuideArray_.cbegin(), downGuideArray_.cend(),
                        [id](const auto &listed) { return listed->guideId == id; });
}

void VKDownloadData::setGuideState(qint32 state, const QString &guideName)
{
    if (const auto guide = getGuideWithName(guideName))
        guide->state = state;
}

std::shared_ptr<VKGuide> VKDownloadData::getGuideWithName(const QString &guideName) const
{
    // An absent name is no text, so it names no guide.
    if (guideName.isNull())
        return nullptr;
    const auto found = std::find_if(downGuideArray_.cbegin(), downGuideArray_.cend(),
                                    [&guideName](const auto &listed) { return listed->guideName == guideName; });
    // Names are compared exactly; with two records of one name, the earlier in the list wins,
    // which is the one added most recently.
    return found == downGuideArray_.cend() ? nullptr : *found;
}

void VKDownloadData::removeGuideFromData(const VKGuide &guide)
{
    const auto found = findById(guide.guideId);
    if (found != downGuideArray_.cend())
        downGuideArray_.erase(found);
    // Written even when the id was not listed.
    writeDownloadInfoToFile();
}

bool VKDownloadData::canUpdateWith(const VKGuide &guide) const
{
    const auto listed = getGuideWithName(guide.guideName);
    // Example: a listed record with update time 100 and a guide with time 120 gives true; a guide
    // whose name is not listed gives false, whatever its time.
    return listed && updateTimeOf(listed.get()) < updateTimeOf(&guide);
}

bool VKDownloadData::canUpdateWithDownloadGuide(const VKGuide &guide) const
{
    const auto listed = getGuideWithName(guide.guideName);
    // The name picks the listed record, but the catalogue record it is compared with is looked up
    // by guide's id.
    return listed && olderThanCatalogue(*listed, guide.guideId);
}

VKGuideList VKDownloadData::arrayOfUpdateGuide() const
{
    VKGuideList older;
    std::copy_if(downGuideArray_.cbegin(), downGuideArray_.cend(), std::back_inserter(older),
                 [](const auto &listed) { return olderThanCatalogue(*listed, listed->guideId); });
    return older;
}

void VKDownloadData::writeDownloadInfoToFile() const
{
    VKGuide::archiveList(downGuideArray_, downloadArchive);
}
