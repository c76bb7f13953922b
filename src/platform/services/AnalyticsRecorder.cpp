/*
 * Records usage events, timed events and page durations by appending one compact JSON object per
 * line to analytics.jsonl in the caches folder, each stamped with the time of writing in
 * milliseconds. A single mutex guards both the page start times and the file, so lines written
 * from different threads of this program do not interleave and each beginPage and endPage pair
 * sees a consistent map.
 */
#include "platform/services/AnalyticsRecorder.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Logging.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace platform::services {

namespace {

// Held around every change to pageStarts and around every append.
std::mutex mutex;
// Maps a page name to its start time in milliseconds; there is one start per name.
QHash<QString, qint64> pageStarts;

// Call with the mutex held.
void append(QJsonObject entry)
{
    // The time of writing is added here and replaces any "at" the entry already holds.
    entry.insert(QStringLiteral("at"), foundation::Clock::nowMs());
    QFile file(foundation::Folders::caches() + QStringLiteral("/analytics.jsonl"));
    // The file is reopened for each line; when it will not open, that entry is lost after one
    // warning.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcServices, "AnalyticsRecorder: cannot write %s", qPrintable(file.fileName()));
        return;
    }
    file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

// The first parameter is the application key, and it is not recorded.
void AnalyticsRecorder::start(const QString &, int policy, const QString &channel)
{
    // The application key identifies us to a service that is not there; it is
    // a secret and stays out of the file.
    std::lock_guard lock(mutex);
    append({{"kind", "start"}, {"policy", policy}, {"channel", channel}});
}

void AnalyticsRecorder::event(const QString &name)
{
    std::lock_guard lock(mutex);
    append({{"kind", "event"}, {"name", name}});
}

void AnalyticsRecorder::event(const QString &name, const QString &label)
{
    std::lock_guard lock(mutex);
    append({{"kind", "event"}, {"name", name}, {"label", label}});
}

void AnalyticsRecorder::endEvent(const QString &name, const QString &label)
{
    std::lock_guard lock(mutex);
    append({{"kind", "eventEnd"}, {"name", name}, {"label", label}});
}

void AnalyticsRecorder::beginPage(const QString &name)
{
    std::lock_guard lock(mutex);
    // A second beginPage before the endPage replaces the start, so the time is measured from the
    // latest one.
    pageStarts.insert(name, foundation::Clock::nowMs());
}

void AnalyticsRecorder::endPage(const QString &name)
{
    std::lock_guard lock(mutex);
    const auto it = pageStarts.constFind(name);
    if (it == pageStarts.constEnd())
        return;
    // For example, a page begun at 10000 and ended at 12500 is recorded with durationMs 2500.
    const qint64 durationMs = foundation::Clock::nowMs() - *it;
    // The start is erased, so a second endPage for the same name is dropped.
    pageStarts.erase(it);
    append({{"kind", "page"}, {"name", name}, {"durationMs", durationMs}});
}

void AnalyticsRecorder::checkUpdate()
{
    std::lock_guard lock(mutex);
    append({{"kind", "checkUpdate"}});
}

} // namespace platform::services
