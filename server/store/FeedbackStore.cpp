/*
 * Appends feedback entries stamped with the current time and reads them all back in insertion
 * order, each call under the store's mutex.
 */
#include "store/FeedbackStore.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <ctime>

namespace guideserver {

FeedbackStore::FeedbackStore(Database &database)
    : database_(database)
{
}

void FeedbackStore::add(const Entry &entry)
{
    std::lock_guard lock(mutex_);
    // The time is taken here in whole seconds rather than from the entry, and the username column
    // keeps its default.
    Statement(database_.handle(),
              "INSERT INTO feedback (client_id, device_id, content, created_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, entry.clientId)
        .bind(2, entry.deviceId)
        .bind(3, entry.content)
        .bind(4, std::int64_t(std::time(nullptr)))
        .run();
}

std::vector<FeedbackStore::Entry> FeedbackStore::all()
{
    std::lock_guard lock(mutex_);
    Statement select(database_.handle(), "SELECT client_id, device_id, content FROM feedback ORDER BY id");
    std::vector<Entry> entries;
    while (select.step())
        entries.push_back({select.text(0), select.text(1), select.text(2)});
    return entries;
}

} // namespace guideserver
