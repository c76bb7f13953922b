#pragma once

#include <filesystem>

struct sqlite3;

namespace guideserver {

// The server's own records (guide and POI comments, accounts, feedback) in
// SQLite inside the content folder. Every statement that takes outside
// values binds them as parameters; none is assembled from text.
class Database {
public:
    explicit Database(const std::filesystem::path &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // For the record stores; SQLite serialises calls from several threads.
    sqlite3 *handle() const { return db_; }

private:
    void execute(const char *sql);
    void createSchema();
    bool hasColumn(const char *table, const char *column);

    sqlite3 *db_ = nullptr;
};

} // namespace guideserver
