/*
 * Wraps one sqlite3_stmt. The constructor prepares it or throws, the destructor finalises it, and
 * copying is deleted so the handle is finalised once. Values are bound with chained bind calls,
 * then step() moves to a row and the column readers read that current row.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace guideserver {

// One prepared statement, its values bound as parameters.
class Statement {
public:
    using Blob = std::vector<unsigned char>;

    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const std::string &text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be gone before step().
        // Passing the size keeps embedded zero bytes.
        sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int index, const Blob &blob)
    {
        sqlite3_bind_blob(statement_, index, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int index, std::int64_t number)
    {
        sqlite3_bind_int64(statement_, index, number);
        return *this;
    }
    // step() answers only whether a row came, so finishing and failing both read as false. run()
    // instead throws unless the statement finished.
    bool step() { return sqlite3_step(statement_) == SQLITE_ROW; }
    void run()
    {
        if (sqlite3_step(statement_) != SQLITE_DONE)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(sqlite3_db_handle(statement_)));
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    std::string text(int column) const
    {
        const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        // A NULL column reads as an empty string.
        return value ? value : "";
    }
    Blob blob(int column) const
    {
        const auto *data = static_cast<const unsigned char *>(sqlite3_column_blob(statement_, column));
        return Blob(data, data + sqlite3_column_bytes(statement_, column));
    }

private:
    sqlite3_stmt *statement_ = nullptr;
};

} // namespace guideserver
