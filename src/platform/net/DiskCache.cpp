#include "platform/net/DiskCache.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::net {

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
    return folder() + u'/'
           + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<QByteArray> DiskCache::read(const QString &key) const
{
    QFile file(pathFor(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool DiskCache::contains(const QString &key) const
{
    return QFile::exists(pathFor(key));
}

std::optional<qint64> DiskCache::writtenAtMs(const QString &key) const
{
    const QFileInfo info(pathFor(key));
    if (!info.exists())
        return std::nullopt;
    return info.lastModified().toMSecsSinceEpoch();
}

void DiskCache::write(const QString &key, const QByteArray &bytes) const
{
    // Made on the first write only: lookups in a missing folder simply miss.
    QDir().mkpath(folder());
    const QString path = pathFor(key);
    if (!foundation::AtomicFile::write(path, bytes))
        return;
    // Stamped on the project clock, so that lifetimes follow the clock tests steer.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(foundation::Clock::now(), QFileDevice::FileModificationTime);
}

void DiskCache::remove(const QString &key) const
{
    QFile::remove(pathFor(key));
}

} // namespace platform::net
