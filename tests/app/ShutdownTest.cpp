#include "app/Shutdown.h"
#include "app/AppDelegate.h"
#include "core/Toast.h"
#include "library/GridView.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/ProgramEnd.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Queues.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/AnswerQueue.h"
#include "platform/net/DiskCache.h"
#include "platform/net/PictureLoader.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "reader/MuPdfEngine.h"
#include "support/EventLoopWait.h"
#include "support/JobGate.h"
#include "support/LocalGuideServer.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

using platform::foundation::UserDefaults;
using platform::net::AnswerQueue;
using platform::net::PictureLoader;

namespace {

constexpr int kDeadlineMs = 60000;

// What ran, and whether it ran once the end was over.
struct Record {
    std::atomic<bool> ended = false;
    std::atomic<int> ranAfterEnd = 0;
    std::atomic<int> behindRan = 0;
    std::atomic<int> outcomes = 0;

    void ran(std::atomic<int> &what)
    {
        ++what;
        if (ended)
            ++ranAfterEnd;
    }
};

// The threads of this process still running, by name.
QStringList runningThreads()
{
    QStringList names;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll().trimmed());
    }
    return names;
}

// The program's own workers: named ones, the thread pools' and unnamed
// ones, which take the process's name as the main thread has it.
QStringList programWorkers()
{
    const QStringList names = runningThreads();
    QStringList workers;
    const QString processName = names.value(0);
    bool mainSeen = false;
    for (const QString &name : names) {
        if (name == processName && !std::exchange(mainSeen, true))
            continue;
        if (name == processName || name == "answer-reading" || name == "mupdf-render" || name == "disk cache"
            || name == "archive-writes" || name == "Thread (pooled)")
            workers << name;
    }
    return workers;
}

enum class Held {
    Decode,
    AnswerReading,
    InflatingWithActivityBox,
    Render,
    PreferenceWrite,
    CacheWrite,
    StalledRequestWithActivityBox
};

const char *nameOf(Held held)
{
    switch (held) {
    case Held::Decode:
        return "a decode";
    case Held::AnswerReading:
        return "an answer reading";
    case Held::InflatingWithActivityBox:
        return "an answer being inflated with a refresh's activity box on screen";
    case Held::Render:
        return "a render";
    case Held::PreferenceWrite:
        return "a preference write";
    case Held::CacheWrite:
        return "a cache write";
    case Held::StalledRequestWithActivityBox:
        return "a request the server holds, with a refresh's activity box on screen";
    }
    return "";
}

// Whether the end has reached the held worker, which then settles what
// becomes of the jobs behind it. A picture waits for its turn on the main
// thread, whose loop has returned once the end has begun.
bool endReached(Held held)
{
    switch (held) {
    case Held::Decode:
        return platform::foundation::ProgramEnd::hasBegun();
    case Held::AnswerReading:
    case Held::InflatingWithActivityBox:
        return AnswerQueue::worker().hasEnded();
    case Held::Render:
        return MuPdfEngine::renderQueue().hasEnded();
    case Held::CacheWrite:
        return platform::net::DiskCache::writer().hasEnded();
    case Held::PreferenceWrite:
    case Held::StalledRequestWithActivityBox:
        break;
    }
    return true;
}

// Hiding the activity box gives up its tag at once, as its fade begins. Its
// visibility says nothing once the program quits: the window is hidden then.
bool activityShown(platform::ui::Window *window)
{
    return platform::ui::View::viewWithTag(window, Toast::kActivityTag) != nullptr;
}

const QString kCatalogue = QStringLiteral("/api/guide/get_all");

// The catalogue has come whole and waits its turn on the answer worker.
bool catalogueQueued(const testsupport::LocalGuideServer &server)
{
    if (server.requestsTo(kCatalogue).empty())
        return false;
    const auto replies = qApp->findChildren<QNetworkReply *>();
    return std::none_of(replies.cbegin(), replies.cend(),
                        [](const QNetworkReply *reply) { return reply->url().path() == kCatalogue; });
}

// The cache's folder as it is on the disk, whatever writes the cache still
// holds in memory: its one file's bytes, or nothing.
std::optional<QByteArray> cacheOnDisk(const QString &folderName)
{
    const QDir folder(platform::foundation::Folders::caches() + u'/' + folderName);
    const QStringList files = folder.entryList(QDir::Files);
    QFile file(folder.filePath(files.value(0)));
    if (files.size() != 1 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Says what went wrong on the standard error and fails the child.
void check(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "not so: %s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

// In a process of its own: the program launched against the local server,
// one of its workers held mid-job with more queued behind it, then quit and
// ended as main ends it. Exits 0 when every check holds, after the process's
// statics have gone.
void endWhileHeld(Held held)
{
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    testsupport::ScopedSetting pushSocket{"PUSH_SOCKET", (home.path() + "/push").toUtf8()};
    const QByteArray padding(32 * 1024 * 1024, 'a');
    UserDefaults::standard().reload();

    auto delegate = std::make_unique<AppDelegate>();
    delegate->didFinishLaunchingWithOptions({});
    platform::ui::Window *window = delegate->window();
    check(testsupport::waitForNetworkIdle(), "the launch's requests answered");
    testsupport::JobGate gate;
    Record record;
    if (held == Held::AnswerReading || held == Held::InflatingWithActivityBox) {
        AnswerQueue::read(0, [hold = gate.holder(), &record]() -> AnswerQueue::Outcome {
            hold();
            return [&record] { record.ran(record.outcomes); };
        });
    }
    const platform::net::DiskCache cache(QStringLiteral("shutdown-test"));
    const QByteArray cached(4 * 1024 * 1024, 'c');
    switch (held) {
    case Held::Decode:
        PictureLoader::decode(
            [hold = gate.holder()] {
                hold();
                return QByteArray();
            },
            {}, window, [&record](const PictureLoader::Picture &) { record.ran(record.outcomes); });
        PictureLoader::decode(
            [&record] {
                record.ran(record.behindRan);
                return QByteArray();
            },
            {}, window, [&record](const PictureLoader::Picture &) { record.ran(record.outcomes); });
        break;
    case Held::AnswerReading:
        AnswerQueue::read(0, [&record]() -> AnswerQueue::Outcome {
            record.ran(record.behindRan);
            return {};
        });
        break;
    case Held::InflatingWithActivityBox:
        // The newest grid refreshes, its activity box on screen, and the
        // compressed answer queues behind the held reading.
        server.setAnswer(kCatalogue, 200, R"({"status":1,"data":[],"padding":")" + padding + R"("})");
        server.clearRequests();
        window->findChild<GridView *>()->showNewestData();
        check(testsupport::waitFor([&] { return catalogueQueued(server) && activityShown(window); }, kDeadlineMs),
              "the compressed catalogue queued behind the held reading, its activity box on screen");
        break;
    case Held::Render:
        MuPdfEngine::renderQueue().async(gate.holder());
        MuPdfEngine::renderQueue().async([&record] { record.ran(record.behindRan); });
        break;
    case Held::PreferenceWrite:
        // The writer has a large change in hand and a last one waiting.
        UserDefaults::standard().setObject(QStringLiteral("large"), padding);
        UserDefaults::standard().setObject(QStringLiteral("last"), QStringLiteral("written"));
        break;
    case Held::CacheWrite:
        platform::net::DiskCache::writer().async(gate.holder());
        cache.write(QStringLiteral("key"), cached);
        break;
    case Held::StalledRequestWithActivityBox:
        // The newest grid refreshes, its activity box on screen, and the
        // server holds the request: only the end lets go of it.
        server.setFault(kCatalogue, testsupport::Fault::Stall);
        server.clearRequests();
        window->findChild<GridView *>()->showNewestData();
        check(testsupport::waitFor([&] { return !server.requestsTo(kCatalogue).empty() && activityShown(window); },
                                   kDeadlineMs),
              "the refresh's request held by the server, its activity box on screen");
        break;
    }
    const bool gated = held != Held::PreferenceWrite && held != Held::StalledRequestWithActivityBox;
    check(!gated || gate.waitUntilHeld(), "the worker held");

    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    if (gated)
        gate.openWhen([held] { return endReached(held); });
    Shutdown::run();
    record.ended = true;

    check(!gated || gate.finishOpening(), "the end reached the held worker");
    // A pool's thread that has said it is done may take a moment to be gone;
    // no event is handled meanwhile, as none is once main's end has begun.
    QStringList workers = programWorkers();
    for (const QDeadlineTimer deadline(kDeadlineMs); !workers.isEmpty() && !deadline.hasExpired();
         workers = programWorkers())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!workers.isEmpty())
        std::fprintf(stderr, "still running: %s\n", qPrintable(workers.join(", ")));
    check(workers.isEmpty(), "every worker joined");
    check(!activityShown(window), "the refresh's activity box let go while the window exists");
    if (held == Held::PreferenceWrite) {
        const QVariantMap stored = platform::foundation::PropertyList::read(platform::foundation::Folders::preferences()
                                                                            + "/preferences.plist")
                                       .toMap();
        check(stored.value("large").toByteArray() == padding && stored.value("last") == "written",
              "the preferences written whole");
    }
    if (held == Held::CacheWrite)
        check(cacheOnDisk(QStringLiteral("shutdown-test")) == cached, "the cache written whole on the disk");
    if (held == Held::Decode || held == Held::AnswerReading || held == Held::Render)
        check(record.behindRan == 0, "what was queued behind the held job dropped");

    delegate.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    check(record.outcomes == 0 && record.ranAfterEnd == 0, "nothing handed back ran");
    std::exit(0);
}

// However a worker is held when the program quits, or a request by the
// server, it ends normally: the writes are whole, what only the screen would
// have shown is dropped, what the requests hold goes while the window exists,
// and nothing runs once the end is over. Each case runs in a process of its own,
// to its end.
TEST(ShutdownTest, QuitWhileAWorkerIsHeldMidJobEndsNormally)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Held held : {Held::Decode, Held::AnswerReading, Held::InflatingWithActivityBox, Held::Render,
                            Held::PreferenceWrite, Held::CacheWrite, Held::StalledRequestWithActivityBox}) {
        SCOPED_TRACE(nameOf(held));
        EXPECT_EXIT(endWhileHeld(held), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
