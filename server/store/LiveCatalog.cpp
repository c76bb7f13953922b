#include "store/LiveCatalog.h"

#include "content/ContentPaths.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

namespace guideserver {

namespace {

// The archive's modification time, moved to now and at least one second on,
// as its Last-Modified counts whole seconds.
void touchArchive(const std::filesystem::path &archive, std::int64_t now)
{
    std::error_code error;
    const auto before = std::filesystem::last_write_time(archive, error);
    if (error)
        return;
    const auto wanted = std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(now))));
    std::filesystem::last_write_time(
        archive, std::max<std::filesystem::file_time_type>(wanted, before + std::chrono::seconds(1)), error);
}

// What an editor writes about a new edition. Each edition takes the note after
// the current one, so two editions in a row never read alike.
constexpr std::array<std::string_view, 3> kEditionNotes = {
    "新增景点介绍，修正地图标注。",
    "更新了交通和门票信息，补充了几家当地餐馆。",
    "修正了部分景点的开放时间，新增一条夜游路线。",
};

std::string nextEditionNote(const std::string &current)
{
    const auto found = std::find(kEditionNotes.begin(), kEditionNotes.end(), current);
    const auto next = found == kEditionNotes.end() ? kEditionNotes.begin() : std::next(found);
    return std::string(next == kEditionNotes.end() ? kEditionNotes.front() : *next);
}

} // namespace

LiveCatalog::LiveCatalog(Catalog catalog, std::filesystem::path filesRoot)
    : filesRoot_(std::move(filesRoot))
    , allTopics_(catalog.topics)
{
    catalog_ = std::make_shared<const Catalog>(std::move(catalog));
}

std::shared_ptr<const Catalog> LiveCatalog::snapshot() const
{
    std::lock_guard lock(mutex_);
    return catalog_;
}

bool LiveCatalog::publish(int guideId, std::int64_t now)
{
    std::lock_guard lock(mutex_);
    auto changed = std::make_shared<Catalog>(*catalog_);
    const auto guide = std::find_if(changed->guides.begin(), changed->guides.end(),
                                    [guideId](const Guide &candidate) { return candidate.id == guideId; });
    if (guide == changed->guides.end())
        return false;
    // Later than the last edition even when published twice in one second.
    guide->updateTime = std::max(now, guide->updateTime + 1);
    guide->updateLog = nextEditionNote(guide->updateLog);
    touchArchive(filesRoot_ / paths::guideArchive(guideId), guide->updateTime);
    catalog_ = std::move(changed);
    return true;
}

void LiveCatalog::limitTopics(std::size_t count)
{
    std::lock_guard lock(mutex_);
    auto changed = std::make_shared<Catalog>(*catalog_);
    changed->topics.assign(allTopics_.begin(), allTopics_.begin() + std::min(count, allTopics_.size()));
    catalog_ = std::move(changed);
}

} // namespace guideserver
