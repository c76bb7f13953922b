#include "core/FilePathAttr.h"

#include "core/CoreLogging.h"
#include "core/DataManager.h"
#include "core/ZipExtractor.h"
#include "platform/foundation/Folders.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

using platform::foundation::Folders;

namespace {

QString ensuredSubfolder(const char *name)
{
    const QString path = FilePathAttr::getDocPath() + u'/' + QLatin1String(name);
    QDir().mkpath(path);
    return path;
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
    const QString target = book + u'/' + guideId + QStringLiteral("/pdf");
    if (!QFileInfo::exists(archive) || QFileInfo::exists(target) || !QDir().mkpath(target))
        return false;
    if (ZipExtractor::extractAll(archive, target))
        return true;
    QDir(target).removeRecursively();
    return false;
}
