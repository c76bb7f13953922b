/*
 * Tests PushChannel, which listens on a local socket and emits payloadReceived with the JSON
 * object that sendToRunning writes to it. It also hands out a device token. The fixture points the
 * PUSH_SOCKET setting into a fresh temporary directory and gives each test its own temporary home.
 * That keeps the socket, and the token stored under applicationSupport, separate for each test.
 */
#include "platform/services/PushChannel.h"
#include "platform/foundation/Folders.h"
#include "support/HangDeadline.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using platform::services::PushChannel;

namespace {

// Each test listens on a socket of its own, apart from any running program.
class PushChannelTest : public ::testing::Test {
protected:
    static bool sendFromAnotherThread(const QByteArray &json)
    {
        bool sent = false;
        // The join blocks this thread until the send returns, so sendToRunning must succeed
        // without this thread running its event loop. The listener reads the payload later, inside
        // received.wait.
        std::thread([&] { sent = PushChannel::sendToRunning(json); }).join();
        return sent;
    }

    testsupport::TempHome home;
    QTemporaryDir socketDir;
    // Members are built in order, so the directory exists before the setting names a path in it.
    // They are destroyed in reverse, so the setting is undone before the directory is removed.
    testsupport::ScopedSetting pushSocket{"PUSH_SOCKET", (socketDir.path() + "/push").toUtf8()};
};

} // namespace

TEST_F(PushChannelTest, PayloadArrivesOverTheLocalSocket)
{
    PushChannel channel;
    ASSERT_TRUE(channel.listen());
    QSignalSpy received(&channel, &PushChannel::payloadReceived);

    ASSERT_TRUE(sendFromAnotherThread(R"({"aps":{"alert":"新攻略","badge":3}})"));
    ASSERT_TRUE(received.wait(testsupport::kHangDeadlineMs));
    // The first argument of the first emission is the decoded payload as a map.
    const QVariantMap aps = received.at(0).at(0).toMap().value("aps").toMap();
    EXPECT_EQ(aps.value("alert").toString(), "新攻略");
    EXPECT_EQ(aps.value("badge").toInt(), 3);
}

TEST_F(PushChannelTest, SendingNeedsAListenerAndAJsonObject)
{
    // With no listener the send fails. Once one listens, a JSON array and text that is not JSON
    // are still refused.
    EXPECT_FALSE(PushChannel::sendToRunning(R"({"aps":{}})"));
    PushChannel channel;
    ASSERT_TRUE(channel.listen());
    EXPECT_FALSE(PushChannel::sendToRunning("[1, 2]"));
    EXPECT_FALSE(PushChannel::sendToRunning("not json"));
    // A second program does not take over the socket of a running one.
    PushChannel second;
    EXPECT_FALSE(second.listen());
}

TEST_F(PushChannelTest, StaleSocketIsReplaced)
{
    {
        PushChannel first;
        ASSERT_TRUE(first.listen());
    }
    // Leave a file where the socket was, as a crashed program would.
    QFile stale(PushChannel::socketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    PushChannel channel;
    EXPECT_TRUE(channel.listen());
}

TEST_F(PushChannelTest, DeviceTokenIsThirtyTwoBytesKeptAcrossRegistrations)
{
    PushChannel channel;
    QByteArray first;
    QByteArray second;
    channel.registerForRemoteNotifications(PushChannel::Badge | PushChannel::Sound | PushChannel::Alert,
                                           [&](const QByteArray &token) { first = token; });
    EXPECT_TRUE(first.isEmpty()) << "the token arrives from the event loop";
    QCoreApplication::processEvents();
    // A second registration with a different set of flags must yield the same 32 bytes, and the
    // push-token file must hold them.
    channel.registerForRemoteNotifications(PushChannel::Alert, [&](const QByteArray &token) { second = token; });
    QCoreApplication::processEvents();

    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(first, second);
    QFile stored(platform::foundation::Folders::applicationSupport() + "/push-token");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), first);
}
