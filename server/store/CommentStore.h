#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace guideserver {

class Database;

// A guide comment with its author's name and picture (a path under the
// served files; empty when the author has none).
struct GuideComment {
    std::int64_t id = 0;
    std::int64_t accountId = 0;
    std::string username;
    std::string avatar;
    std::string content;
    std::int64_t addTime = 0;
};

// Which comments of a guide a page holds; a bound of 0 or less is no bound.
struct CommentPage {
    std::int64_t guideId = 0;
    std::int64_t count = 10;
    std::int64_t maxId = 0;   // inclusive upper bound
    std::int64_t sinceId = 0; // exclusive lower bound
    std::int64_t page = 1;    // counted from 1, in pages of `count`
};

// The guides' comments, newest (highest id) first.
class CommentStore {
public:
    explicit CommentStore(Database &database);

    // Stores the content as it came and answers the stored comment.
    GuideComment add(std::int64_t guideId, std::int64_t accountId, const std::string &content, std::int64_t addTime);
    std::vector<GuideComment> page(const CommentPage &page);
    bool isEmpty();

private:
    Database &database_;
    std::mutex mutex_;
};

} // namespace guideserver
