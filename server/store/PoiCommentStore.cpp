/*
 * Keeps POI comments on the shared connection. The public methods take the mutex, while insert and
 * stored expect the caller to hold it already. addAll and replace wrap their writes in one
 * Transaction, so a throw rolls all of them back. page, own and summary read rows joined with the
 * author's name and avatar.
 */
#include "store/PoiCommentStore.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <limits>

namespace guideserver {

namespace {

// commentAt reads these by index: id 0, poi 1, account 2, username 3, avatar 4, comment 5, star 6,
// time 7.
constexpr const char *kColumns = "SELECT poi_comments.id, poi_id, account_id, username, avatar, comment, star, "
                                 "poi_comments.created_at FROM poi_comments JOIN accounts ON "
                                 "accounts.id = poi_comments.account_id ";

PoiComment commentAt(const Statement &row)
{
    return {row.integer(0), row.integer(1), row.integer(2), row.text(3),
            row.text(4),    row.text(5),    row.integer(6), row.integer(7)};
}

std::string query(const char *condition)
{
    return std::string(kColumns) + condition;
}

} // namespace

PoiCommentStore::PoiCommentStore(Database &database)
    : database_(database)
{
}

// Throws when no id row comes back, for example when a star outside 0 to 10 fails the CHECK. The
// throw leaves the caller's Transaction uncommitted, so its destructor rolls it back.
std::int64_t PoiCommentStore::insert(const PoiComment &comment)
{
    Statement made(database_.handle(), "INSERT INTO poi_comments (poi_id, account_id, comment, star, created_at) "
                                       "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id");
    if (!made.bind(1, comment.poiId)
             .bind(2, comment.accountId)
             .bind(3, comment.comment)
             .bind(4, comment.star)
             .bind(5, comment.addTime)
             .step())
        throw std::runtime_error("database: cannot store a POI comment");
    return made.integer(0);
}

void PoiCommentStore::addAll(const std::vector<PoiComment> &comments)
{
    std::lock_guard lock(mutex_);
    Transaction transaction(database_.handle());
    for (const PoiComment &comment : comments)
        insert(comment);
    transaction.commit();
}

PoiComment PoiCommentStore::replace(const PoiComment &comment)
{
    std::lock_guard lock(mutex_);
    Transaction transaction(database_.handle());
    // The new row first: the earlier one may hold the highest id, which a row
    // inserted after its removal would take again.
    const std::int64_t id = insert(comment);
    Statement earlier(database_.handle(),
                      "DELETE FROM poi_comments WHERE poi_id = ?1 AND account_id = ?2 AND id <> ?3");
    // Removing every row of the POI and account except the new id leaves exactly one row for the
    // pair, however many samples addAll stored.
    earlier.bind(1, comment.poiId).bind(2, comment.accountId).bind(3, id).run();
    transaction.commit();
    // Read after commit and still under the lock, so the answer carries the joined username and
    // avatar.
    return stored(id);
}

PoiComment PoiCommentStore::stored(std::int64_t id)
{
    Statement row(database_.handle(), query("WHERE poi_comments.id = ?1").c_str());
    row.bind(1, id).step();
    return commentAt(row);
}

std::vector<PoiComment> PoiCommentStore::page(std::int64_t poiId, std::int64_t maxId, std::int64_t count)
{
    // A plain upper bound keeps the search on the (poi_id, id) index.
    const std::int64_t bound = maxId > 0 ? maxId : std::numeric_limits<std::int64_t>::max();
    std::lock_guard lock(mutex_);
    Statement rows(database_.handle(),
                   query("WHERE poi_id = ?1 AND poi_comments.id <= ?2 ORDER BY poi_comments.id DESC LIMIT ?3").c_str());
    // The bound is inclusive, so a next page asked for with the last id already received would
    // repeat that comment. count goes to LIMIT as given.
    rows.bind(1, poiId).bind(2, bound).bind(3, count);
    std::vector<PoiComment> comments;
    while (rows.step())
        comments.push_back(commentAt(rows));
    return comments;
}

std::optional<PoiComment> PoiCommentStore::own(std::int64_t poiId, std::int64_t accountId)
{
    std::lock_guard lock(mutex_);
    Statement row(database_.handle(),
                  query("WHERE poi_id = ?1 AND account_id = ?2 ORDER BY poi_comments.id DESC LIMIT 1").c_str());
    // Newest first with LIMIT 1, so when samples left several comments by the account, the latest
    // one is answered.
    if (!row.bind(1, poiId).bind(2, accountId).step())
        return std::nullopt;
    return commentAt(row);
}

PoiCommentSummary PoiCommentStore::summary(std::int64_t poiId)
{
    std::lock_guard lock(mutex_);
    // IFNULL turns AVG's NULL for no rows into 0. Stars 4 and 7 give count 2 and mean 5.5, as AVG
    // over integers yields a real.
    Statement row(database_.handle(), "SELECT COUNT(*), IFNULL(AVG(star), 0) FROM poi_comments WHERE poi_id = ?1");
    row.bind(1, poiId).step();
    return {row.integer(0), row.real(1)};
}

bool PoiCommentStore::isEmpty()
{
    std::lock_guard lock(mutex_);
    return !Statement(database_.handle(), "SELECT 1 FROM poi_comments LIMIT 1").step();
}

} // namespace guideserver
