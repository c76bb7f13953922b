/*
 * Keeps cached files under a folder in Caches, one file per key, named by the key's SHA-1, and
 * runs writes and removals in order on one serial queue. PendingChanges records, for each path,
 * the latest change asked for and numbers it. read, contains and writtenAtMs answer from that
 * record before the disk, so a caller sees its own write or removal at once. When a queued job
 * ends, its record is dropped unless a later change to the same path has replaced it. Once the
 * queue has drained, lookups for earlier changes read the disk.
 */
#include "platform/net/DiskCache.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Queues.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <functional>
#include <mutex>
#include <optional>

namespace platform::net {

namespace {

// What a file is to become: its bytes (none once removed) and its stamp. The
// latest change asked for a path stands in for the file until it has run.
struct Change {
    // Empty for a removal: read then gives nothing and contains gives false.
    std::optional<QByteArray> bytes;
    QDateTime stamp;
    // Set by ask from a counter that only grows, so a later change to the same path can be told
    // from this one.
    quint64 number = 0;
};

class PendingChanges {
public:
    static PendingChanges &shared()
    {
        static PendingChanges changes;
        return changes;
    }

    std::optional<Change> find(const QString &path)
    {
        std::lock_guard lock(mutex_);
        const auto found = byPath_.constFind(path);
        return found == byPath_.cend() ? std::nullopt : std::optional(*found);
    }

    void ask(const QString &path, Change change, std::function<void()> work)
    {
        {
            std::lock_guard lock(mutex_);
            // Inserting replaces any earlier change to the path, so lookups answer with the newest
            // one.
            change.number = ++asked_;
            byPath_.insert(path, change);
        }
        // work runs outside the lock, so lookups are not held up while the disk is busy.
        queue_.async([this, path, number = change.number, work = std::move(work)] {
            work();
            std::lock_guard lock(mutex_);
            // A higher number means a later change to this path is still queued, and its record
            // must stay: dropping it would show the older file until that change ran.
            if (byPath_.value(path).number == number)
                byPath_.remove(path);
        });
    }

    foundation::SerialQueue &queue() { return queue_; }

private:
    std::mutex mutex_;
    QHash<QString, Change> byPath_;
    quint64 asked_ = 0;
    foundation::SerialQueue queue_{"disk cache", foundation::AtEnd::Finish};
};

} // namespace

DiskCache::DiskCache(QString folderName)
    : folderName_(std::move(folderName))
{
}

QString DiskCache::folder() const
{
    // The Caches folder is looked up each time: tests move it between cases.
    return foundation::Folders::caches() + u'/' + folderName_;
}

QString DiskCache::pathFor(const QString &key) const
{
    // The digest's hex makes a 40-character name, whatever the key holds.
    return folder() + u'/'
           + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<QByteArray> DiskCache::read(const QString &key) const
{
    const QString path = pathFor(key);
    if (const std::optional<Change> pending = PendingChanges::shared().find(path))
        return pending->bytes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool DiskCache::contains(const QString &key) const
{
    const QString path = pathFor(key);
    if (const std::optional<Change> pending = PendingChanges::shared().find(path))
        return pending->bytes.has_value();
    return QFile::exists(path);
}

std::optional<qint64> DiskCache::writtenAtMs(const QString &key) const
{
    const QString path = pathFor(key);
    if (const std::optional<Change> pending = PendingChanges::shared().find(path))
        return pending->bytes ? std::optional(pending->stamp.toMSecsSinceEpoch()) : std::nullopt;
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.lastModified().toMSecsSinceEpoch();
}

void DiskCache::write(const QString &key, const QByteArray &bytes) const
{
    // Stamped on the project clock, so that lifetimes follow the clock tests steer.
    const QDateTime stamp = foundation::Clock::now();
    const QString path = pathFor(key);
    PendingChanges::shared().ask(path, {bytes, stamp}, [folder = folder(), path, bytes, stamp] {
        // Made on the first write only: lookups in a missing folder simply miss.
        QDir().mkpath(folder);
        // On a failed write the job returns early; ask still drops the record afterwards, so
        // lookups then see whatever file is on disk.
        if (!foundation::AtomicFile::write(path, bytes))
            return;
        QFile file(path);
        // The stamp is set on the written file, so writtenAtMs gives the same time from the disk
        // as it gave from the pending change.
        if (file.open(QIODevice::ReadOnly))
            file.setFileTime(stamp, QFileDevice::FileModificationTime);
    });
}

void DiskCache::remove(const QString &key) const
{
    const QString path = pathFor(key);
    // The change has no bytes, so until the file is gone every lookup already misses.
    PendingChanges::shared().ask(path, {}, [path] { QFile::remove(path); });
}

void DiskCache::waitForWrites()
{
    writer().drain();
}

foundation::SerialQueue &DiskCache::writer()
{
    return PendingChanges::shared().queue();
}

} // namespace platform::net
