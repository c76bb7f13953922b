#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/Logging.h"

#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::foundation {

namespace {

bool writeAll(QIODevice &file, const QByteArrayList &pieces)
{
    for (const QByteArray &piece : pieces) {
        if (file.write(piece) != piece.size())
            return false;
    }
    return true;
}

// QSaveFile syncs before renaming but ignores the answer; a file system that
// reports a full disk only when the data reaches it answers here.
bool synced(QSaveFile &file)
{
    int result;
    do
        result = ::fsync(file.handle());
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

bool AtomicFile::write(const QString &path, const QByteArrayList &pieces)
{
    return write(path, [&pieces](QIODevice &file) { return writeAll(file, pieces); });
}

bool AtomicFile::write(const QString &path, const std::function<bool(QIODevice &file)> &fill)
{
    errno = 0;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && fill(file) && synced(file) && file.commit())
        return true;
    // errno still tells a short write (EFBIG, ENOSPC) that Qt does not record.
    const int error = errno;
    QString reason = file.errorString();
    if (file.error() == QFileDevice::NoError)
        reason = error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("incomplete write");
    qCWarning(lcFoundation, "cannot write %s: %s", qPrintable(path), qPrintable(reason));
    // Not committed: the destructor removes the temporary file.
    return false;
}

bool AtomicFile::write(const QString &path, const QByteArray &bytes)
{
    return write(path, QByteArrayList{bytes});
}

} // namespace platform::foundation
