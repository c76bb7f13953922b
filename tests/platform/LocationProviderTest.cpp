/*
 * Exercises LocationProvider::create and the providers it picks from the LOCATION_SOURCE setting:
 * fixed points, NMEA files and pipes read through NmeaFileDevice, positioning services wrapped by
 * PositionSourceLocationProvider, and a factory set by the tests. Each test sets the value with
 * ScopedSetting, creates a provider, attaches a Reports delegate and starts updates. It then waits
 * on the event loop, or advances a manual Clock, until the delegate has heard enough. Captured log
 * lines show that a bad source is reported once only. The last test checks how openDirections
 * builds the map page URL and that it refuses a page setting with a javascript scheme.
 */
#include "platform/map/LocationProvider.h"
#include "platform/foundation/Clock.h"
#include "platform/map/Directions.h"
#include "platform/map/NmeaFileDevice.h"
#include "platform/map/PositionSourceLocationProvider.h"
#include "platform/services/ExternalOpener.h"
#include "support/EventLoopWait.h"
#include "support/HangDeadline.h"
#include "support/HangGuard.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"

#include <QDir>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using platform::map::Coordinate;
using platform::map::Heading;
using platform::map::LocationProvider;

namespace {

using Authorization = LocationProvider::Authorization;

// Keeps every delegate callback, in the order received, so tests can wait on it and inspect it; of
// each heading update only the true heading is kept.
struct Reports : platform::map::LocationProviderDelegate {
    std::vector<Coordinate> fixes;
    std::vector<double> headings;
    int failures = 0;
    int authorizationChanges = 0;
    void didUpdateLocation(LocationProvider *, const Coordinate &coordinate) override { fixes.push_back(coordinate); }
    void didFailWithError(LocationProvider *) override { ++failures; }
    void didUpdateHeading(LocationProvider *, const Heading &heading) override
    {
        headings.push_back(heading.trueHeading);
    }
    void didChangeAuthorization(LocationProvider *) override { ++authorizationChanges; }
};

// One recorded fix: 48.1173 N, 11.5167 E, heading 84.4.
const char kNmea[] = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

// A line of the fields with their checksum.
QByteArray sentence(const QByteArray &fields)
{
    // The NMEA checksum is the XOR of every byte between '$' and '*', written as two uppercase hex
    // digits, so a sum of 0x6 becomes "06".
    char sum = 0;
    for (const char c : fields)
        sum ^= c;
    return '$' + fields + '*' + QByteArray::number(quint8(sum), 16).rightJustified(2, '0').toUpper() + "\r\n";
}

TEST(LocationProvider, TheSettingChoosesTheSource)
{
    QTemporaryDir folder;
    const QString log = folder.filePath("walk.nmea");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kNmea);
    file.close();

    struct Case {
        QByteArray setting;
        std::optional<Coordinate> fix; // none: the start fails
        std::optional<double> heading;
    };
    // A third number in a fixed setting is the heading. 91 lies beyond the poles and "north" is no
    // number, so both are expected to fail, as are "none" and "satellite". kNmea's 4807.038 N is
    // 48 + 7.038/60 = 48.1173, and 01131.000 E is 11 + 31/60 = 11.516667.
    const Case cases[] = {
        {"fixed:39.9042,116.4074", Coordinate{39.9042, 116.4074}, std::nullopt},
        {"fixed:-33.86, 151.21, 270", Coordinate{-33.86, 151.21}, 270},
        {"fixed:91,10", std::nullopt, std::nullopt},
        {"fixed:north,east", std::nullopt, std::nullopt},
        {"none", std::nullopt, std::nullopt},
        {"satellite", std::nullopt, std::nullopt},
        {"nmea:" + log.toUtf8(), Coordinate{48.1173, 11.516667}, 84.4},
        {"nmea:" + folder.filePath("missing.nmea").toUtf8(), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        testsupport::ScopedSetting source("LOCATION_SOURCE", c.setting);
        Reports reports;
        const auto provider = LocationProvider::create();
        provider->setDelegate(&reports);
        // Heading availability is asked before anything starts, and it must be true just for the
        // cases that expect a heading.
        EXPECT_EQ(provider->isHeadingAvailable(), c.heading.has_value());
        provider->startUpdatingHeading();
        provider->startUpdatingLocation();
        // One wait serves both kinds of case, since a fix and a failure each end it; the assert
        // fails if neither comes.
        ASSERT_TRUE(testsupport::waitFor([&] { return !reports.fixes.empty() || reports.failures > 0; }));
        if (!c.fix) {
            EXPECT_EQ(reports.failures, 1);
            EXPECT_NE(provider->authorization(), Authorization::Authorized);
            continue;
        }
        EXPECT_EQ(reports.failures, 0);
        EXPECT_EQ(provider->authorization(), Authorization::Authorized);
        EXPECT_NEAR(reports.fixes.front().latitude, c.fix->latitude, 1e-5);
        EXPECT_NEAR(reports.fixes.front().longitude, c.fix->longitude, 1e-5);
        if (!c.heading)
            continue;
        // A heading can arrive after the first fix, so it gets a wait of its own.
        ASSERT_TRUE(testsupport::waitFor([&] { return !reports.headings.empty(); }));
        EXPECT_NEAR(reports.headings.front(), *c.heading, 1e-3);
    }
}

// A fixed point is finite and on the earth, or there is no source and the log says why once.
TEST(LocationProvider, AFixedPointMustBeFiniteAndOnTheEarth)
{
    // The bounds 90, -180 and 180 themselves are accepted, a heading may follow as a third number,
    // and spaces around the numbers are allowed. NaN, infinities, out-of-range values and 1e400,
    // which is beyond a double's range, are all refused.
    const struct {
        const char *setting;
        bool located;
    } cases[] = {
        {"fixed:nan,nan", false},      {"fixed:inf,0", false},  {"fixed:0,-inf", false},
        {"fixed:91,0", false},         {"fixed:0,-181", false}, {"fixed:1e400,0", false},
        {"fixed:10,20,nan", false},    {"fixed:90,-180", true}, {"fixed:-90,180,359.5", true},
        {"fixed: 48.85 , 2.35", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        testsupport::ScopedSetting source("LOCATION_SOURCE", c.setting);
        testsupport::LogCapture log;
        const auto provider = LocationProvider::create();
        // The point is judged at creation: no start is needed for a refused point to leave the
        // provider unauthorized.
        EXPECT_EQ(provider->authorization() == Authorization::Authorized, c.located);
        // A refused setting is named in exactly one log line, and the process logs nothing else;
        // an accepted one logs nothing at all.
        EXPECT_EQ(log.countContaining(QString::fromLatin1(c.setting)), c.located ? 0 : 1);
        EXPECT_EQ(log.lines().size(), c.located ? 0 : 1);
    }
}

// The threads of this process that bear its own name, as a plain
// std::thread does.
qsizetype unnamedThreads()
{
    // Each Linux thread has /proc/self/task/<id>/comm, and a thread never given a name of its own
    // keeps the process's name. A comm that cannot be read counts as empty.
    const auto nameOf = [](const QString &task) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        return comm.open(QIODevice::ReadOnly) ? comm.readAll() : QByteArray();
    };
    // The main thread's task id is the process id, so its comm is the process name.
    const QByteArray processName = nameOf(QString::number(getpid()));
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::count_if(tasks.cbegin(), tasks.cend(),
                         [&](const QString &task) { return nameOf(task) == processName; });
}

// Opening a named pipe waits until someone writes to it: that happens off the
// main thread, and a pipe nobody ever writes holds up neither the caller nor
// the provider's going, which ends the reading thread.
TEST(LocationProvider, ANmeaPipeWithoutAWriterHoldsNothingUp)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("live.nmea");
    // Makes a named pipe that only the owner may read and write; nothing in the test ever opens it
    // for writing.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    testsupport::ScopedSetting source("LOCATION_SOURCE", "nmea:" + pipe.toUtf8());
    // Counted before the provider exists, so a reading thread left behind would show as one extra
    // thread afterwards.
    const qsizetype threadsBefore = unnamedThreads();
    {
        // The guard's scope covers the provider's whole life, which ends at the closing brace.
        const testsupport::HangGuard guard(
            "making, starting, stopping and deleting a provider on a pipe without a writer");
        const auto provider = LocationProvider::create();
        EXPECT_TRUE(provider->isHeadingAvailable());
        provider->startUpdatingLocation();
        provider->stopUpdatingLocation();
    }
    EXPECT_EQ(unnamedThreads(), threadsBefore) << "the reading thread ended with its device";
}

// Bytes that hold no sentence are skipped with one word in the log: Qt's
// reader, told of them, looked for a fix again at every turn of the event
// loop and logged each time it found none. So are lines that look like
// sentences but whose checksum is missing or wrong, and sentences before the
// first with a time, of which Qt's reader warned at each readyRead.
TEST(LocationProvider, ASourceOfNoSentencesIsLoggedOnce)
{
    QTemporaryDir folder;
    const auto write = [&folder](const char *name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toUtf8();
    };
    QByteArray wrongSum(kNmea);
    // Turns the first checksum digit of kNmea from 6 to 7, leaving a well-formed line whose sum no
    // longer matches.
    wrongSum[wrongSum.indexOf('*') + 1] = '7';
    // A line with no '*', one claiming a sum of 00, an empty sentence, one with a single checksum
    // digit, and the line with the wrong sum.
    const QByteArray junk = "$GPRMC,no checksum\r\n$GPGGA,1,2,3*00\r\n$*\r\n$GPRMC*6\r\n" + wrongSum;
    // Sentences with a right checksum and no time, which Qt's reader cannot start from.
    const QByteArray untimed = sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1") + sentence("GPXYZ,junk")
                               + sentence("GPRMC,,V,,,,,,,,,,N");
    // /dev/zero gives endless zero bytes. The junk and untimed patterns repeat thousands of times,
    // so any warning per sentence or per read would show as many log lines. Cases with a fix get
    // the full hang deadline, while the others wait only a second, since no fix should come.
    const struct {
        QByteArray path;
        bool located;
    } cases[] = {
        {"/dev/zero", false},
        {write("noisy.nmea", QByteArray("no sentence\r\n").repeated(1000) + QByteArray(5000, 'x') + "\r\n" + kNmea),
         true},
        {write("junk.nmea", junk.repeated(4000) + kNmea), true},
        {write("untimed.nmea", untimed.repeated(7000)), false},
        {write("untimed-then-fix.nmea", untimed.repeated(7000) + kNmea), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testsupport::ScopedSetting source("LOCATION_SOURCE", "nmea:" + c.path);
        testsupport::LogCapture log;
        {
            Reports reports;
            const auto provider = LocationProvider::create();
            provider->setDelegate(&reports);
            provider->startUpdatingLocation();
            EXPECT_EQ(testsupport::waitFor([&] { return !reports.fixes.empty(); },
                                           c.located ? testsupport::kHangDeadlineMs : 1000),
                      c.located);
        }
        // Every case, including the files that end in a real fix, must leave exactly one log line;
        // the first five lines are printed on failure.
        EXPECT_EQ(log.lines().size(), 1) << log.lines().mid(0, 5).join('\n').toStdString();
    }
}

// A walk as a receiver records it, starting with a fix that has only a time
// (12:35:18): from the first fix with a date on (kNmea, 12:35:19), each fix
// is given, one with only a time (12:35:20) taking its day from the one before.
TEST(LocationProvider, ARecordedWalkGivesItsFixes)
{
    QTemporaryDir folder;
    const QString log = folder.filePath("walk.nmea");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first GGA, at 12:35:18, has no date before it and gives no fix. The last gives 48 +
    // 7.1/60 = 48.1183 N and 11 + 31.1/60 = 11.5183 E.
    file.write(sentence("GPGGA,123518,4807.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") + kNmea
               + sentence("GPGGA,123520,4807.100,N,01131.100,E,1,08,0.9,545.4,M,46.9,M,,"));
    file.close();
    testsupport::ScopedSetting source("LOCATION_SOURCE", "nmea:" + log.toUtf8());
    Reports reports;
    const auto provider = LocationProvider::create();
    provider->setDelegate(&reports);
    provider->startUpdatingLocation();
    ASSERT_TRUE(testsupport::waitFor([&] { return reports.fixes.size() >= 2; }));
    EXPECT_NEAR(reports.fixes[0].latitude, 48.1173, 1e-4);
    EXPECT_NEAR(reports.fixes[1].latitude, 48.1183, 1e-4);
    EXPECT_NEAR(reports.fixes[1].longitude, 11.5183, 1e-4);
    // Checking for exactly two fixes after waiting for two shows that the sentence with only a
    // time added none.
    EXPECT_EQ(reports.fixes.size(), 2u);
}

// A line longer than a sentence may be is cut into pieces, each starting with
// "$" here: none of them is a sentence.
TEST(NmeaFileDevice, PassesOnOnlySentences)
{
    QTemporaryDir folder;
    const QString log = folder.filePath("long.nmea");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2 * kMaxLine + 10 '$' bytes form a line over the limit, which is cut into pieces that each
    // begin with '$'. Then comes a line with no '$', and last the one real sentence.
    file.write(QByteArray(2 * platform::map::NmeaFileDevice::kMaxLine + 10, '$') + "\r\nno sentence\n" + kNmea);
    file.close();
    testsupport::LogCapture quiet;
    platform::map::NmeaFileDevice device(log);
    // The device fills up in the background, so the test waits for one sentence's worth of bytes;
    // readAll must then hold kNmea and nothing of the junk before it.
    ASSERT_TRUE(testsupport::waitFor([&] { return device.bytesAvailable() >= qstrlen(kNmea); }));
    EXPECT_EQ(device.readAll(), QByteArray(kNmea));
}

// A positioning service that refuses the program, or that never answers.
class FakeSource : public QGeoPositionInfoSource {
public:
    // It is made with no parent; the tests hand it to a PositionSourceLocationProvider and never
    // delete it themselves.
    explicit FakeSource(bool refuses)
        : QGeoPositionInfoSource(nullptr)
        , refuses_(refuses)
    {
    }
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    // Agrees with what startUpdates reports, so only a refusing source shows AccessError here.
    Error error() const override { return refuses_ ? AccessError : NoError; }
    void startUpdates() override
    {
        // The error is queued instead of emitted at once, so it reaches the provider after
        // startUpdates has returned, on a later turn of the event loop.
        if (refuses_)
            QMetaObject::invokeMethod(
                this, [this] { emit errorOccurred(AccessError); }, Qt::QueuedConnection);
    }
    void stopUpdates() override {}
    void requestUpdate(int) override {}
    // Emits a position stamped with the current UTC time, as if the service had found it.
    void fix(double latitude, double longitude)
    {
        emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc()));
    }

private:
    bool refuses_;
};

// The provider starts NotDetermined, and the queued AccessError must turn it into Denied with a
// single authorization change and no fix.
TEST(LocationProvider, ARefusedAccessIsADenial)
{
    platform::map::PositionSourceLocationProvider provider(new FakeSource(true));
    Reports reports;
    provider.setDelegate(&reports);
    EXPECT_EQ(provider.authorization(), Authorization::NotDetermined);
    provider.startUpdatingLocation();
    ASSERT_TRUE(testsupport::waitFor([&] { return reports.failures > 0; }));
    EXPECT_EQ(provider.authorization(), Authorization::Denied);
    EXPECT_EQ(reports.authorizationChanges, 1);
    EXPECT_TRUE(reports.fixes.empty());
}

TEST(LocationProvider, ASourceThatNeverAnswersFails)
{
    using platform::foundation::Clock;
    using platform::map::PositionSourceLocationProvider;
    // A manual clock starting at 0 lets the first-fix timeout pass by advancing time instead of
    // waiting for it.
    Clock::useManual(0);
    auto *source = new FakeSource(false);
    PositionSourceLocationProvider provider(source);
    Reports reports;
    provider.setDelegate(&reports);
    provider.startUpdatingLocation();
    // No fix came before the timeout ended, so exactly one failure is reported.
    Clock::advance(PositionSourceLocationProvider::kFirstFixTimeoutMs);
    EXPECT_EQ(reports.failures, 1);

    // A fix in time: no failure, later fixes keep coming.
    provider.startUpdatingLocation();
    // The second start gets a fix at once, so passing the timeout again must add no failure, and
    // the fix after it must still arrive.
    source->fix(41.89, 12.49);
    Clock::advance(PositionSourceLocationProvider::kFirstFixTimeoutMs);
    source->fix(41.90, 12.48);
    EXPECT_EQ(reports.failures, 1);
    EXPECT_EQ(reports.fixes.size(), 2u);
    EXPECT_EQ(provider.authorization(), Authorization::Authorized);
}

TEST(LocationProvider, TestsPutTheirOwnProviderInPlace)
{
    struct Fake : LocationProvider {
        Authorization authorization() const override { return Authorization::Denied; }
        bool isHeadingAvailable() const override { return false; }
        void startUpdatingLocation() override {}
        void stopUpdatingLocation() override {}
        void startUpdatingHeading() override {}
        void stopUpdatingHeading() override {}
    };
    // The factory replaces what create() builds. Setting an empty function brings back the choice
    // by setting, as the accepted fixed point then shows.
    LocationProvider::setFactory([] { return std::make_unique<Fake>(); });
    EXPECT_EQ(LocationProvider::create()->authorization(), Authorization::Denied);
    LocationProvider::setFactory({});
    testsupport::ScopedSetting source("LOCATION_SOURCE", "fixed:1,2");
    EXPECT_EQ(LocationProvider::create()->authorization(), Authorization::Authorized);
}

TEST(Directions, OpenTheWebMapPageOnThePoint)
{
    std::vector<QUrl> opened;
    // The hook keeps each URL instead of opening it, and reports success.
    platform::services::ExternalOpener::setTestHook([&opened](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    {
        testsupport::ScopedSetting server("SERVER", "http://127.0.0.1:9000");
        // The server comes from SERVER, followed by /maps/ and the coordinates with six decimals
        // each, as the final check shows.
        EXPECT_TRUE(platform::map::openDirections(39.9042, 116.4074));
    }
    {
        testsupport::ScopedSetting page("MAP_PAGE_URL", "javascript:alert(1)//");
        // A javascript page setting is refused, so nothing opens and only the first URL is kept.
        EXPECT_FALSE(platform::map::openDirections(-33.5, -70.25));
    }
    platform::services::ExternalOpener::setTestHook({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), "http://127.0.0.1:9000/maps/?q=39.904200,116.407400");
}

} // namespace
