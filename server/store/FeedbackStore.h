#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace guideserver {

class Database;

// What the program's feedback form posts, kept in the order it came.
class FeedbackStore {
public:
    struct Entry {
        std::string clientId;
        std::string deviceId;
        std::string content;
    };

    explicit FeedbackStore(Database &database);

    void add(const Entry &entry);
    std::vector<Entry> all();

private:
    Database &database_;
    std::mutex mutex_;
};

} // namespace guideserver
