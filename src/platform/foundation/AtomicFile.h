#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>

class QIODevice;

namespace platform::foundation {

// Replaces a stored file as a whole: readers see the old file or the new one,
// never a torn or empty one. The bytes go to a temporary file beside it,
// unbuffered, so every short or failed write is seen; the temporary file is
// synced and only then renamed over the old one. On any error (a full disk, a
// size limit, a missing folder) the old file stays, the failure is logged
// and the call answers false.
class AtomicFile {
public:
    static bool write(const QString &path, const QByteArrayList &pieces);
    static bool write(const QString &path, const QByteArray &bytes);
    // The bytes fill writes into the temporary file, as an image encoder
    // does; fill answers false when it could not write them all.
    static bool write(const QString &path, const std::function<bool(QIODevice &file)> &fill);
};

} // namespace platform::foundation
