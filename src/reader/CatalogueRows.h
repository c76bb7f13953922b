#pragma once

#include "core/GuideId.h"
#include "platform/foundation/KeyedCoding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One row of the reader's catalogue popover: texts and states, no widgets.
struct CatalogueRow {
    // "P%2d･･･" of the page number.
    QString pageText;
    // The title with its spaces and line breaks removed.
    QString titleText;
    // Measured on the title before the removal.
    qreal labelHeight = 0;
    qreal height = 0;
    // The reader's current page.
    bool highlighted = false;
    // A bookmarked page.
    bool marked = false;
};

// The catalogue popover's data: the page titles of a guide's "menu.json" (one
// JSON array, element i the title of page i + 1) made into rows. The
// bookmark list reads the same file for its titles.
class CatalogueRows {
public:
    static constexpr qreal tableWidth = 329;
    // The room the popover has below the toolbar; a longer list scrolls.
    static constexpr qreal maxTableHeight = 744;

    // book/<guideId>/pdf/menu.json under the book folder.
    static QString menuJsonPath(const QString &bookPath, GuideId guideId);
    // The titles in the file, each element as its text; none when the file
    // is missing, unreadable, not JSON or not an array.
    static std::optional<QStringList> readMenuTitles(const QString &path);

    static QString pageText(int page);
    static QString titleText(const QString &title);
    // The height the title needs in two-line-wide labels of the system font
    // of 15 (220 wide, word wrap), at least 25.
    static qreal calculateLabelHeightWithString(const QString &title);
    static qreal calculateCellHeightByCatelog(const QString &title);

    // One row per title; currentRow counts from 0, bookmarks from 1.
    static QList<CatalogueRow> rows(const QStringList &titles, int currentRow,
                                    const platform::foundation::IndexSet &bookmarks);
    // The height of all rows together.
    static qreal getBookmarksHight(const QList<CatalogueRow> &rows);
    // The table's (and the popover's) height: all rows, up to maxTableHeight.
    static qreal tableHeight(const QList<CatalogueRow> &rows);
};
