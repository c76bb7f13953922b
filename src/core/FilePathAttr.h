#pragma once

#include <QString>
#include <QUrl>

// Where downloaded guides live under Application Support, and their unpacking:
//   book/<id>.zip        a downloaded guide archive
//   book/<id>/pdf/       the unpacked guide ("index.pdf", "menu.json", "poi_list.json")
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
    // exists and that folder does not. The archive may declare no more than
    // UNPACK_LIMIT_BYTES, nor more than the free space of the book folder less
    // a margin. A failed unpacking removes what it made (the "pdf" folder, and
    // the guide's folder when it was not there before), so a half-unpacked
    // guide never passes for an unpacked one. The archive is left for the
    // caller to delete.
    static bool unCompressZipFile(const QString &guideId);
};
