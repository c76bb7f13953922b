#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace guideserver {

class Database;

// A POI comment with its author's name and picture (a path under the served
// files; empty when the author has none). The star is 0 to 10, two to a star.
struct PoiComment {
    std::int64_t id = 0;
    std::int64_t poiId = 0;
    std::int64_t accountId = 0;
    std::string username;
    std::string avatar;
    std::string comment;
    std::int64_t star = 0;
    std::int64_t addTime = 0;
};

struct PoiCommentSummary {
    std::int64_t count = 0;
    double meanStar = 0; // 0 without comments
};

// The POIs' comments, newest (highest id) first, paged by id rather than by
// position so that a late page costs what the first does.
class PoiCommentStore {
public:
    static constexpr std::int64_t kLowestStar = 0;
    static constexpr std::int64_t kHighestStar = 10;

    explicit PoiCommentStore(Database &database);

    // Adds comments as they are, an author's earlier ones kept (samples), in one transaction.
    void addAll(const std::vector<PoiComment> &comments);
    // Stores the comment as it came, as the account's only one on the POI,
    // under a new id; answers the stored comment.
    PoiComment replace(const PoiComment &comment);
    // At most count comments of the POI, newest first, with ids up to maxId
    // (inclusive) when maxId is above 0.
    std::vector<PoiComment> page(std::int64_t poiId, std::int64_t maxId, std::int64_t count);
    std::optional<PoiComment> own(std::int64_t poiId, std::int64_t accountId);
    PoiCommentSummary summary(std::int64_t poiId);
    bool isEmpty();

private:
    std::int64_t insert(const PoiComment &comment);
    PoiComment stored(std::int64_t id);

    Database &database_;
    std::mutex mutex_;
};

} // namespace guideserver
