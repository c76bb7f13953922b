#include "platform/net/DiskCache.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Queues.h"
#include "support/TempHome.h"

#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <tuple>

using platform::foundation::Clock;
using platform::net::DiskCache;

namespace {

// Writes run on a thread of their own: whatever was last asked for a key is
// what every cache reads at once, and what lies on the disk once they have run.
TEST(DiskCache, ReadsAnswerTheLastChangeAskedForBeforeAndAfterItRuns)
{
    testsupport::TempHome home;
    Clock::useManual(1'000'000);
    const auto clockBack = qScopeGuard([] { Clock::useReal(); });
    const DiskCache cache(QStringLiteral("pictures"));
    const auto state = [](const DiskCache &reader) {
        return std::make_tuple(reader.read(QStringLiteral("k")), reader.contains(QStringLiteral("k")),
                               reader.writtenAtMs(QStringLiteral("k")));
    };
    using State = std::tuple<std::optional<QByteArray>, bool, std::optional<qint64>>;
    const State none{std::nullopt, false, std::nullopt};

    EXPECT_EQ(state(cache), none);
    for (int round = 0; round < 50; ++round) {
        const QByteArray bytes = QByteArray::number(round).repeated(20'000);
        cache.write(QStringLiteral("k"), bytes);
        EXPECT_EQ(state(cache), State(bytes, true, 1'000'000 + round));
        cache.remove(QStringLiteral("k"));
        EXPECT_EQ(state(DiskCache(QStringLiteral("pictures"))), none) << "another cache of the folder";
        cache.write(QStringLiteral("k"), bytes + "!");
        Clock::advance(1);
    }
    const State last{QByteArray::number(49).repeated(20'000) + "!", true, 1'000'049};
    EXPECT_EQ(state(cache), last);
    DiskCache::waitForWrites();
    EXPECT_EQ(state(cache), last) << "from the disk";
}

// The main thread never waits for the disk: a write held up behind another
// leaves the caller at once, its bytes read back meanwhile.
TEST(DiskCache, AWriteLeavesTheCallerBeforeItReachesTheDisk)
{
    testsupport::TempHome home;
    const DiskCache cache(QStringLiteral("pictures"));
    std::promise<void> release;
    DiskCache::writer().async([held = release.get_future().share()] { held.wait(); });
    const auto releaseAtEnd = qScopeGuard([&] { release.set_value(); });
    cache.write(QStringLiteral("k"), "bytes");
    EXPECT_EQ(cache.read(QStringLiteral("k")), QByteArray("bytes"));
    EXPECT_TRUE(QDir(platform::foundation::Folders::caches() + QStringLiteral("/pictures"))
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "on the disk already";
}

} // namespace
