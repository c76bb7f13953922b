/*
 * Opens the file with minizip, checks that its first entry can be selected, and closes it before
 * answering.
 */
#include "core/ZipArchiveCheck.h"

#include <QFile>

#include <minizip/unzip.h>

bool ZipArchiveCheck::opens(const QString &path)
{
    const unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return false;
    const bool readable = unzGoToFirstFile(zip) == UNZ_OK;
    unzClose(zip);
    return readable;
}
