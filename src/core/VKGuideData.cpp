#include "core/VKGuideData.h"

#include "core/GuideFiles.h"
#include "core/UpdateStamp.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideCategory.h"
#include "platform/foundation/Queues.h"
#include "platform/foundation/Value.h"
#include "platform/net/NetworkHold.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <future>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

using platform::foundation::intValue;

namespace {

constexpr qsizetype kNewestCount = 12;
constexpr int kAllCategories = -1;
constexpr int kNewestOrder = 1;
constexpr int kCategoryOrder = 2;

const UpdateStamp &lastUpdate()
{
    static const UpdateStamp stamp(QStringLiteral("lastUpdateTime_Guide"));
    return stamp;
}

// The catalogue request's "modified": whole seconds from the epoch to the
// last answered refresh; 0 asks for the whole catalogue.
int modifiedSinceLastUpdate()
{
    const qint64 seconds = std::abs(lastUpdate().msSinceEpoch().value_or(0) / 1000);
    return int(std::min<qint64>(seconds, std::numeric_limits<int>::max()));
}

qint64 updateTimeOf(const VKGuide &guide)
{
    return intValue(guide.guideUpdateTime);
}

bool sameId(const VKGuide &a, const VKGuide &b)
{
    return a.guideId == b.guideId;
}

// Legacy reader states are named after the guide's pinyin, which comes from
// the server: readerStateArchive refuses a name that is not one plain file name.
void removeLegacyReaderStatesOfDownloads()
{
    for (const auto &guide : VKDownloadData::sharedInstance().getDownloadGuideList()) {
        const QString path = GuideFiles::readerStateArchive(guide->guideNamePy + QStringLiteral(".plist"));
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
}

bool matchesKey(const VKGuide &guide, const QString &upperKey)
{
    for (const QString *field : {&guide.guideName, &guide.guideNameEn, &guide.guideNamePy, &guide.guideCountryName,
                                 &guide.guideCountryNameEn, &guide.guideCountryNamePy, &guide.guideType}) {
        if (field->toUpper().contains(upperKey))
            return true;
    }
    return false;
}

// The archive read ahead for the shared instance, until that is made.
VKGuideData::ArchiveReading &archiveReadAhead()
{
    static VKGuideData::ArchiveReading ahead;
    return ahead;
}

bool &sharedInstanceMade()
{
    static bool made = false;
    return made;
}

} // namespace

VKGuideData &VKGuideData::sharedInstance()
{
    static VKGuideData data = [] {
        sharedInstanceMade() = true;
        ArchiveReading &ahead = archiveReadAhead();
        return ahead.whole.valid() ? VKGuideData(std::move(ahead)) : VKGuideData();
    }();
    return data;
}

void VKGuideData::readArchiveAhead()
{
    ArchiveReading &ahead = archiveReadAhead();
    if (!sharedInstanceMade() && !ahead.whole.valid())
        ahead = readArchive();
}

VKGuideData::ArchiveReading VKGuideData::readArchive()
{
    auto newest = std::make_shared<std::promise<VKGuideList>>();
    ArchiveReading reading;
    reading.newest = newest->get_future();
    reading.whole = std::async(std::launch::async, [newest, asked = reading.readWhole.get_future()] {
        VKGuideList whole = VKGuide::getGuideListFromCatche(kNewestCount, [&](const VKGuideList &first) {
            newest->set_value(first);
            asked.wait();
        });
        // The file's parsed tree, many times the size of the guides, is gone:
        // its pages go back to the system rather than stay with this thread.
        malloc_trim(0);
        return whole;
    });
    return reading;
}

void VKGuideData::endArchiveReading()
{
    if (sharedInstanceMade()) {
        VKGuideData &data = sharedInstance();
        if (data.whole_.valid()) {
            data.readWholeArchive();
            data.whole_.wait();
        }
        return;
    }
    // Let go unasked: its promise breaks first, so its thread reads on to
    // the end, which the future's going waits for.
    const ArchiveReading dropped = std::move(archiveReadAhead());
}

VKGuideData::VKGuideData()
{
    adopt(VKGuide::getGuideListFromCatche());
}

VKGuideData::VKGuideData(ArchiveReading reading)
    : allGuideArray_(reading.newest.get())
    , whole_(std::move(reading.whole))
    , readWhole_(std::move(reading.readWhole))
{
    if (allGuideArray_.isEmpty())
        completeCatalogue();
}

void VKGuideData::adopt(VKGuideList archived)
{
    allGuideArray_ = std::move(archived);
    if (allGuideArray_.isEmpty()) {
        saveDataToCache();
        lastUpdate().setNever();
    }
}

void VKGuideData::readWholeArchive()
{
    if (whole_.valid() && !std::exchange(wholeAsked_, true))
        readWhole_.set_value();
}

void VKGuideData::completeCatalogue()
{
    if (!whole_.valid())
        return;
    readWholeArchive();
    adopt(whole_.get());
}

// The newest guides may be all of the catalogue read so far: the refresh,
// which looks at the whole, waits (as its request would) while the network
// is held.
VKGuideList VKGuideData::getNewestGuidesListWithSuccessBlock(GuidesCallback successBlock,
                                                             std::function<void()> finished)
{
    loadWhenEmpty();
    platform::net::NetworkHold::whenFree(QCoreApplication::instance(), [this, successBlock = std::move(successBlock),
                                                                        finished = std::move(finished)]() mutable {
        refreshNewest(std::move(successBlock), std::move(finished));
    });
    return newestList();
}

// The refresh after the launch would otherwise hold the main thread while the
// rest of the catalogue is read, just after the first paint.
void VKGuideData::whenCatalogueComplete(std::function<void()> work)
{
    if (!whole_.valid()) {
        work();
        return;
    }
    readWholeArchive();
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(kWholeReadPollMs);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, alive = std::weak_ptr<bool>(alive_), work] {
        if (!alive.expired() && whole_.valid() && whole_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        poll->deleteLater();
        poll->stop();
        if (alive.expired())
            return;
        completeCatalogue();
        work();
    });
    poll->start();
}

void VKGuideData::refreshNewest(GuidesCallback successBlock, std::function<void()> finished)
{
    whenCatalogueComplete([this, successBlock = std::move(successBlock), finished = std::move(finished)] {
        refreshNewestOfWhole(successBlock, finished);
    });
}

void VKGuideData::refreshNewestOfWhole(GuidesCallback successBlock, std::function<void()> finished)
{
    int modified = modifiedSinceLastUpdate();
    if (anyGuideLacksZip()) {
        removeLegacyReaderStatesOfDownloads();
        modified = 0;
    }
    refresh(
        kNewestOrder, modified, [this] { return newestList(); }, std::move(successBlock), true, std::move(finished));
}

VKGuideList VKGuideData::getGuidesListbyCategory(const VKGuideCategory &category, GuidesCallback successBlock)
{
    completeCatalogue();
    loadWhenEmpty();
    const qint64 categoryId = intValue(category.categoryId);
    refresh(
        kCategoryOrder, modifiedSinceLastUpdate(), [this, categoryId] { return guidesOfCategory(categoryId); },
        std::move(successBlock), false);
    return guidesOfCategory(categoryId);
}

VKGuideList VKGuideData::getGuidesListByKey(const QString &key)
{
    completeCatalogue();
    if (allGuideArray_.isEmpty() || key.isEmpty())
        return allGuideArray_;
    const QString upperKey = key.toUpper();
    VKGuideList found;
    std::copy_if(allGuideArray_.cbegin(), allGuideArray_.cend(), std::back_inserter(found),
                 [&upperKey](const auto &guide) { return matchesKey(*guide, upperKey); });
    return found;
}

VKGuideList VKGuideData::getRelationGuidesWithId(GuideId guideId)
{
    const auto guide = getGuideById(guideId);
    if (!guide)
        return {};
    const VKGuideList &downloads = VKDownloadData::sharedInstance().getDownloadGuideList();
    VKGuideList related;
    for (const QString &otherId : guide->otherGuideArray) {
        const auto other = getGuideById(GuideId::fromValue(otherId));
        if (!other)
            continue;
        const qsizetype before = related.size();
        std::copy_if(downloads.cbegin(), downloads.cend(), std::back_inserter(related),
                     [&other](const auto &downloaded) { return sameId(*downloaded, *other); });
        if (related.size() == before)
            related.append(other);
    }
    return related;
}

std::shared_ptr<VKGuide> VKGuideData::getGuideById(GuideId guideId)
{
    completeCatalogue();
    if (allGuideArray_.isEmpty())
        loadDataFromCatche();
    // Ids are matched as 32-bit numbers, as the catalogue always has.
    const auto found = std::find_if(allGuideArray_.cbegin(), allGuideArray_.cend(), [guideId](const auto &guide) {
        return qint32(guide->guideId.value()) == qint32(guideId.value());
    });
    return found == allGuideArray_.cend() ? nullptr : *found;
}

void VKGuideData::refreshDataWithArray(const VKGuideList &guides)
{
    completeCatalogue();
    QSet<qint64> answered;
    answered.reserve(guides.size());
    for (const auto &guide : guides)
        answered.insert(guide->guideId.value());
    const auto replaced =
        std::stable_partition(allGuideArray_.begin(), allGuideArray_.end(),
                              [&answered](const auto &guide) { return !answered.contains(guide->guideId.value()); });
    // Let go on the pool: freeing a whole catalogue's records took longer
    // than the merge itself. Records still held elsewhere live on.
    platform::foundation::onGlobal(
        [gone = VKGuideList(std::make_move_iterator(replaced), std::make_move_iterator(allGuideArray_.end()))] {});
    allGuideArray_.erase(replaced, allGuideArray_.end());
    allGuideArray_.append(guides);
}

void VKGuideData::saveDataToCache()
{
    completeCatalogue();
    VKGuide::saveDataToCatche(allGuideArray_);
}

void VKGuideData::loadDataFromCatche()
{
    completeCatalogue();
    allGuideArray_ = VKGuide::getGuideListFromCatche();
}

void VKGuideData::loadWhenEmpty()
{
    if (allGuideArray_.isEmpty())
        loadDataFromCatche();
    if (allGuideArray_.isEmpty())
        lastUpdate().setNever();
}

void VKGuideData::refresh(int orderType, int modified, std::function<VKGuideList()> shown, GuidesCallback callback,
                          bool reloadOnFailure, std::function<void()> finished)
{
    // The last copy of this guard going tells the caller the refresh is over.
    Asker asker{std::move(shown), std::move(callback), reloadOnFailure,
                std::shared_ptr<void>(nullptr, [finished = std::move(finished)](void *) {
                    if (finished)
                        finished();
                })};
    // Start-up asks for the newest list again once the categories are
    // answered: it joins the request in flight rather than pay for another.
    if (flight_) {
        flight_->push_back(std::move(asker));
        return;
    }
    flight_ = std::make_shared<Flight>();
    flight_->push_back(std::move(asker));
    send(orderType, modified);
}

void VKGuideData::send(int orderType, int modified)
{
    // The client lets go of both callbacks once the request is over, answered
    // or not; a flight still in the air then ends, and its askers hear only
    // that it is over.
    const std::shared_ptr<void> landing(
        nullptr, [this, flight = std::weak_ptr<Flight>(flight_), alive = std::weak_ptr<bool>(alive_)](void *) {
            if (!alive.expired() && flight_ && flight_ == flight.lock())
                land();
        });
    VKGuide::getAllGuideListWithCatoryId(
        kAllCategories, false, orderType, modified, [this, landing](const VKGuideList &answer) { answered(answer); },
        [this, landing](const VKAPIError &) { failed(); });
}

VKGuideData::Flight VKGuideData::land()
{
    Flight askers = flight_ ? std::move(*flight_) : Flight();
    flight_.reset();
    return askers;
}

// The flight is over before any asker hears of it: a refresh asked from a
// callback sends a request of its own.
void VKGuideData::answered(const VKGuideList &answer)
{
    const Flight askers = land();
    const bool changed = !answer.isEmpty();
    if (changed) {
        mergeAnswer(answer);
        // Written on the store's write thread: a catalogue of thousands of
        // guides takes longer than the main thread may stall. Readings of the
        // archive wait for it.
        VKGuide::saveDataToCatcheLater(allGuideArray_);
    }
    for (const Asker &asker : askers)
        if (asker.callback)
            asker.callback(asker.shown(), changed);
    lastUpdate().setNow();
}

void VKGuideData::failed()
{
    const Flight askers = land();
    if (std::any_of(askers.cbegin(), askers.cend(), [](const Asker &asker) { return asker.reloadOnFailure; }))
        loadDataFromCatche();
    for (const Asker &asker : askers)
        if (asker.callback)
            asker.callback(asker.shown(), false);
}

void VKGuideData::mergeAnswer(const VKGuideList &guides)
{
    refreshDataWithArray(guides);
    // Each time read once, not once per comparison.
    std::vector<std::pair<qint64, std::shared_ptr<VKGuide>>> byTime;
    byTime.reserve(size_t(allGuideArray_.size()));
    for (auto &guide : allGuideArray_)
        byTime.emplace_back(updateTimeOf(*guide), std::move(guide));
    std::stable_sort(byTime.begin(), byTime.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < allGuideArray_.size(); ++i)
        allGuideArray_[i] = std::move(byTime[size_t(i)].second);
}

bool VKGuideData::anyGuideLacksZip() const
{
    return std::any_of(allGuideArray_.cbegin(), allGuideArray_.cend(),
                       [](const auto &guide) { return guide->zipFilePath.isEmpty(); });
}

VKGuideList VKGuideData::newestList() const
{
    return allGuideArray_.size() < kNewestCount ? VKGuideList() : allGuideArray_.first(kNewestCount);
}

VKGuideList VKGuideData::guidesOfCategory(qint64 categoryId) const
{
    VKGuideList guides;
    std::copy_if(allGuideArray_.cbegin(), allGuideArray_.cend(), std::back_inserter(guides),
                 [categoryId](const auto &guide) { return intValue(guide->guideCategoryId) == categoryId; });
    return guides;
}
