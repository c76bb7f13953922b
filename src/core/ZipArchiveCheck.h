#pragma once

#include <QString>

// Whether a downloaded guide archive is a zip at all, before it takes the
// place of the one on disk.
class ZipArchiveCheck {
public:
    // The file opens as a zip and its first entry can be read.
    static bool opens(const QString &path);
};
