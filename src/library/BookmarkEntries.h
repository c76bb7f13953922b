#pragma once

#include "core/VKGuide.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ReaderDocument;
class VKDownloadData;

// One row of the bookmark list: a downloaded guide with at least one bookmark.
struct BookmarkEntry {
    // The guide's name, by which its download-list record is found.
    QString GUIDENAME;
    // "P<page>......<title>" per bookmarked page, in ascending page order.
    QStringList BOOKMARK;

    bool operator==(const BookmarkEntry &) const = default;
};

// The bookmark list's data, read afresh on every refresh from the book folder,
// the guides' reader-state archives and their page titles; nothing is written.
class BookmarkEntries {
public:
    // The folder's names without hidden ones, sorted so that the list's order
    // does not depend on the file system; an unreadable folder gives none.
    static QStringList skipHiddenFilesFromDirectory(const QString &folder);

    // An entry for each name in the book folder (an unpacked guide folder, a
    // guide archive or an older edition's PDF) whose reader state holds
    // bookmarks and whose guide is in the download list.
    static QList<BookmarkEntry> loadBookMarkData(VKDownloadData &downloads, const QString &bookPath);

    // A page without a title keeps its "P<page>......".
    static QString rowText(qint64 page, const QString &title);
    // The page number a row text starts with (after the "P").
    static qint64 pageFromRowText(const QString &rowText);

    // The outer row of an entry with that many bookmarks, and its inner table.
    static qreal outerRowHeight(qsizetype bookmarkCount);
    static qreal innerTableHeight(qsizetype bookmarkCount);

private:
    static std::shared_ptr<VKGuide> guideForState(VKDownloadData &downloads, const ReaderDocument &state);
    static QStringList pageTitles(const VKGuide &guide, const QString &bookPath);
};
