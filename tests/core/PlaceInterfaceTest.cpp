/*
 * Tests PlaceInterface's two device posts against a local guide server, inside a temporary home
 * with the SERVER setting pointing at it. One test fixes the hardware address so that the device
 * id and auth key are known. It then sends addTrack and submitDevice and checks each request's
 * path, built from the action, the id and the key, along with its form fields. The other test
 * names a network interface that doesn't exist, so no device id can be read, and checks that both
 * URLs are absent and no request is made.
 */
#include "core/PlaceInterface.h"
#include "core/Authkey.h"
#include "core/DeviceHelpers.h"
#include "core/RequestURL.h"
#include "platform/services/Settings.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/ScopedHardwareAddress.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::services::Settings;
using testsupport::LocalGuideServer;
using testsupport::ScopedSetting;

namespace {

class PlaceInterfaceTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
    LocalGuideServer server;
    ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
};

} // namespace

TEST_F(PlaceInterfaceTest, RequestsCarryDeviceIdAndAuthKey)
{
    testsupport::ScopedHardwareAddress hardwareAddress{"02:FC:00:00:00:01"};
    // The id is the address with each byte's leading zero dropped, so 02 becomes 2 and 00 becomes
    // 0.
    const QString id = QStringLiteral("2:FC:0:0:0:1");
    const QString key = QStringLiteral("C538EFF296F8546CD8725FFC864A0F69");
    ASSERT_EQ(getDeviceId(), id);
    ASSERT_EQ(Authkey::getAuthKeyP(), key);

    PlaceInterface::addTrack("mailshare", "");
    PlaceInterface::submitDevice("0a1b2c3d 4e5f6071");
    // The two posts may arrive in either order, so the test waits for both and then finds each one
    // by its path.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().size() == 2; }, testsupport::kHangDeadlineMs));

    const auto requests = server.requests();
    const auto byPath = [&](const QString &action) {
        const QString path = "/place/interface/mobile_action_" + action + "_deviceid_" + id + "_authkey_" + key;
        auto it = std::find_if(requests.begin(), requests.end(), [&](const auto &r) { return r.path == path; });
        EXPECT_NE(it, requests.end()) << qPrintable(path);
        // A missing path yields an empty form, so the field checks fail instead of dereferencing
        // end().
        return it == requests.end() ? decltype(requests[0].form){} : it->form;
    };
    const auto track = byPath("addtrack");
    EXPECT_EQ(track.value("appid"), "5");
    EXPECT_EQ(track.value("deviceID"), id);
    EXPECT_EQ(track.value("type"), "mailshare");
    EXPECT_EQ(track.value("aboutid"), "");
    const auto device = byPath("submitdevice");
    EXPECT_EQ(device.value("version"), Settings::value("BUNDLE_VERSION"));
    EXPECT_EQ(device.value("deviceID"), id);
    EXPECT_EQ(device.value("deviceToken"), "0a1b2c3d 4e5f6071");
}

TEST_F(PlaceInterfaceTest, WithoutDeviceIdNothingIsSent)
{
    // With an interface that doesn't exist, no device id can be read.
    ScopedSetting interface("NETWORK_INTERFACE", "no-such-if0");
    EXPECT_EQ(RequestURL::userTrack(), std::nullopt);
    EXPECT_EQ(RequestURL::submitDevice(), std::nullopt);

    PlaceInterface::addTrack("errorcheck", "12");
    PlaceInterface::submitDevice("0a1b2c3d");
    // Skipping happens before any request exists, so nothing can still be on its way.
    EXPECT_TRUE(server.requests().empty());
}
