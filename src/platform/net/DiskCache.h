#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::foundation {
class SerialQueue;
}

namespace platform::net {

// A folder of cached files under Caches, one file per key. Files are named by
// the SHA-1 of the key's text, so no key ever becomes part of a path. Writes
// and removals run on a thread of their own (a durable write waits for the
// disk, tens of milliseconds on a busy one); until one has run, every cache
// answers from what it was asked to do.
class DiskCache {
public:
    explicit DiskCache(QString folderName);

    std::optional<QByteArray> read(const QString &key) const;
    bool contains(const QString &key) const;
    // When the key's file was last written, on the project clock; nothing
    // when there is none.
    std::optional<qint64> writtenAtMs(const QString &key) const;
    // Atomic: a reader sees the old file or the whole new one.
    void write(const QString &key, const QByteArray &bytes) const;
    void remove(const QString &key) const;

    // Waits until every write and removal asked for so far is on the disk.
    static void waitForWrites();
    // The thread the writes and removals run on, in order.
    static foundation::SerialQueue &writer();

private:
    QString folder() const;
    QString pathFor(const QString &key) const;

    QString folderName_;
};

} // namespace platform::net
