#pragma once

#include "content/Catalog.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

namespace guideserver {

// The catalogue as the workers answer it. Each request reads one snapshot;
// publishing a new edition of a guide swaps in a changed copy, so a request
// never sees half an edition.
class LiveCatalog {
public:
    LiveCatalog(Catalog catalog, std::filesystem::path filesRoot);

    std::shared_ptr<const Catalog> snapshot() const;

    // A newer edition of the guide: updated at now (seconds since 1970), with
    // a new update log, and its archive's modification time moved on so that
    // its validators change. False when there is no such guide.
    bool publish(int guideId, std::int64_t now);
    // Serves only the first count of the catalogue's own promoted topics
    // (all of them when it has fewer).
    void limitTopics(std::size_t count);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Catalog> catalog_;
    std::filesystem::path filesRoot_;
    // The topics the server started with, so a limit can be raised again.
    std::vector<Topic> allTopics_;
};

} // namespace guideserver
