#include "core/FilePathAttr.h"

#include "core/CoreLogging.h"
#include "core/DataManager.h"
#include "core/ZipExtractor.h"
#include "platform/foundation/Folders.h"
#include "platform/services/Settings.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using platform::foundation::Folders;
using platform::services::Settings;

namespace {

// Room left on the disk for everything else the program stores once a guide
// is unpacked (the download list, reader states, thumbnails).
constexpr quint64 kFreeSpaceMarginBytes = 256ull << 20;
// The most a setting may allow one unpacking to write: 1 TiB.
constexpr qint64 kMaxUnpackLimitBytes = qint64(1) << 40;

QString ensuredSubfolder(const char *name)
{
    const QString path = FilePathAttr::getDocPath() + u'/' + QLatin1String(name);
    QDir().mkpath(path);
    return path;
}

// What an unpacking into folder may write: the configured limit, and no more
// than the disk holds beyond the margin. A free space that cannot be read
// allows nothing (a limit that cannot is the default's, as every setting).
quint64 unpackBudget(const QString &folder)
{
    const quint64 limit = quint64(Settings::intValue(QStringLiteral("UNPACK_LIMIT_BYTES"), 0, kMaxUnpackLimitBytes));
    const qint64 available = QStorageInfo(folder).bytesAvailable();
    const quint64 room = available > qint64(kFreeSpaceMarginBytes) ? quint64(available) - kFreeSpaceMarginBytes : 0;
    return std::min(limit, room);
}

// Makes the names in a folder durable, so that what is renamed or removed
// after it cannot outlive them in a power cut.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The folder and every folder below it (the files are synced as written).
bool syncFolderTree(const QString &root)
{
    QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        if (!syncFolder(folders.next()))
            return false;
    }
    return syncFolder(root);
}

// Unpacks the archive into a folder of its own, synced whole, and only then
// renames it to target: a kill or a power cut at any moment leaves either no
// target or a whole one.
bool unpackBeside(const QString &archive, const QString &unpacking, const QString &target, quint64 budget)
{
    return QDir().mkpath(unpacking) && ZipExtractor::extractAll(archive, unpacking, budget) && syncFolderTree(unpacking)
           && QDir().rename(unpacking, target);
}

} // namespace

QString FilePathAttr::getDocPath()
{
    const QString path = Folders::applicationSupport();
    addSkipBackupAttributeToItemAtURL(QUrl::fromLocalFile(path));
    return path;
}

QString FilePathAttr::getBookPath()
{
    return ensuredSubfolder("book");
}

QString FilePathAttr::getTempPath()
{
    return ensuredSubfolder("temp");
}

QString FilePathAttr::getCatlogPath()
{
    return ensuredSubfolder("catlog");
}

QString FilePathAttr::getDownLoadList()
{
    return getCatlogPath() + QStringLiteral("/downLoad.plist");
}

// The desktop's convention for "do not back up" is an extended attribute.
bool FilePathAttr::addSkipBackupAttributeToItemAtURL(const QUrl &url)
{
    static const char kValue[] = "false";
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    if (::setxattr(path.constData(), "user.xdg.robots.backup", kValue, sizeof kValue - 1, 0) == 0)
        return true;
    qCWarning(lcCore, "cannot exclude %s from backup: %s", qPrintable(url.fileName()), std::strerror(errno));
    return false;
}

bool FilePathAttr::unCompressZipFile(const QString &guideId)
{
    if (!DataManager::isPlainFileName(guideId))
        return false;
    const QString book = getBookPath();
    const QString archive = book + u'/' + guideId + QStringLiteral(".zip");
    const QString guideFolder = book + u'/' + guideId;
    const QString target = guideFolder + QStringLiteral("/pdf");
    if (!QFileInfo::exists(archive) || QFileInfo::exists(target))
        return false;
    const QString unpacking = target + QStringLiteral(".unpacking");
    const bool madeGuideFolder = !QFileInfo::exists(guideFolder);
    // What an unpacking ended half-way left; its archive is still here.
    QDir(unpacking).removeRecursively();
    if (unpackBeside(archive, unpacking, target, unpackBudget(book))) {
        // The rename, and a guide folder made now, before the caller removes the archive.
        syncFolder(guideFolder);
        syncFolder(book);
        return true;
    }
    QDir(madeGuideFolder ? guideFolder : unpacking).removeRecursively();
    return false;
}
