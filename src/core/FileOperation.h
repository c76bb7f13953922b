#pragma once

#include <QString>

class FileOperation {
public:
    // The size of the regular file at the path; 0 for a folder, a missing
    // item or one whose attributes cannot be read.
    static quint64 getSizeOfFile(const QString &path);
};
