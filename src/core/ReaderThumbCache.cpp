/*
 * Maps reader-state GUIDs to folders under Caches and touches or removes them. Every operation
 * goes through thumbCachePathForGUID, so a GUID that fails the shape check does nothing.
 */
#include "core/ReaderThumbCache.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Queues.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>

using platform::foundation::Clock;
using platform::foundation::Folders;

namespace {

bool hasUuidShape(const QString &guid)
{
    // The braced form is 38 characters, so only the plain hyphenated form passes.
    return guid.size() == 36 && !QUuid::fromString(guid).isNull();
}

} // namespace

QString ReaderThumbCache::appCachesPath()
{
    return Folders::caches();
}

QString ReaderThumbCache::thumbCachePathForGUID(const QString &guid)
{
    return hasUuidShape(guid) ? appCachesPath() + u'/' + guid : QString();
}

void ReaderThumbCache::touchThumbCacheWithGUID(const QString &guid)
{
    const QString path = thumbCachePathForGUID(guid);
    if (path.isEmpty())
        return;
    const qint64 ms = Clock::nowMs();
    // Splits milliseconds into seconds and nanoseconds, e.g. 1500 ms gives {1, 500000000}; access
    // and modification times both get it.
    const timespec now{time_t(ms / 1000), long(ms % 1000) * 1'000'000};
    const timespec times[2] = {now, now};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

void ReaderThumbCache::removeThumbCacheWithGUID(const QString &guid)
{
    const QString path = thumbCachePathForGUID(guid);
    // The path is captured by value, because the removal runs later on a pool thread.
    if (!path.isEmpty())
        platform::foundation::onGlobal([path] { QDir(path).removeRecursively(); });
}
