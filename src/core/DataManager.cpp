/*
 * Implements the keyed-archive store. Each read and each synchronous write first drains the serial
 * write queue, then maps the name to a file directly under Application Support. A name that is not
 * one plain component gets an empty path, so nothing is read or written. Deferred writes take
 * their path when they are queued and build the graph on the queue's thread. A refused name or a
 * failed write only logs a warning.
 */
#include "core/DataManager.h"

#include "core/CoreLogging.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchiver.h"

#include <QDebug>

using platform::foundation::Folders;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

DataManager &DataManager::sharedManager()
{
    static DataManager manager;
    return manager;
}

DataManager::DataManager()
    : writes_("archive-writes", platform::foundation::AtEnd::Finish)
{
}

void DataManager::write(const QVariant &data, const QString &path, const QString &name)
{
    // An empty path means pathFor refused the name and has already warned, so nothing is written
    // and no second warning is logged.
    if (!path.isEmpty() && !KeyedArchiver::archiveRootObject(data, path))
        qCWarning(lcCore) << "could not write archive" << name;
}

void DataManager::archiveData(const QVariant &data, const QString &intoCache)
{
    // Draining first stops an older queued archive from landing after this one and overwriting it.
    waitForWrites();
    write(data, pathFor(intoCache), intoCache);
}

// The path is taken now: the folders may change before the write.
void DataManager::archiveLater(std::function<QVariant()> graph, const QString &intoCache)
{
    writes_.async(
        [graph = std::move(graph), path = pathFor(intoCache), intoCache] { write(graph(), path, intoCache); });
}

void DataManager::waitForWrites() const
{
    writes_.drain();
}

QVariant DataManager::unarchiveDataFromCache(const QString &name, const KeyedUnarchiver::Classes &classes) const
{
    waitForWrites();
    const QString path = pathFor(name);
    return path.isEmpty() ? QVariant() : KeyedUnarchiver::unarchiveObjectWithFile(path, classes);
}

QVariant DataManager::unarchiveListFromCache(const QString &name, const KeyedUnarchiver::Classes &classes,
                                             qsizetype count,
                                             const std::function<void(const QVariantList &)> &firstItems) const
{
    waitForWrites();
    const QString path = pathFor(name);
    if (path.isEmpty()) {
        // firstItems is still called, with an empty list, so a caller waiting for the first
        // records always hears back.
        firstItems({});
        return {};
    }
    return KeyedUnarchiver::unarchiveListWithFile(path, classes, count, firstItems);
}

bool DataManager::isPlainFileName(const QString &name)
{
    // Example: "a.plist" passes, while "../x", "a/b", ".", ".." or a name holding a NUL character
    // are refused, so the path cannot leave the folder.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

QString DataManager::pathFor(const QString &name)
{
    if (!isPlainFileName(name)) {
        qCWarning(lcCore) << "refused archive name" << name;
        return {};
    }
    return Folders::applicationSupport() + u'/' + name;
}
