/*
 * Tests several services. ExternalOpener lets only http and https addresses leave the program and
 * logs the scheme of each refused one. StorePages builds store addresses from the configured
 * server. DeviceFacts reports the hardware address of the interface named in the environment.
 * AnalyticsRecorder appends one JSON object per line to analytics.jsonl in the caches folder.
 * OpenedOutside collects the addresses handed out, and each test sets and unsets its own
 * environment variables.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/ExternalOpener.h"
#include "platform/services/Settings.h"
#include "platform/services/StorePages.h"
#include "support/LogCapture.h"
#include "support/OpenedOutside.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>

#include <gtest/gtest.h>

using namespace platform::services;
using platform::foundation::Clock;

TEST(ExternalOpener, OnlyWebAddressesLeaveTheProgram)
{
    testsupport::OpenedOutside opened;
    EXPECT_TRUE(ExternalOpener::openURL(QUrl("http://127.0.0.1/a")));
    EXPECT_TRUE(ExternalOpener::openURL(QUrl("https://127.0.0.1/b")));
    EXPECT_FALSE(ExternalOpener::openURL(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(ExternalOpener::openURL(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(ExternalOpener::openURL(QUrl()));
    // Only lines logged after this capture is made are counted, so just the next two refusals are
    // checked.
    testsupport::LogCapture log;
    EXPECT_FALSE(ExternalOpener::openURL(QUrl(" javascript:alert(1)")));
    EXPECT_FALSE(ExternalOpener::openURL(QUrl("//127.0.0.1/c")));
    // The logged scheme keeps its leading space, and a scheme-relative address is logged as "no
    // scheme".
    EXPECT_EQ(log.countContaining("ExternalOpener: refused an address of scheme \" javascript\""), 1);
    EXPECT_EQ(log.countContaining("ExternalOpener: refused an address of scheme \"no scheme\""), 1);
    // Only the two web addresses were handed out, in the order asked.
    EXPECT_EQ(opened, QList<QUrl>({QUrl("http://127.0.0.1/a"), QUrl("https://127.0.0.1/b")}));
}

TEST(StorePages, OpenTheConfiguredAddresses)
{
    qputenv("TUJIAN_SERVER", "http://127.0.0.1:9");
    testsupport::OpenedOutside opened;
    EXPECT_TRUE(StorePages::openReviewPage());
    EXPECT_TRUE(StorePages::openProductPage());
    qunsetenv("TUJIAN_SERVER");
    // Each page is the server address with /store/review or /store/product appended.
    EXPECT_EQ(opened, QList<QUrl>({QUrl("http://127.0.0.1:9/store/review"), QUrl("http://127.0.0.1:9/store/product")}));
}

TEST(DeviceFacts, HardwareAddressOfTheConfiguredInterface)
{
    qputenv("TUJIAN_NETWORK_INTERFACE", "lo");
    // Loopback and an unknown name both give an empty string.
    EXPECT_EQ(DeviceFacts::hardwareAddress(), "") << "loopback has no hardware address";
    qputenv("TUJIAN_NETWORK_INTERFACE", "no-such-interface");
    EXPECT_EQ(DeviceFacts::hardwareAddress(), "");
    // The variable is changed between calls, so each call must read it afresh. Every non-loopback
    // interface with a six-part address must be reported exactly as Qt reports it.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (interface.hardwareAddress().count(':') == 5 && !interface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            qputenv("TUJIAN_NETWORK_INTERFACE", interface.name().toUtf8());
            EXPECT_EQ(DeviceFacts::hardwareAddress(), interface.hardwareAddress());
        }
    }
    qunsetenv("TUJIAN_NETWORK_INTERFACE");
}

TEST(AnalyticsRecorder, AppendsEventsAndPageTimesAsJsonLines)
{
    testsupport::TempHome home;
    // The manual clock starts at 1000 ms, so after advancing 2500 the next event is stamped 3500
    // and the page lasts 2500.
    Clock::useManual(1000);
    AnalyticsRecorder::start("5aa9b7b2da2f464cc616a77d", 0, "local");
    AnalyticsRecorder::event("pushClickRead");
    AnalyticsRecorder::beginPage("首页");
    Clock::advance(2500);
    AnalyticsRecorder::event("otherRead", "北京");
    AnalyticsRecorder::endPage("首页");
    AnalyticsRecorder::endPage("首页");
    AnalyticsRecorder::endEvent("poimapClickDetail", "3");
    // The real clock is restored so later tests do not run on manual time.
    Clock::useReal();

    QFile file(platform::foundation::Folders::caches() + "/analytics.jsonl");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("5aa9b7b2da2f464cc616a77d")) << "the application key is a secret";
    QList<QJsonObject> lines;
    // Splitting leaves an empty last piece after the final newline, which the empty-line check
    // skips.
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    }
    ASSERT_EQ(lines.size(), 5) << "the unmatched second endPage writes nothing";
    // The five lines are: start, two events, one page time and one event end.
    EXPECT_EQ(lines[0]["kind"], "start");
    EXPECT_EQ(lines[0]["channel"], "local");
    EXPECT_EQ(lines[1]["name"], "pushClickRead");
    EXPECT_EQ(lines[2]["label"], "北京");
    EXPECT_EQ(lines[2]["at"].toInteger(), 3500);
    EXPECT_EQ(lines[3]["kind"], "page");
    EXPECT_EQ(lines[3]["name"], "首页");
    EXPECT_EQ(lines[3]["durationMs"].toInteger(), 2500);
    EXPECT_EQ(lines[4]["kind"], "eventEnd");
    EXPECT_EQ(lines[4]["name"], "poimapClickDetail");
    EXPECT_EQ(lines[4]["label"], "3");
}
