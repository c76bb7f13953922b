/*
 * Tests BookmarkEntries, which lists each guide's bookmarks as page rows and also works out the
 * row heights. The fixture builds a shelf through BookmarkShelf: records in the download list,
 * unpacked folders, unopened archives and reader states with bookmarks. It then checks which
 * guides show, in what order and with which titles. Further tests cover the directory listing, the
 * row-text format with its page parse, and the height formulas.
 */
#include "library/BookmarkEntries.h"

#include "BookmarkShelf.h"

#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "platform/foundation/UserDefaults.h"
#include "reader/ReaderDocument.h"

#include "support/Files.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

using platform::foundation::IndexSet;
using testsupport::writeFile;

// Found by gtest next to the record, for readable failures.
void PrintTo(const BookmarkEntry &entry, std::ostream *os)
{
    *os << entry.GUIDENAME.toStdString() << ": " << entry.BOOKMARK.join(u" | ").toStdString();
}

namespace {

// Inheriting BookmarkShelf gives each test its own temporary home, book folder and download list.
// entries() loads from exactly those.
class BookmarkEntriesTest : public ::testing::Test, public BookmarkShelf {
protected:
    QList<BookmarkEntry> entries() { return BookmarkEntries::loadBookMarkData(downloads, book); }
};

} // namespace

TEST_F(BookmarkEntriesTest, GuidesWithBookmarksAreListedInNameOrderWithTheirPageTitles)
{
    // Paris is unpacked, and its bookmark pages 12 and 3 come out sorted. Page 3 takes menu.json
    // entry 2, "Louvre", and page 12 takes entry 11, "Montmartre".
    listGuide(1234, QStringLiteral("巴黎"));
    unpackedGuide(1234, QStringLiteral("巴黎"), {12, 3},
                  R"(["Cover", "Map", "Louvre", "4", "5", "6", "7", "8", "9", "10", "11", "Montmartre"])");
    listGuide(55, QStringLiteral("罗马"), {}, QStringLiteral("Cover\nMap\nFood"));
    // Rome is archived with no menu.json, so titles come from the catalogue's lines. Page 2 is
    // "Map", and page 9 is past the three lines, so it gets an empty title.
    archivedGuide(55, QStringLiteral("罗马"), {2, 9});
    // An older edition's state names no guide; its PDF carries the pinyin name.
    listGuide(7, QStringLiteral("巴厘岛"), QStringLiteral("bali"), QStringLiteral("Cover\nUbud"));
    saveState(book + QStringLiteral("/bali.pdf"), QString(), {2});

    // Everything from here on must be left out: a guide with no bookmarks, one missing from the
    // download list, a state for a PDF outside the book folder, an archive never opened, and a
    // damaged archive beside an empty folder.
    listGuide(8, QStringLiteral("东京"));
    unpackedGuide(8, QStringLiteral("东京"), {}, R"(["Cover"])");  // no bookmarks
    unpackedGuide(9, QStringLiteral("伦敦"), {1}, R"(["Cover"])"); // left the download list
    listGuide(10, QStringLiteral("纽约"));
    saveState(home.path() + QStringLiteral("/gone/10.pdf"), QStringLiteral("纽约"), {1}); // not in the book folder
    writeFile(book + QStringLiteral("/11.zip"), "PK");                                    // never opened: no state
    writeFile(ReaderDocument::archiveFilePath(QStringLiteral("12")), "damaged");
    QDir(book).mkpath(QStringLiteral("12"));

    // The expected order matches the sorted book-folder names 1234, 55.zip and bali.pdf.
    const QList<BookmarkEntry> expected{
        {QStringLiteral("巴黎"), {QStringLiteral("P3......Louvre"), QStringLiteral("P12......Montmartre")}},
        {QStringLiteral("罗马"), {QStringLiteral("P2......Map"), QStringLiteral("P9......")}},
        {QStringLiteral("巴厘岛"), {QStringLiteral("P2......Ubud")}},
    };
    EXPECT_EQ(entries(), expected);
}

// A JSON array in menu.json wins, keeping even a newline in a title. A missing file, text that is
// not JSON and a JSON object all fall back to the catalogue. An empty array gives an empty title
// with no fallback.
TEST_F(BookmarkEntriesTest, TitlesComeFromMenuJsonElseFromTheCatalogueText)
{
    const struct {
        const char *name;
        QByteArray menuJson;
        QStringList rows;
    } cases[] = {
        {"menu.json", R"(["Cover", "Map 1\nand walks"])", {QStringLiteral("P2......Map 1\nand walks")}},
        {"missing", QByteArray(), {QStringLiteral("P2......Map")}},
        {"not JSON", "<html>", {QStringLiteral("P2......Map")}},
        {"an object", R"({"2": "Old map"})", {QStringLiteral("P2......Map")}},
        {"empty array", "[]", {QStringLiteral("P2......")}},
    };
    listGuide(21, QStringLiteral("罗马"), {}, QStringLiteral("Cover\nMap\nFood"));
    for (const auto &c : cases) {
        // Removing the folder first keeps one case's menu.json from lingering into the next, as in
        // the "missing" case.
        QDir(book + QStringLiteral("/21")).removeRecursively();
        unpackedGuide(21, QStringLiteral("罗马"), {2}, c.menuJson);
        const QList<BookmarkEntry> listed = entries();
        ASSERT_EQ(listed.size(), 1) << c.name;
        EXPECT_EQ(listed[0].BOOKMARK, c.rows) << c.name;
    }
}

TEST_F(BookmarkEntriesTest, HiddenNamesAreSkippedAndTheRestSorted)
{
    for (const char *name : {"b.pdf", ".hidden", "10", "2.zip", "A"})
        writeFile(book + u'/' + QString::fromUtf8(name), "x");
    // The sort is by code point, so "10" comes before "2.zip" and "A" before "b.pdf". The
    // dot-prefixed name is skipped, and a missing folder gives an empty list.
    EXPECT_EQ(
        BookmarkEntries::skipHiddenFilesFromDirectory(book),
        (QStringList{QStringLiteral("10"), QStringLiteral("2.zip"), QStringLiteral("A"), QStringLiteral("b.pdf")}));
    EXPECT_TRUE(BookmarkEntries::skipHiddenFilesFromDirectory(home.path() + QStringLiteral("/none")).isEmpty());
}

TEST(BookmarkRowsTest, RowTextsCarryTheirPageBack)
{
    EXPECT_EQ(BookmarkEntries::rowText(5, QStringLiteral("Ubud")), QStringLiteral("P5......Ubud"));
    // The title goes in as written, so "%1" and "%" are not treated as arguments.
    EXPECT_EQ(BookmarkEntries::rowText(12, QStringLiteral("%1 50%")), QStringLiteral("P12......%1 50%"));
    // The page is read from the digits after "P", and title text such as "3.5 km" does not disturb
    // it.
    for (const char *text : {"P12......Anything", "P12......", "P12......3.5 km"})
        EXPECT_EQ(BookmarkEntries::pageFromRowText(QString::fromUtf8(text)), 12) << text;
}

TEST(BookmarkRowsTest, OuterRowsGrowFromFiveBookmarks)
{
    const struct {
        qsizetype count;
        qreal outer;
        qreal inner;
    } cases[] = {{1, 232, 40}, {2, 232, 80}, {4, 232, 160}, {5, 227, 200}, {6, 267, 240}};
    for (const auto &c : cases) {
        EXPECT_EQ(BookmarkEntries::outerRowHeight(c.count), c.outer) << c.count;
        EXPECT_EQ(BookmarkEntries::innerTableHeight(c.count), c.inner) << c.count;
    }
}
