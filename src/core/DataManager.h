#pragma once

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Queues.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The keyed-archive store: an object graph kept as a keyed archive in a file
// of the given name directly in the Application Support folder.
//
// A name must be one plain path component (no "/", not "." or ".."); any
// other name is refused, so a name from the server cannot point elsewhere.
//
// Archives may also be written later, on the store's write thread, in the
// order they were asked for; every other reading and writing of the store
// waits for those first, so that it never sees or overwrites an older one.
class DataManager {
public:
    static DataManager &sharedManager();

    // Writes the archive atomically: the whole new file or the old one.
    // A failed write is not reported; the caller's graph stays as it is.
    void archiveData(const QVariant &data, const QString &intoCache);
    // The graph that graph() makes on the write thread, written there: the
    // main thread is spared building a large one. What graph reads must stay
    // as it is until then; what may change, the caller takes now.
    void archiveLater(std::function<QVariant()> graph, const QString &intoCache);
    // Waits until every archive asked for so far is written.
    void waitForWrites() const;
    // The graph read back; an invalid QVariant when the file is missing,
    // damaged or holds a class that `classes` does not expect.
    QVariant unarchiveDataFromCache(const QString &name,
                                    const platform::foundation::KeyedUnarchiver::Classes &classes) const;

    // A list of one kind of record, kept and read back as such.
    template <class Record>
    void archiveRecords(const QList<std::shared_ptr<Record>> &records, const QString &name)
    {
        archiveData(platform::foundation::KeyedArchiver::objects(records), name);
    }
    template <class Record>
    QList<std::shared_ptr<Record>> unarchiveRecords(const QString &name) const
    {
        using platform::foundation::KeyedUnarchiver;
        return KeyedUnarchiver::records<Record>(unarchiveDataFromCache(name, KeyedUnarchiver::classesOf<Record>()));
    }

    // The same in two parts from one reading of a long list: its first count
    // records go to firstRecords as soon as they are read (see
    // KeyedUnarchiver::unarchiveListWithFile).
    template <class Record>
    QList<std::shared_ptr<Record>>
    unarchiveRecords(const QString &name, qsizetype count,
                     const std::function<void(const QList<std::shared_ptr<Record>> &)> &firstRecords) const
    {
        using platform::foundation::KeyedUnarchiver;
        return KeyedUnarchiver::records<Record>(unarchiveListFromCache(
            name, KeyedUnarchiver::classesOf<Record>(), count,
            [&firstRecords](const QVariantList &first) { firstRecords(KeyedUnarchiver::records<Record>(first)); }));
    }
    QVariant unarchiveListFromCache(const QString &name, const platform::foundation::KeyedUnarchiver::Classes &classes,
                                    qsizetype count, const std::function<void(const QVariantList &)> &firstItems) const;

    static bool isPlainFileName(const QString &name);

private:
    DataManager();
    static QString pathFor(const QString &name);
    static void write(const QVariant &data, const QString &path, const QString &name);

    mutable platform::foundation::SerialQueue writes_;
};
