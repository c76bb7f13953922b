/*
 * Opens the content folder's SQLite file, turns on foreign keys and write-ahead logging, and
 * brings the tables up to kSchema. Any failing step throws out of the constructor, so a
 * constructed Database holds an open connection.
 */
#include "store/Database.h"

#include "store/Statement.h"

#include <stdexcept>
#include <string>

namespace guideserver {

namespace {

// Passwords are kept only as salted PBKDF2 digests, access tokens only as
// SHA-256 digests.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE,
    email TEXT NOT NULL DEFAULT '',
    password_hash BLOB NOT NULL,
    password_salt BLOB NOT NULL,
    avatar TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS accounts_by_email ON accounts(email);
CREATE TABLE IF NOT EXISTS access_tokens (
    token_hash BLOB PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS guide_comments (
    id INTEGER PRIMARY KEY,
    guide_id INTEGER NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    content TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS guide_comments_by_guide ON guide_comments(guide_id, id);
CREATE TABLE IF NOT EXISTS poi_comments (
    id INTEGER PRIMARY KEY,
    poi_id INTEGER NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    comment TEXT NOT NULL,
    star INTEGER NOT NULL CHECK (star BETWEEN 0 AND 10),
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS poi_comments_by_poi ON poi_comments(poi_id, id);
CREATE TABLE IF NOT EXISTS feedback (
    id INTEGER PRIMARY KEY,
    client_id TEXT NOT NULL,
    device_id TEXT NOT NULL,
    username TEXT NOT NULL DEFAULT '',
    content TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
)sql";

} // namespace

Database::Database(const std::filesystem::path &path)
{
    // sqlite3_open can hand back a handle even when it fails, so the message is read from that
    // handle before it is closed.
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("database " + path.string() + ": " + message);
    }
    // Waits up to 5000 ms for a lock held by another connection instead of failing at once with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
    execute("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
    createSchema();
}

Database::~Database()
{
    sqlite3_close(db_);
}

void Database::execute(const char *sql)
{
    char *error = nullptr;
    // sqlite3_exec runs every statement in the text, so the whole schema goes in one call. The
    // error text is allocated by SQLite and is freed here before the throw.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

void Database::createSchema()
{
    // Content folders made before accounts had e-mail addresses.
    if (hasColumn("accounts", "id") && !hasColumn("accounts", "email"))
        execute("ALTER TABLE accounts ADD COLUMN email TEXT NOT NULL DEFAULT ''");
    // Runs after the column check because kSchema's accounts_by_email index needs the email
    // column, and CREATE TABLE IF NOT EXISTS leaves an existing accounts table as it is.
    execute(kSchema);
}

bool Database::hasColumn(const char *table, const char *column)
{
    return Statement(db_, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2").bind(1, table).bind(2, column).step();
}

} // namespace guideserver
