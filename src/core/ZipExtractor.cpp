#include "core/ZipExtractor.h"

#include "core/CoreLogging.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <minizip/unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Guide archives are mostly one large PDF: big reads and writes keep the
// copy loop cheap.
constexpr unsigned kBufferSize = 1u << 20;

struct ArchiveCloser {
    void operator()(void *zip) const { unzClose(zip); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

struct Entry {
    unz64_file_pos position{};
    QByteArray name;
    // Where the entry is written; empty when its name is refused.
    QString path;
    // The uncompressed size and checksum the central directory declares.
    quint64 size = 0;
    uLong crc = 0;
    int method = 0;
    bool symlink = false;

    bool kept() const { return !path.isEmpty() && !symlink; }
    bool folder() const { return name.endsWith('/'); }
};

// The path the entry is written to, or empty when the name is refused.
QString entryPath(const QString &target, const QByteArray &name)
{
    if (name.isEmpty() || name.contains('\0') || name.startsWith('/'))
        return {};
    const QString path = QDir::cleanPath(target + u'/' + QString::fromUtf8(name));
    return path.startsWith(target + u'/') ? path : QString();
}

bool readEntry(unzFile zip, const QString &target, Entry *entry)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || unzGetFilePos64(zip, &entry->position) != UNZ_OK)
        return false;
    // One byte more than the name, so minizip has room for its terminating NUL.
    QByteArray name(qsizetype(info.size_filename) + 1, Qt::Uninitialized);
    if (unzGetCurrentFileInfo64(zip, nullptr, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name.truncate(qsizetype(info.size_filename));
    entry->name = name;
    entry->path = entryPath(target, name);
    entry->size = info.uncompressed_size;
    entry->crc = info.crc;
    entry->method = int(info.compression_method);
    // Whatever system made the archive, a link mode in the upper bits is refused.
    entry->symlink = ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
    // A stored entry whose data is longer or shorter than its declared size is damaged.
    if (entry->method == 0 && info.compressed_size > info.uncompressed_size)
        qCWarning(lcCore) << "archive entry yields more than it declares" << entry->name;
    return entry->method != 0 || info.compressed_size == info.uncompressed_size;
}

// Every entry of the central directory, read before anything is written;
// nothing when the archive is damaged, repeats a path or declares too much.
std::optional<std::vector<Entry>> listEntries(unzFile zip, const QString &target, quint64 maxBytes)
{
    std::vector<Entry> entries;
    QSet<QString> paths;
    quint64 declared = 0;
    for (int step = unzGoToFirstFile(zip); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(zip)) {
        Entry entry;
        if (step != UNZ_OK || !readEntry(zip, target, &entry))
            return std::nullopt;
        // A later entry must not replace what an earlier one wrote.
        const QString key = entry.path.isEmpty() ? QString::fromUtf8(entry.name) : entry.path;
        if (paths.contains(key)) {
            qCWarning(lcCore) << "archive repeats entry" << entry.name;
            return std::nullopt;
        }
        paths.insert(key);
        if (entry.kept() && !entry.folder()) {
            if (entry.size > maxBytes - declared) {
                qCWarning(lcCore) << "archive declares more than" << maxBytes << "bytes";
                return std::nullopt;
            }
            declared += entry.size;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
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

// The bytes an entry yields, held to the size and checksum it declares.
class EntryOutput {
public:
    EntryOutput(int fd, const Entry &entry)
        : fd_(fd)
        , entry_(entry)
    {
    }

    bool put(const char *data, size_t size)
    {
        written_ += size;
        if (written_ > entry_.size) {
            qCWarning(lcCore) << "archive entry yields more than it declares" << entry_.name;
            return false;
        }
        crc_ = crc32(crc_, reinterpret_cast<const Bytef *>(data), uInt(size));
        return writeAll(fd_, data, qsizetype(size));
    }
    bool whole() const { return written_ == entry_.size && crc_ == entry_.crc; }

private:
    int fd_;
    const Entry &entry_;
    quint64 written_ = 0;
    uLong crc_ = crc32(0, nullptr, 0);
};

// Made once for the whole archive: output for every entry, input for the
// deflated ones.
struct Buffers {
    std::unique_ptr<char[]> output = std::make_unique_for_overwrite<char[]>(kBufferSize);
    std::unique_ptr<char[]> input = std::make_unique_for_overwrite<char[]>(kBufferSize);
};

bool copyStored(unzFile zip, EntryOutput &out, char *buffer)
{
    for (;;) {
        const int read = unzReadCurrentFile(zip, buffer, kBufferSize);
        if (read <= 0)
            return read == 0;
        if (!out.put(buffer, size_t(read)))
            return false;
    }
}

struct Inflater {
    z_stream stream{};
    bool ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

bool copyDeflated(unzFile zip, EntryOutput &out, Buffers &buffers)
{
    Inflater inflater;
    char *input = buffers.input.get();
    char *buffer = buffers.output.get();
    z_stream &stream = inflater.stream;
    while (inflater.ready) {
        if (stream.avail_in == 0) {
            const int read = unzReadCurrentFile(zip, input, kBufferSize);
            if (read < 0)
                return false;
            stream.next_in = reinterpret_cast<Bytef *>(input);
            stream.avail_in = uInt(read);
        }
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = kBufferSize;
        // Z_BUF_ERROR: the data ended before the stream did.
        const int status = inflate(&stream, Z_NO_FLUSH);
        if ((status != Z_OK && status != Z_STREAM_END) || !out.put(buffer, kBufferSize - stream.avail_out))
            return false;
        if (status == Z_STREAM_END)
            return true;
    }
    return false;
}

// The entry's data is read raw and inflated here, so that what it yields past
// its declared size is seen rather than cut off unnoticed. Only the two methods
// of guide archives are read.
bool copyData(unzFile zip, int method, EntryOutput &out, Buffers &buffers)
{
    if (method == 0)
        return copyStored(zip, out, buffers.output.get());
    return method == Z_DEFLATED && copyDeflated(zip, out, buffers);
}

bool writeFile(unzFile zip, const Entry &entry, Buffers &buffers)
{
    if (unzOpenCurrentFile2(zip, nullptr, nullptr, 1) != UNZ_OK)
        return false;
    const int fd =
        ::open(QFile::encodeName(entry.path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    EntryOutput out(fd, entry);
    // Synced before it is closed: once the caller puts the folder in place,
    // a power cut cannot leave the entry empty or short.
    bool ok = fd >= 0 && copyData(zip, entry.method, out, buffers) && out.whole() && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    return unzCloseCurrentFile(zip) == UNZ_OK && ok;
}

bool extractEntry(unzFile zip, const Entry &entry, Buffers &buffers)
{
    if (!entry.kept()) {
        qCWarning(lcCore) << "skipped archive entry" << entry.name;
        return true;
    }
    if (entry.folder())
        return QDir().mkpath(entry.path);
    return unzGoToFilePos64(zip, &entry.position) == UNZ_OK && QDir().mkpath(QFileInfo(entry.path).path())
           && writeFile(zip, entry, buffers);
}

} // namespace

bool ZipExtractor::extractAll(const QString &archivePath, const QString &targetFolder, quint64 maxBytes)
{
    const Archive zip(unzOpen64(QFile::encodeName(archivePath).constData()));
    if (!zip)
        return false;
    const auto entries = listEntries(zip.get(), QDir::cleanPath(targetFolder), maxBytes);
    if (!entries)
        return false;
    Buffers buffers;
    return std::all_of(entries->cbegin(), entries->cend(),
                       [&](const Entry &entry) { return extractEntry(zip.get(), entry, buffers); });
}
