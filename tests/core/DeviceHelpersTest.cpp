/*
 * Tests the device helpers that read the machine's identity, system version, model and fonts, plus
 * the colour parser and the network-status check. Settings such as the network interface, system
 * version and device model are set per scope through ScopedSetting under a temporary home, so each
 * case reads what it set. The device id is built from a network interface's hardware address, and
 * the auth key from the device id. Key and digest values are checked against fixed expected
 * strings.
 */
#include "core/DeviceHelpers.h"
#include "core/Authkey.h"
#include "core/CheckNetStatus.h"
#include "core/VKColorUtils.h"
#include "platform/net/Reachability.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QNetworkInterface>

#include <gtest/gtest.h>

using platform::net::NetworkStatus;
using platform::net::Reachability;
using testsupport::ScopedSetting;

namespace {

// An interface of this machine with a hardware address, if there is one.
QString interfaceWithAddress()
{
    // Takes the first interface whose address parses and is not all zeros.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (deviceIdFromHardwareAddress(interface.hardwareAddress())
            && interface.hardwareAddress() != "00:00:00:00:00:00")
            return interface.name();
    }
    // Empty when no interface qualifies, which the caller turns into a skip.
    return {};
}

} // namespace

TEST(DeviceHelpers, DeviceIdDropsLeadingZerosInUpperCase)
{
    // Each byte loses its leading zero and turns upper case, e.g. "05" to "5" and "fc" to "FC"; an
    // empty address, five bytes or a non-hex pair give no id.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"00:1E:C2:A4:05:FF", "0:1E:C2:A4:5:FF"}, {"02:fc:00:00:00:01", "2:FC:0:0:0:1"}, {"", std::nullopt},
        {"00:1E:C2:A4:05", std::nullopt},         {"00:1E:C2:A4:05:GG", std::nullopt},
    };
    for (const auto &[address, id] : cases)
        EXPECT_EQ(deviceIdFromHardwareAddress(address), id) << qPrintable(address);
}

TEST(DeviceHelpers, DeviceIdAndAuthKeyComeFromTheConfiguredInterface)
{
    testsupport::TempHome home;
    const QString name = interfaceWithAddress();
    if (name.isEmpty())
        GTEST_SKIP() << "no network interface with a hardware address";
    // Points the helpers at the chosen interface for this scope.
    ScopedSetting interface("NETWORK_INTERFACE", name.toUtf8());

    const QString address = QNetworkInterface::interfaceFromName(name).hardwareAddress();
    // The id matches parsing the same interface's address directly.
    EXPECT_EQ(getDeviceId(), deviceIdFromHardwareAddress(address));

    // The key matches the one computed from that id; dereferencing relies on the check above
    // having found an id.
    EXPECT_EQ(Authkey::getAuthKeyP(), Authkey::authKeyForDeviceId(*getDeviceId()));
}

TEST(DeviceHelpers, AuthKeyOfKnownDeviceIds)
{
    testsupport::TempHome home;
    // Worked out apart from the program: the device id's digest, cut after 11 digits and
    // turned round, digested again.
    const std::pair<QString, QString> cases[] = {
        {"0:1E:C2:A4:5:FF", "2C19ECDD3749487824C979CFEEF26886"},
        {"2:FC:0:0:0:1", "C538EFF296F8546CD8725FFC864A0F69"},
    };
    for (const auto &[deviceId, key] : cases)
        EXPECT_EQ(Authkey::authKeyForDeviceId(deviceId), key) << qPrintable(deviceId);
}

TEST(DeviceHelpers, NoInterfaceMeansNoDeviceIdAndNoAuthKey)
{
    testsupport::TempHome home;
    // An interface name that does not exist gives neither an id nor a key.
    ScopedSetting interface("NETWORK_INTERFACE", "no-such-if0");
    EXPECT_EQ(getDeviceId(), std::nullopt);
    EXPECT_EQ(Authkey::getAuthKeyP(), std::nullopt);
}

TEST(DeviceHelpers, Md5IsUpperCaseHexOfUtf8)
{
    // Upper-case hex; the empty input gives the standard MD5 of no bytes.
    EXPECT_EQ(getMD5String(""), "D41D8CD98F00B204E9800998ECF8427E");
    // Non-ASCII text is digested as its UTF-8 bytes.
    EXPECT_EQ(getMD5String("途笺"), "BAF1422FBC27C48DCAE1393031B801D7");
}

TEST(DeviceHelpers, FontsAndVersionFollowTheSystemVersion)
{
    testsupport::TempHome home;
    struct Case {
        QByteArray version;
        float number;
        QString light;
        QString bold;
    };
    // Below 5 the plain and Bold faces are used, from 5 on Light and Medium; only the major and
    // minor parts count, so "6.1.3" reads as 6.1.
    for (const Case &c : {Case{"4.3", 4.3f, "HelveticaNeue", "HelveticaNeue-Bold"},
                          Case{"5.0", 5.0f, "HelveticaNeue-Light", "HelveticaNeue-Medium"},
                          Case{"6.1.3", 6.1f, "HelveticaNeue-Light", "HelveticaNeue-Medium"}}) {
        SCOPED_TRACE(c.version.constData());
        ScopedSetting version("SYSTEM_VERSION", c.version);
        EXPECT_FLOAT_EQ(getSystemVersion(), c.number);
        EXPECT_EQ(getLightFontName(), c.light);
        EXPECT_EQ(getBoldFontName(), c.bold);
    }
}

TEST(DeviceHelpers, ModelNamesFromTheTableOrAsTheyAre)
{
    testsupport::TempHome home;
    // A known id maps to its table name; an unknown one, "iPad3,1", comes back unchanged.
    for (const auto &[id, name] :
         {std::pair{"iPad2,1", "iPad 2 (WiFi)"}, std::pair{"i386", "Simulator"}, std::pair{"iPad3,1", "iPad3,1"}}) {
        ScopedSetting model("DEVICE_MODEL", id);
        EXPECT_EQ(getDeviceModelName(), name);
    }
    // A pad device in portrait is expected here, with no model setting in force.
    EXPECT_TRUE(isPadDevice());
    EXPECT_TRUE(isPortraitOrientation());
    EXPECT_FALSE(isLandscapeOrientation());
}

TEST(DeviceHelpers, NonEmptyStringOnlyForText)
{
    EXPECT_TRUE(isNonEmptyString(QString("a")));
    // Only a non-empty QString counts: an invalid value, a null string, a number and a byte array
    // all answer false.
    for (const QVariant &value : {QVariant(), QVariant(QString()), QVariant(5), QVariant(QByteArray("a"))})
        EXPECT_FALSE(isNonEmptyString(value)) << qPrintable(value.typeName());
}

TEST(VKColorUtils, ParsesHashAndSixDigitsElseBlack)
{
    // A missing hash, the three-digit form or empty text all give black.
    const std::pair<QString, QColor> cases[] = {
        {"#FF0000", QColor(255, 0, 0)},
        {"#3b3b3b", QColor(0x3B, 0x3B, 0x3B)},
        {"FF0000", Qt::black},
        {"#F00", Qt::black},
        {"", Qt::black},
        // Each pair is read up to its first non-hexadecimal character.
        {"#1G0000", QColor(1, 0, 0)},
        {"#GG80ZZ", QColor(0, 0x80, 0)},
    };
    for (const auto &[text, colour] : cases)
        EXPECT_EQ(VKColorUtils::parseColorFromRGB(text).rgba(), colour.rgba()) << qPrintable(text);

    // An alpha outside 0..1 comes out 255 at both ends, while exactly 0 gives a fully transparent
    // colour.
    EXPECT_EQ(VKColorUtils::parseColorFromRGBA("#3B3B3B", 1.5f).alpha(), 255);
    EXPECT_EQ(VKColorUtils::parseColorFromRGBA("#3B3B3B", -0.5f).alpha(), 255);
    EXPECT_EQ(VKColorUtils::parseColorFromRGBA("#3B3B3B", 0.0f).alpha(), 0);
}

TEST(CheckNetStatus, AnswersWithTheReachabilityOfTheProbeHost)
{
    // Each forced status maps to its code: 0 for not reachable, 1 for Wi-Fi, 2 for mobile; the
    // static check and a fresh instance agree.
    for (const auto &[status, answer] :
         {std::pair{NetworkStatus::NotReachable, 0}, std::pair{NetworkStatus::ReachableViaWiFi, 1},
          std::pair{NetworkStatus::ReachableViaWWAN, 2}}) {
        Reachability::setOverride(status);
        EXPECT_EQ(CheckNetStatus::checkMyNetStatus(), answer);
        EXPECT_EQ(CheckNetStatus().netStatus(), answer);
    }
    // The probe host is on this machine by default: its loopback network is enough.
    Reachability::setOverride(std::nullopt);
    EXPECT_EQ(CheckNetStatus::checkMyNetStatus(), 1);
}
