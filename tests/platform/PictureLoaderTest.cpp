#include "platform/net/PictureLoader.h"
#include "platform/foundation/Queues.h"
#include "support/BusyPool.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using platform::net::PictureLoader;

// The size comes from the header. A picture larger than its box is read
// scaled to fit it, proportions kept and never enlarged; without a box (or
// an empty one, a view not laid out yet) the box is the largest a screen
// draws. A side bound of the caller's (map tiles) refuses a longer side.
TEST(PictureLoader, DecodesScaledToItsBox)
{
    constexpr int kDrawn = PictureLoader::kLargestDrawn;
    constexpr int kAny = std::numeric_limits<int>::max();
    const QSize refused(0, 0);
    const struct {
        QSize picture;
        QSize box;
        int maxSide;
        QSize decoded;
    } rows[] = {
        {{4032, 3024}, {}, kAny, {2048, 1536}},     {{3024, 4032}, {0, 0}, kAny, {1536, 2048}},
        {{kDrawn, 10}, {}, kAny, {kDrawn, 10}},     {{4032, 3024}, {150, 150}, kAny, {150, 112}},
        {{670, 447}, {150, 150}, kAny, {150, 100}}, {{447, 670}, {150, 150}, kAny, {100, 150}},
        {{100, 60}, {150, 150}, kAny, {100, 60}},   {{2000, 4}, {150, 150}, kAny, {150, 1}},
        {{288, 256}, {}, 288, {288, 256}},          {{289, 10}, {}, 288, refused},
        {{10, 289}, {150, 150}, 288, refused},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.picture.width() << " x " << row.picture.height());
        QImage picture(row.picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const PictureLoader::Picture decoded =
            PictureLoader::decoded(testsupport::pngBytes(picture), {row.box, row.maxSide});
        EXPECT_EQ(decoded.image.size(), row.decoded);
        EXPECT_EQ(decoded.refused, row.decoded == refused ? row.picture : QSize());
        if (!decoded.image.isNull())
            EXPECT_EQ(decoded.image.pixel(0, 0), QColor(Qt::red).rgb());
    }
    EXPECT_TRUE(PictureLoader::decoded("<html></html>", {}).image.isNull());
    EXPECT_FALSE(PictureLoader::decoded("<html></html>", {}).refused.isValid()) << "not a picture, not refused";
}

// A few bytes may declare any size: past the pixels of the largest photos,
// whatever the box, the picture is refused by its header, undecoded.
TEST(PictureLoader, RefusesOnlyAPictureDeclaringMorePixelsThanAnyPhoto)
{
    const struct {
        QSize declared;
        bool refused;
    } rows[] = {
        {{40000, 40000}, true}, {{36001, 4000}, true}, {{36000, 4000}, false}, // a panorama at the bound
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.declared.width() << " x " << row.declared.height());
        const PictureLoader::Picture decoded =
            PictureLoader::decoded(testsupport::jpegDeclaring(row.declared), {QSize(150, 150)});
        EXPECT_EQ(decoded.refused, row.refused ? row.declared : QSize());
        EXPECT_EQ(decoded.image.isNull(), row.refused);
    }
}

// With the decoding thread held, pictures queue; by its turn a picture whose
// context has gone, or that is no longer wanted, is neither read nor decoded.
TEST(PictureLoader, APictureNoLongerWantedByItsTurnIsNotDecoded)
{
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray png = testsupport::pngBytes(red);
    std::atomic<int> reads = 0;
    const auto bytes = [&reads, png] {
        ++reads;
        return png;
    };
    QObject live;
    int shown = 0;
    int unwanted = 0;
    const auto show = [&shown](const PictureLoader::Picture &picture) { shown += picture.image.isNull() ? 0 : 1; };

    testsupport::BusyPool pool(PictureLoader::decoders());
    PictureLoader::decode(bytes, {}, &live, show); // handed to the held thread
    for (int i = 0; i < 3; ++i) {
        auto gone = std::make_unique<QObject>();
        PictureLoader::decode(bytes, {}, gone.get(), [](const auto &) { ADD_FAILURE() << "its context is gone"; });
        PictureLoader::decode(
            bytes, {}, &live,
            [&unwanted](const PictureLoader::Picture &picture) { unwanted += picture.image.isNull() ? 1 : 0; },
            [] { return false; });
    }
    PictureLoader::decode(bytes, {}, &live, show, [] { return true; });
    EXPECT_EQ(PictureLoader::decodingCount(), 8);

    pool.release();
    ASSERT_TRUE(testsupport::waitFor([] { return PictureLoader::decodingCount() == 0; }));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(unwanted, 3) << "told, with no picture";
}

namespace {

// Counts the copies made, and the copies destroyed, off the main thread.
struct ThreadWatch {
    explicit ThreadWatch(std::atomic<int> *offMain)
        : offMain(offMain)
    {
    }
    ThreadWatch(const ThreadWatch &other)
        : offMain(other.offMain)
    {
        count();
    }
    ~ThreadWatch() { count(); }
    void count() const
    {
        if (!platform::foundation::isMainThread())
            ++*offMain;
    }
    std::atomic<int> *offMain;
};

} // namespace

// What the callback holds (a caller's objects) is copied, run and let go on
// the main thread only, never on the decoding thread.
TEST(PictureLoader, WhatTheCallbackHoldsStaysOnTheMainThread)
{
    constexpr int kPictures = 50;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray png = testsupport::pngBytes(red);
    std::atomic<int> offMain = 0;
    QObject context;
    int done = 0;
    for (int i = 0; i < kPictures; ++i)
        PictureLoader::decode([png] { return png; }, {}, &context,
                              [watch = ThreadWatch(&offMain), &done](const PictureLoader::Picture &) { ++done; });
    ASSERT_TRUE(testsupport::waitFor([&done] { return done == kPictures; }));
    EXPECT_EQ(offMain, 0);
}
