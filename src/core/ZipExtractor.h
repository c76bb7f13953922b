#pragma once

#include <QString>

// Unpacks a zip archive into a folder. An entry is written only when its
// normalised path stays inside the folder: absolute names, names that climb
// out with "..", empty names, names holding a NUL and symbolic links are
// skipped, and no link is ever created or followed.
class ZipExtractor {
public:
    // True when the archive opened and every entry kept was written whole
    // (its checksum verified) and synced to the disk. Nothing is written when two entries land on
    // the same path (the archive is damaged) or when the sizes the entries
    // declare add up to more than maxBytes; an entry that yields more or less
    // than it declares stops the unpacking (more is logged). Only stored and
    // deflated entries are read. The archive is closed on every way out.
    static bool extractAll(const QString &archivePath, const QString &targetFolder, quint64 maxBytes);
};
