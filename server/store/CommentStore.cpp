/*
 * Stores and lists guide comments on the shared SQLite connection, and each call holds the store's
 * mutex so its statements don't interleave with another thread's on this store. Both add and page
 * read rows through the same kColumns list and commentAt, so the joined author name and avatar
 * come back in the same shape.
 */
#include "store/CommentStore.h"

#include "store/Database.h"
#include "store/Statement.h"

namespace guideserver {

namespace {

// commentAt reads these by index: id 0, account 1, username 2, avatar 3, content 4, time 5. The
// trailing space lets a WHERE clause be appended directly.
constexpr const char *kColumns = "SELECT guide_comments.id, account_id, username, avatar, content, "
                                 "guide_comments.created_at FROM guide_comments JOIN accounts ON "
                                 "accounts.id = guide_comments.account_id ";

GuideComment commentAt(const Statement &row)
{
    return {row.integer(0), row.integer(1), row.text(2), row.text(3), row.text(4), row.integer(5)};
}

} // namespace

CommentStore::CommentStore(Database &database)
    : database_(database)
{
}

GuideComment CommentStore::add(std::int64_t guideId, std::int64_t accountId, const std::string &content,
                               std::int64_t addTime)
{
    std::lock_guard lock(mutex_);
    std::int64_t id = 0;
    {
        Statement made(database_.handle(), "INSERT INTO guide_comments (guide_id, account_id, content, created_at) "
                                           "VALUES (?1, ?2, ?3, ?4) RETURNING id");
        if (!made.bind(1, guideId).bind(2, accountId).bind(3, content).bind(4, addTime).step())
            throw std::runtime_error("database: cannot store a comment");
        id = made.integer(0);
    }
    Statement stored(database_.handle(), (std::string(kColumns) + "WHERE guide_comments.id = ?1").c_str());
    stored.bind(1, id).step();
    return commentAt(stored);
}

std::vector<GuideComment> CommentStore::page(const CommentPage &page)
{
    // A count of 0 or less falls back to the default of 10. Page 3 with count 10 skips 20 rows,
    // and page 1 or less skips none.
    const std::int64_t count = page.count > 0 ? page.count : CommentPage().count;
    const std::int64_t skipped = page.page > 1 ? (page.page - 1) * count : 0;
    std::lock_guard lock(mutex_);
    Statement rows(database_.handle(),
                   (std::string(kColumns)
                    + "WHERE guide_id = ?1 AND (?2 <= 0 OR guide_comments.id <= ?2) AND guide_comments.id > ?3 "
                      "ORDER BY guide_comments.id DESC LIMIT ?4 OFFSET ?5")
                       .c_str());
    // A maxId of 0 or less switches the upper bound off through ?2 <= 0, and a sinceId of 0 keeps
    // every positive id.
    rows.bind(1, page.guideId).bind(2, page.maxId).bind(3, page.sinceId).bind(4, count).bind(5, skipped);
    std::vector<GuideComment> comments;
    while (rows.step())
        comments.push_back(commentAt(rows));
    return comments;
}

bool CommentStore::isEmpty()
{
    std::lock_guard lock(mutex_);
    return !Statement(database_.handle(), "SELECT 1 FROM guide_comments LIMIT 1").step();
}

} // namespace guideserver
