/*
 * Checks how catalogue rows for a guide are built: page labels, titles cleaned for display, row
 * heights measured on the raw title, the cap on the table height, and reading the titles from the
 * guide's menu.json.
 */
#include "reader/CatalogueRows.h"

#include "support/Files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::writeFile;

TEST(CatalogueRowsTest, PageTextsFillATwoCharacterField)
{
    // The number is padded to two characters, so 1 gains a leading space and 100 simply overflows
    // the field.
    EXPECT_EQ(CatalogueRows::pageText(1), QStringLiteral("P 1･･･"));
    EXPECT_EQ(CatalogueRows::pageText(10), QStringLiteral("P10･･･"));
    EXPECT_EQ(CatalogueRows::pageText(100), QStringLiteral("P100･･･"));
}

TEST(CatalogueRowsTest, TitlesLoseSpacesAndLineBreaks)
{
    const struct {
        const char *title;
        const char *shown;
    } cases[] = {
        {"Old town walk", "Oldtownwalk"}, {"Day 1\nMarket", "Day1Market"},          {"Windows\r\nline", "Windowsline"},
        {"  乌布 皇宫 \n", "乌布皇宫"},   {"tab\tand\rreturn", "tab\tand\rreturn"}, {"", ""},
    };
    // Spaces, line feeds and the \r\n pair are removed, but a tab and a lone \r survive.
    for (const auto &c : cases)
        EXPECT_EQ(CatalogueRows::titleText(QString::fromUtf8(c.title)), QString::fromUtf8(c.shown)) << c.title;
}

TEST(CatalogueRowsTest, RowsMarkTheCurrentAndTheBookmarkedPages)
{
    const QStringList titles{QStringLiteral("Cover"), QStringLiteral("Contents"), QStringLiteral("Old town walk")};
    // The current index 1 is zero-based and highlights the second row, while bookmarks are page
    // numbers: 3 marks the third row, labelled P 3, and 7 matches no row.
    const QList<CatalogueRow> rows = CatalogueRows::rows(titles, 1, {3, 7});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].pageText, QStringLiteral("P 3･･･"));
    EXPECT_EQ(rows[2].titleText, QStringLiteral("Oldtownwalk"));
    EXPECT_EQ((QList<bool>{rows[0].highlighted, rows[1].highlighted, rows[2].highlighted}),
              (QList<bool>{false, true, false}));
    EXPECT_EQ((QList<bool>{rows[0].marked, rows[1].marked, rows[2].marked}), (QList<bool>{false, false, true}));
    for (const CatalogueRow &row : rows) {
        // Each one-line row is 41 high, its 25-high label plus the 16 that
        // calculateCellHeightByCatelog adds; three rows sum to 123, which fits, so the table takes
        // it all.
        EXPECT_EQ(row.labelHeight, 25);
        EXPECT_EQ(row.height, 41);
    }
    EXPECT_EQ(CatalogueRows::getBookmarksHight(rows), 123);
    EXPECT_EQ(CatalogueRows::tableHeight(rows), 123);
}

TEST(CatalogueRowsTest, RowHeightIsMeasuredBeforeTheBreaksAreRemoved)
{
    const QString twoLines = QStringLiteral("Day 1\nMarket");
    EXPECT_GT(CatalogueRows::calculateLabelHeightWithString(twoLines), 25);
    EXPECT_EQ(CatalogueRows::calculateCellHeightByCatelog(twoLines),
              CatalogueRows::calculateLabelHeightWithString(twoLines) + 16);
    EXPECT_EQ(CatalogueRows::calculateLabelHeightWithString(QString()), 25);
    const QString longTitle = QStringLiteral("乌布").repeated(200);
    EXPECT_LE(CatalogueRows::calculateLabelHeightWithString(longTitle), 1000);
}

TEST(CatalogueRowsTest, ALongListIsCutToTheRoomOfThePopoverAndScrolls)
{
    QStringList titles;
    for (int i = 0; i < 30; ++i)
        titles.append(QStringLiteral("Page"));
    const QList<CatalogueRow> rows = CatalogueRows::rows(titles, 0, {});
    // Thirty rows total 1230, but the table is cut to 744, and an empty list gives 0.
    EXPECT_EQ(CatalogueRows::getBookmarksHight(rows), 30 * 41);
    EXPECT_EQ(CatalogueRows::tableHeight(rows), 744);
    EXPECT_EQ(CatalogueRows::tableHeight({}), 0);
}

TEST(CatalogueRowsTest, MenuJsonIsReadAsAnArrayOfTitles)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        std::optional<QStringList> titles;
    } cases[] = {
        {"titles", R"(["Cover", "Map\nand walks", "乌布"])",
         QStringList{QStringLiteral("Cover"), QStringLiteral("Map\nand walks"), QStringLiteral("乌布")}},
        {"other values", R"([12, 1.5, true, null, {"a": 1}, ["x"]])",
         QStringList{QStringLiteral("12"), QStringLiteral("1.5"), QStringLiteral("1"), QStringLiteral("(null)"),
                     QStringLiteral(R"({"a":1})"), QStringLiteral(R"(["x"])")}},
        {"byte-order mark", "\xEF\xBB\xBF[\"Cover\"]", QStringList{QStringLiteral("Cover")}},
        {"empty array", "[]", QStringList{}},
        {"object", R"({"1": "Cover"})", std::nullopt},
        {"string", R"("Cover")", std::nullopt},
        {"not JSON", "<html>", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    // Any array is accepted and each element becomes text: numbers as written, true as 1, null as
    // (null), objects and arrays as compact JSON; a leading byte-order mark is skipped, and a
    // non-array, an empty file or a missing file gives nullopt.
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        writeFile(path, c.bytes);
        EXPECT_EQ(CatalogueRows::readMenuTitles(path), c.titles) << c.name;
    }
    EXPECT_EQ(CatalogueRows::readMenuTitles(dir.filePath(QStringLiteral("missing"))), std::nullopt);
}

TEST(CatalogueRowsTest, MenuJsonLivesInTheUnpackedGuide)
{
    // menu.json sits under the book folder, then the guide id, then pdf.
    EXPECT_EQ(CatalogueRows::menuJsonPath(QStringLiteral("/data/book"), 1234),
              QStringLiteral("/data/book/1234/pdf/menu.json"));
}
