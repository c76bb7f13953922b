#pragma once

#include <QString>
#include <QUrl>

// Where downloaded guides live under Application Support, and their unpacking:
//   book/<id>.zip        a downloaded guide archive
//   book/<id>/pdf/       the unpacked guide ("index.pdf", "menu.json", "poi_list.json")
//   book/<id>/pdf.unpacking/  the guide while it is unpacked, renamed to "pdf" once whole
//   book/<pinyin>.pdf    a guide file of the older edition
//   temp/<id>.zip.tmp    a partial download kept for resuming
//   catlog/downLoad.plist  the older edition's download list
class FilePathAttr {
public:
    // Application Support, made when missing and marked to be left out of backups.
    static QString getDocPath();
    // The sub-folders, each made (with its parents) when missing.
    static QString getBookPath();
    static QString getTempPath();
    static QString getCatlogPath();
    static QString getDownLoadList();

    // Marks an existing item to be left out of backups; false (and logged)
    // when the mark cannot be set.
    static bool addSkipBackupAttributeToItemAtURL(const QUrl &url);

    // Unpacks book/<guideId>.zip into book/<guideId>/pdf when the archive
    // exists and that folder does not. The entries go to "pdf.unpacking"
    // beside it, are synced to the disk, and the folder is renamed to "pdf"
    // only when every one is whole: whenever the process ends, "pdf" is
    // either missing or whole. A "pdf.unpacking" left by an unpacking ended
    // half-way is removed and the guide unpacked again. The archive may
    // declare no more than UNPACK_LIMIT_BYTES, nor more than the free space of
    // the book folder less a margin. A failed unpacking removes what it made
    // ("pdf.unpacking", and the guide's folder when it was not there before).
    // The archive is left for the caller to delete, which the rename's being
    // synced first makes safe.
    static bool unCompressZipFile(const QString &guideId);
};
