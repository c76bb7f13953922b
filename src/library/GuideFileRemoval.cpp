/*
 * Deletes every file and folder a guide leaves on disk, one path at a time. A path that cannot be
 * deleted is logged, and the rest are still removed.
 */
#include "library/GuideFileRemoval.h"

#include "core/GuideFiles.h"
#include "library/LibraryLogging.h"
#include "platform/net/ResumeRecord.h"
#include "reader/ReaderDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void removePath(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link counts as missing unless isSymLink() is checked
    // as well; such a link is still removed.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return;
    // Only a real folder is removed recursively. A link to a folder goes through QFile::remove,
    // which deletes the link and not its target.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        qCWarning(lcLibrary) << "could not delete a guide file" << info.fileName();
}

} // namespace

void GuideFileRemoval::removeAll(const VKGuide &guide)
{
    const QString partial = GuideFiles::partialDownload(guide);
    // Empty when the pinyin name could reach outside the book folder.
    const QString legacy = GuideFiles::legacyPdf(guide);
    if (!legacy.isEmpty() && QFileInfo::exists(legacy)) {
        ReaderDocument::removeReaderDocument(legacy);
        removePath(legacy);
    }
    ReaderDocument::removeReaderDocument(GuideFiles::unpackedPdf(guide));
    // Files come before the folders that hold them, and the resume record goes last, after the
    // partial file it describes.
    for (const QString &path : {GuideFiles::unpackedPdf(guide), GuideFiles::archive(guide), partial,
                                GuideFiles::unpackedPdfFolder(guide), GuideFiles::unpackedFolder(guide)})
        removePath(path);
    platform::net::ResumeRecord::remove(partial);
}
