/*
 * Builds the bookmark list's rows by walking the book folder's names in name order and unarchiving
 * each name's reader state. It finds that state's guide in the download list, by its stored guide
 * name or else by the state's file base name matched to a guide's pinyin name. Each bookmarked
 * page is paired with its title, taken from the guide's menu JSON or, failing that, from its
 * catalogue text. Row heights are derived from the bookmark count alone.
 */
#include "library/BookmarkEntries.h"

#include "core/VKDownloadData.h"
#include "platform/foundation/Value.h"
#include "reader/CatalogueRows.h"
#include "reader/ReaderDocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr qreal innerRowHeight = 40;
constexpr qreal minOuterRowHeight = 232;
constexpr qreal outerRowPadding = 27;
// Below this inner-table height the outer row keeps its least height.
constexpr qreal tallInnerTable = 176;

} // namespace

QStringList BookmarkEntries::skipHiddenFilesFromDirectory(const QString &folder)
{
    // Without QDir::Hidden in the filter, hidden entries are left out; QDir::Name sorts the rest
    // by name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QList<BookmarkEntry> BookmarkEntries::loadBookMarkData(VKDownloadData &downloads, const QString &bookPath)
{
    QList<BookmarkEntry> entries;
    for (const QString &name : skipHiddenFilesFromDirectory(bookPath)) {
        // A name whose state cannot be unarchived, or that holds no bookmarks, adds no entry.
        const auto state = ReaderDocument::unarchiveFromFileName(bookPath + u'/' + name);
        if (!state || state->bookmarks().empty())
            continue;
        const auto guide = guideForState(downloads, *state);
        if (!guide)
            continue;
        const QStringList titles = pageTitles(*guide, bookPath);
        BookmarkEntry entry{guide->guideName, {}};
        for (qint64 page : state->bookmarks())
            entry.BOOKMARK.append(rowText(page, titles.value(page - 1)));
        entries.append(entry);
    }
    return entries;
}

std::shared_ptr<VKGuide> BookmarkEntries::guideForState(VKDownloadData &downloads, const ReaderDocument &state)
{
    if (!state.guideName().isEmpty())
        return downloads.getGuideWithName(state.guideName());
    // An older edition's state names no guide; its PDF is named after the
    // guide's pinyin name.
    const QString pinyin = QFileInfo(state.fileName()).completeBaseName();
    if (pinyin.isEmpty())
        return nullptr;
    // The first listed guide with a matching pinyin name wins.
    for (const auto &guide : downloads.getDownloadGuideList()) {
        if (guide->guideNamePy == pinyin)
            return guide;
    }
    return nullptr;
}

QStringList BookmarkEntries::pageTitles(const VKGuide &guide, const QString &bookPath)
{
    if (auto titles = CatalogueRows::readMenuTitles(CatalogueRows::menuJsonPath(bookPath, guide.guideId)))
        return *titles;
    // Without a readable menu JSON, each catalogue line is one page's title, the first line being
    // page 1's.
    return guide.guideCatalog.split(u'\n');
}

QString BookmarkEntries::rowText(qint64 page, const QString &title)
{
    // For example, rowText(12, "Intro") gives "P12......Intro".
    return QStringLiteral("P%1......%2").arg(QString::number(page), title);
}

qint64 BookmarkEntries::pageFromRowText(const QString &rowText)
{
    // Drops the leading "P" and hands intValue the rest, dots and title included; for the row
    // above that is "12......Intro".
    return platform::foundation::intValue(rowText.mid(1));
}

qreal BookmarkEntries::outerRowHeight(qsizetype bookmarkCount)
{
    const qreal inner = innerTableHeight(bookmarkCount);
    // Four bookmarks give an inner table of 160, below 176, so the row stays 232; six give 240 +
    // 27 = 267.
    return inner < tallInnerTable ? minOuterRowHeight : inner + outerRowPadding;
}

qreal BookmarkEntries::innerTableHeight(qsizetype bookmarkCount)
{
    return innerRowHeight * qreal(bookmarkCount);
}
