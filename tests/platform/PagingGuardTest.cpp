/*
 * Tests PagingGuard, which filters each fetched page down to rows whose key it has not seen and
 * decides whether to ask for more. newRows takes the keys and a function giving each row's key.
 * pageCame then gets the page length, the count of new rows and the next key, and returns whether
 * paging goes on. ended() reports the opposite until restart() forgets the seen rows and the key.
 * Each case plays its pages in order against one fresh guard.
 */
#include "platform/foundation/PagingGuard.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using platform::foundation::PagingGuard;

namespace {

// A full page; a shorter one ends the list, as the short-page rows show.
constexpr int kFullPage = 20;

// count keys from first on, step apart.
QStringList keys(int first, int count, int step = -1)
{
    QStringList page;
    for (int i = 0; i < count; ++i)
        page.append(QString::number(first + i * step));
    return page;
}

// One fetched page: its keys, the next key handed to pageCame, the expected count of new rows and
// pageCame's expected answer.
struct Page {
    QStringList keys;
    qint64 nextKey;
    int added;
    bool more;
};

TEST(PagingGuardTest, APageThatAddsNothingIsShortOrKeepsItsKeyEndsTheList)
{
    // The overlapping page 110..91 repeats 110..101, so only 10 rows are new; twenty equal ids
    // count once; a next key of 0, one not below the last, or a page without new rows ends the
    // list even when full.
    const struct {
        const char *what;
        std::vector<Page> pages;
    } cases[] = {
        {"pages that go down", {{keys(120, 20), 100, 20, true}, {keys(100, 20), 80, 20, true}}},
        {"the same page again", {{keys(120, 20), 100, 20, true}, {keys(120, 20), 100, 0, false}}},
        {"an overlapping page adds its new rows", {{keys(120, 20), 100, 20, true}, {keys(110, 20), 90, 10, true}}},
        {"new rows whose key rises", {{keys(101, 20, 1), 119, 20, true}, {keys(121, 20, 1), 139, 20, false}}},
        {"new rows whose key stays", {{keys(120, 20), 100, 20, true}, {keys(300, 20), 100, 20, false}}},
        {"twenty equal ids", {{QStringList(20, "500"), 499, 1, true}, {QStringList(20, "500"), 499, 0, false}}},
        {"a short page", {{keys(120, 5), 115, 5, false}}},
        {"a key of 0 would ask for the newest again", {{keys(20, 20), 0, 20, false}}},
        {"rows without a key are all new", {{QStringList(20, QString()), 0, 20, false}}},
        {"an end stays until a restart", {{keys(120, 5), 115, 5, false}, {keys(115, 20), 95, 20, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PagingGuard guard(kFullPage);
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            SCOPED_TRACE(i);
            const Page &page = c.pages[i];
            // The identity function works because each row here is its own key string.
            const QStringList added = guard.newRows(page.keys, [](const QString &key) { return key; });
            EXPECT_EQ(added.size(), page.added);
            // pageCame gets the whole page length, not the new rows, so twenty equal ids still
            // count as a full page.
            EXPECT_EQ(guard.pageCame(int(page.keys.size()), int(added.size()), page.nextKey), page.more);
            EXPECT_EQ(guard.ended(), !page.more);
        }
    }
}

TEST(PagingGuardTest, ARestartForgetsTheRowsAndTheKey)
{
    PagingGuard guard(kFullPage);
    const auto takeFirstPage = [&] {
        const QStringList added = guard.newRows(keys(120, 20), [](const QString &key) { return key; });
        // True only when all 20 rows are new and paging goes on.
        return guard.pageCame(20, int(added.size()), 100) && added.size() == 20;
    };
    ASSERT_TRUE(takeFirstPage());
    // A full page with no new rows ends the list, though its key 80 is below 100.
    EXPECT_FALSE(guard.pageCame(20, 0, 80));
    guard.restart();
    EXPECT_FALSE(guard.ended());
    EXPECT_TRUE(takeFirstPage()) << "the same rows and key are new again";

    // Without a full page length, a short page says nothing.
    PagingGuard anyLength(0);
    EXPECT_TRUE(anyLength.pageCame(3, 3, 100));
}

} // namespace
