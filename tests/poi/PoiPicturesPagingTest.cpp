/*
 * Unit tests for PoiPicturesPaging, the model behind the photo browser. It holds photo pages
 * newest first and drops a photo that is already held. It decides when to ask for the next page,
 * and turns swipe offsets and thumbnail taps into a Turn: the large views to build, a strip
 * offset, the photo unselected and whether to ask. Each test gives the object a server total and
 * feeds pages through pageArrived. It then drives swipeEnded, thumbnailTapped or scrolled, and
 * checks title(), count(), page(), selected() and the frames.
 */
#include "poi/PoiPicturesPaging.h"

#include <gtest/gtest.h>

namespace {

// Width of one large page, 768 in the frames checked below, so photo * W is the offset at which
// that photo rests.
constexpr double W = PoiPicturesPaging::kPageWidth;

using Photos = QList<GetPoiPhotoImages::Photo>;

// count photos, newest first: the ids from newest down.
Photos photos(int count, int newest = 1000)
{
    Photos page;
    // Only the fourth field, imageIdStr, is filled; photos(3) gives ids 1000, 999, 998 and
    // photos(2, 801) gives 801, 800.
    for (int i = 0; i < count; ++i)
        page.append({QString(), QString(), QString(), QString::number(newest - i), QString()});
    return page;
}

// Builds a paging object for a total and feeds it one page with ids from 1000 down; the list
// returned by pageArrived is not kept.
PoiPicturesPaging loaded(int count, int total)
{
    PoiPicturesPaging paging(total);
    paging.pageArrived(photos(count));
    return paging;
}

// Swipes in turn to each photo of path.
PoiPicturesPaging::Turn swipeAlong(PoiPicturesPaging &paging, std::initializer_list<int> path)
{
    // An empty path returns a default Turn; otherwise only the last swipe's Turn is returned.
    PoiPicturesPaging::Turn turn;
    for (int photo : path)
        turn = paging.swipeEnded(photo * W, false);
    return turn;
}

// The title's total is the POI's photo count from the server: one that is no
// count, or wider than the title holds, gives way to the photos held.
TEST(PoiPicturesPagingTest, ATotalOutsideTheTitlesRangeGivesWayToThePhotosHeld)
{
    // 999999 still fits the title and is shown, while 1000000 and -1 both fall back to the 3
    // photos held.
    const std::pair<int, const char *> cases[] = {{999999, "1/999999"}, {1000000, "1/3"}, {-1, "1/3"}};
    for (const auto &[total, title] : cases) {
        SCOPED_TRACE(total);
        EXPECT_EQ(loaded(3, total).title(), QString::fromUtf8(title));
    }
}

TEST(PoiPicturesPagingTest, PagesAppendWithoutTheRepeatedFirstPhoto)
{
    PoiPicturesPaging paging(450);
    // The title stays empty until a page has arrived.
    EXPECT_EQ(paging.title(), QString()) << "no title before the first page";
    EXPECT_EQ(paging.pageArrived(photos(200)).size(), 200);
    EXPECT_EQ(paging.title(), QStringLiteral("1/450"));
    EXPECT_EQ(paging.initialLargeViews(), (QList<int>{0, 1}));
    // A later page starts at the last photo held (max_id is inclusive).
    const Photos second = paging.pageArrived(photos(200, 801));
    // The second page runs from 801 down to 602. 801 is already held, so 199 photos are new, the
    // first of them 800, and the count becomes 200 + 199 = 399.
    ASSERT_EQ(second.size(), 199);
    EXPECT_EQ(second.first().imageIdStr, QStringLiteral("800"));
    EXPECT_EQ(paging.count(), 399);
    EXPECT_EQ(paging.largeContentWidth(), 399 * W);
    // A 20 margin plus 170 per thumbnail (150 wide, 20 apart): 20 + 170 * 399.
    EXPECT_EQ(paging.stripContentWidth(), 20 + 170 * 399);
    // Thumbnail 2 sits at x = 20 + 170 * 2 = 360; large frame 2 at 2 * 768 = 1536, 760 high.
    EXPECT_EQ(PoiPicturesPaging::thumbnailFrame(2), QRect(360, 20, 150, 150));
    EXPECT_EQ(PoiPicturesPaging::largeFrame(2), QRect(1536, 0, 768, 760));

    // With a single photo the first views are photo 0 alone; with more photos they are 0 and its
    // neighbour 1.
    EXPECT_EQ(loaded(1, 1).initialLargeViews(), QList<int>{0});
}

TEST(PoiPicturesPagingTest, APageThatAddsNothingEndsThePagingAndTheTitleCountsWhatCame)
{
    // Each case loads 200 photos (ids 1000 to 801) and swipes to the last, which must ask for
    // more. It then feeds the second page and checks how many photos it added.
    const struct {
        const char *what;
        int total;
        Photos second; // the page asked for at the last photo of the first
        int count;
        QString title; // on the last photo held
    } cases[] = {
        {"the same page again", 100000, photos(200), 200, "200/200"},
        {"only the photo asked below", 100000, photos(1, 801), 200, "200/200"},
        {"an empty page", 450, {}, 200, "200/200"},
        {"ids that rise", 100000, photos(200, 1300), 399, "399/399"},
        {"new photos, honestly", 450, photos(200, 801), 399, "399/450"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PoiPicturesPaging paging = loaded(200, c.total);
        ASSERT_TRUE(paging.swipeEnded(199 * W, false).askNextPage);
        paging.pageArrived(c.second);
        EXPECT_EQ(paging.count(), c.count);
        // The swipe goes to the last photo now held, (count - 1) * W, so the title shows its
        // position. Only the honest case keeps 450 as the total; in the others paging has ended
        // and the total becomes the count.
        const auto turn = paging.swipeEnded((c.count - 1) * W, false);
        EXPECT_EQ(paging.title(), c.title);
        // Rising ids added photos, but the key the next page would be asked below went up.
        EXPECT_EQ(turn.askNextPage, c.title == QStringLiteral("399/450"));
    }

    PoiPicturesPaging equalIds(100000);
    Photos same = photos(20);
    for (GetPoiPhotoImages::Photo &photo : same)
        photo.imageIdStr = QStringLiteral("500");
    equalIds.pageArrived(same);
    // All twenty ids are 500, so after the first every photo counts as one already held.
    EXPECT_EQ(equalIds.count(), 1) << "twenty equal ids are one photo";
    EXPECT_EQ(equalIds.title(), QStringLiteral("1/100000")) << "more may come below 500";
    EXPECT_EQ(loaded(200, 3).title(), QStringLiteral("1/200")) << "a total below what came";
    EXPECT_EQ(loaded(0, 100000).title(), QString()) << "nothing came";
}

TEST(PoiPicturesPagingTest, ASwipeBuildsTheViewsAroundItsPhotoAndMovesTheStrip)
{
    // Each case loads 20 photos with a total of 20 and swipes along the path. It checks the last
    // Turn's views and strip offset; nullopt means the strip is left where it is.
    const struct {
        const char *what;
        std::initializer_list<int> path;
        QList<int> views;
        std::optional<double> strip;
    } cases[] = {
        {"resting on the first photo", {0}, {0}, std::nullopt},
        {"back from 1 to 0 leaves the strip", {1, 0}, {0}, std::nullopt},
        {"forward to 2 leaves the strip", {1, 2}, {1, 2, 3}, std::nullopt},
        {"forward from 3 to 4", {3, 4}, {3, 4, 5}, 360},
        {"back to 2", {3, 2}, {1, 2, 3}, 20},
        {"forward onto the second last", {17, 18}, {17, 18, 19}, std::nullopt},
        {"forward onto the last: itself only, the strip stays", {19}, {19}, std::nullopt},
        {"again onto the last", {19, 19}, {19}, 19 * 170 - 320},
        {"the same photo again, from 5", {5, 5}, {4, 5, 6}, 530},
    };
    // The expected offsets are thumbnail x positions. Forward from 3 to 4 gives 20 + 170 * 2 = 360
    // (thumbnail 2). Back from 3 to 2 gives 20 (thumbnail 1). Onto 19 a second time gives 19 * 170
    // - 320 = 2910, the x of thumbnail 17.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PoiPicturesPaging paging = loaded(20, 20);
        const auto turn = swipeAlong(paging, c.path);
        EXPECT_EQ(turn.largeViews, c.views);
        EXPECT_EQ(turn.stripOffset, c.strip);
        // After a swipe the selection follows the page, and the title is page + 1 over 20.
        EXPECT_EQ(paging.selected(), paging.page());
        EXPECT_EQ(paging.title(), QStringLiteral("%1/20").arg(paging.page() + 1));
    }
    PoiPicturesPaging paging = loaded(20, 20);
    // -300 is kept to photo 0. 40 * W is kept to photo 19, and the Turn names photo 0, selected
    // before, as unselected.
    EXPECT_EQ(paging.swipeEnded(-300, false).largeViews, QList<int>{0}) << "offsets are kept to the photos";
    EXPECT_EQ(paging.swipeEnded(40 * W, false).unselected, 0);
    EXPECT_EQ(paging.page(), 19);
}

TEST(PoiPicturesPagingTest, ATapShowsItsPhotoAtOnceWithoutTurningThePage)
{
    PoiPicturesPaging paging = loaded(20, 25);
    swipeAlong(paging, {1, 2});
    // After swiping to 2, a tap on 7 selects 7 and moves the large area to 7 * W. page() stays 2;
    // the title follows the selection: 8/25.
    const auto turn = paging.thumbnailTapped(7);
    EXPECT_EQ(turn.largeViews, (QList<int>{6, 7})) << "no view yet for the photo after";
    EXPECT_EQ(turn.areaOffset, 7 * W);
    EXPECT_EQ(turn.unselected, 2);
    EXPECT_EQ(paging.selected(), 7);
    EXPECT_EQ(paging.page(), 2);
    EXPECT_EQ(paging.title(), QStringLiteral("8/25"));
    EXPECT_FALSE(turn.askNextPage);

    EXPECT_EQ(paging.thumbnailTapped(0).largeViews, QList<int>{0});
    // 99 is kept to the last photo held, 19.
    EXPECT_EQ(paging.thumbnailTapped(99).largeViews, QList<int>{19}) << "kept within the photos";
}

TEST(PoiPicturesPagingTest, TheNextPageIsAskedForOnTheLastPhotoLoadedWhileThePoiHasMore)
{
    // Each row loads count of total photos and swipes to one photo. Only a swipe onto photo count
    // - 1, with no request in flight and fewer photos held than the total, should ask.
    const struct {
        int count, total, photo;
        bool inFlight, asks;
    } cases[] = {
        {200, 201, 199, false, true}, // the 201st was never fetched by the earlier rule
        {200, 450, 199, false, true}, {200, 450, 198, false, false},
        {200, 450, 199, true, false},                         // one request at a time
        {5, 5, 4, false, false},      {3, 5, 2, false, true}, // the server delivered fewer than the total: ask again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.total << " at " << c.photo);
        PoiPicturesPaging paging = loaded(c.count, c.total);
        EXPECT_EQ(paging.swipeEnded(c.photo * W, c.inFlight).askNextPage, c.asks);
    }
    // A failed page (none arrives) leaves the user on the last photo: the next swipe there asks again.
    PoiPicturesPaging paging = loaded(200, 201);
    // The in-flight flag comes from the caller; with false passed both times, both swipes ask.
    EXPECT_TRUE(paging.swipeEnded(199 * W, false).askNextPage);
    EXPECT_TRUE(paging.swipeEnded(199 * W, false).askNextPage);
}

TEST(PoiPicturesPagingTest, NoPhotosGivePageZeroAndNoViews)
{
    // With nothing held, every offset maps to page 0, and neither swipes nor a tap give views or a
    // request.
    PoiPicturesPaging paging = loaded(0, 12);
    EXPECT_EQ(paging.title(), QString());
    EXPECT_TRUE(paging.initialLargeViews().isEmpty());
    for (double offset : {-100.0, 0.0, 3 * W}) {
        const auto turn = paging.swipeEnded(offset, false);
        EXPECT_EQ(paging.page(), 0);
        EXPECT_TRUE(turn.largeViews.isEmpty());
        EXPECT_FALSE(turn.askNextPage);
    }
    EXPECT_TRUE(paging.thumbnailTapped(3).largeViews.isEmpty());
    EXPECT_EQ(paging.selected(), 0);
}

TEST(PoiPicturesPagingTest, AnEdgeMessageShowsOncePerSwipe)
{
    // Five photos rest from 0 to 4 * W. scrolled returns the edge message only on the first step
    // past an end within one swipe.
    PoiPicturesPaging paging = loaded(5, 5);
    EXPECT_EQ(paging.scrolled(10), QString());
    EXPECT_EQ(paging.scrolled(-1), QStringLiteral("当前已是第一页"));
    // A further pull in the same swipe returns nothing.
    EXPECT_EQ(paging.scrolled(-30), QString());
    // Ending the swipe lets the message show again.
    paging.swipeEnded(0, false);
    // 4 * W is where the last photo rests, not past it.
    EXPECT_EQ(paging.scrolled(4 * W), QString());
    EXPECT_EQ(paging.scrolled(4 * W + 1), QStringLiteral("当前已是最后一页"));
    EXPECT_EQ(paging.scrolled(4 * W + 40), QString());
    paging.swipeEnded(4 * W, false);
    EXPECT_EQ(paging.scrolled(4 * W + 1), QStringLiteral("当前已是最后一页"));
}

} // namespace
