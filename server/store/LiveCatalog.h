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

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Catalog> catalog_;
    std::filesystem::path filesRoot_;
};

} // namespace guideserver
