#include "store/FeedbackStore.h"

#include "store/Database.h"

#include <sqlite3.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace guideserver {

namespace {

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

StatementPtr prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    return {statement, &sqlite3_finalize};
}

std::string column(sqlite3_stmt *statement, int index)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    return text ? std::string(text, sqlite3_column_bytes(statement, index)) : std::string();
}

} // namespace

FeedbackStore::FeedbackStore(Database &database)
    : database_(database)
{
}

void FeedbackStore::add(const Entry &entry)
{
    std::lock_guard lock(mutex_);
    StatementPtr insert = prepare(
        database_.handle(), "INSERT INTO feedback (client_id, device_id, content, created_at) VALUES (?, ?, ?, ?)");
    int index = 0;
    for (const std::string *text : {&entry.clientId, &entry.deviceId, &entry.content})
        sqlite3_bind_text(insert.get(), ++index, text->data(), int(text->size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.get(), ++index, std::time(nullptr));
    if (sqlite3_step(insert.get()) != SQLITE_DONE)
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(database_.handle()));
}

std::vector<FeedbackStore::Entry> FeedbackStore::all()
{
    std::lock_guard lock(mutex_);
    StatementPtr select = prepare(database_.handle(), "SELECT client_id, device_id, content FROM feedback ORDER BY id");
    std::vector<Entry> entries;
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        entries.push_back({column(select.get(), 0), column(select.get(), 1), column(select.get(), 2)});
    return entries;
}

} // namespace guideserver
