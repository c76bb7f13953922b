/*
 * Reports a regular file's size, and zero for anything else.
 */
#include "core/FileOperation.h"

#include <QFileInfo>

quint64 FileOperation::getSizeOfFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? quint64(info.size()) : 0;
}
