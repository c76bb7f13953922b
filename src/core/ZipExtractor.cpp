#include "core/ZipExtractor.h"

#include "core/CoreLogging.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <minizip/unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {


// Guide archives are mostly one large PDF: big reads and writes keep the
// copy loop cheap.
constexpr unsigned kBufferSize = 1u << 20;

struct ArchiveCloser {
    void operator()(void *zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

struct Entry {
    QByteArray name;
    bool symlink = false;
};

bool readEntry(unzFile zip, Entry *entry)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // One byte more than the name, so minizip has room for its terminating NUL.
    QByteArray name(qsizetype(info.size_filename) + 1, Qt::Uninitialized);
    if (unzGetCurrentFileInfo64(zip, nullptr, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name.truncate(qsizetype(info.size_filename));
    entry->name = name;
    // Whatever system made the archive, a link mode in the upper bits is refused.
    entry->symlink = ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
    return true;
}

// The path the entry is written to, or empty when the name is refused.
QString entryPath(const QString &target, const QByteArray &name)
{
    if (name.isEmpty() || name.contains('\0') || name.startsWith('/'))
        return {};
    const QString path = QDir::cleanPath(target + u'/' + QString::fromUtf8(name));
    return path.startsWith(target + u'/') ? path : QString();
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool writeFile(unzFile zip, const QString &path, char *buffer)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    while (ok) {
        const int read = unzReadCurrentFile(zip, buffer, kBufferSize);
        if (read <= 0) {
            ok = read == 0;
            break;
        }
        ok = writeAll(fd, buffer, read);
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    // Closing an entry that was read to its end verifies its checksum.
    return unzCloseCurrentFile(zip) == UNZ_OK && ok;
}

bool extractCurrent(unzFile zip, const QString &target, char *buffer)
{
    Entry entry;
    if (!readEntry(zip, &entry))
        return false;
    const QString path = entryPath(target, entry.name);
    if (path.isEmpty() || entry.symlink) {
        qCWarning(lcCore) << "skipped archive entry" << entry.name;
        return true;
    }
    if (entry.name.endsWith('/'))
        return QDir().mkpath(path);
    return QDir().mkpath(QFileInfo(path).path()) && writeFile(zip, path, buffer);
}

} // namespace

bool ZipExtractor::extractAll(const QString &archivePath, const QString &targetFolder)
{
    const Archive zip(unzOpen64(QFile::encodeName(archivePath).constData()));
    if (!zip)
        return false;
    const QString target = QDir::cleanPath(targetFolder);
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    for (int step = unzGoToFirstFile(zip.get()); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(zip.get())) {
        if (step != UNZ_OK || !extractCurrent(zip.get(), target, buffer.get()))
            return false;
    }
    return true;
}
