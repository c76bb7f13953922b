/*
 * Tests Settings lookup. A value comes first from a TUJIAN_-prefixed environment variable, then
 * from tujian.conf in the preferences folder, then from a built-in default. Numeric reads outside
 * their range fall back to the default and log one line. Settings holds values between reloads, so
 * the fixture reloads before each test, and afterwards unsets the variables tests set and reloads
 * again.
 */
#include "platform/services/Settings.h"
#include "platform/foundation/Folders.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using platform::foundation::Folders;
using platform::services::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::reload(); }
    void TearDown() override
    {
        for (const char *name : {"TUJIAN_CLIENT_ID", "TUJIAN_SERVER", "TUJIAN_SCREEN_SCALE"})
            qunsetenv(name);
        Settings::reload();
    }

    void writeConf(const QByteArray &text)
    {
        QFile file(Folders::preferences() + "/tujian.conf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // Reloading after the write lets the next lookup see the new file.
        Settings::reload();
    }

    testsupport::TempHome home;
};

} // namespace

TEST_F(SettingsTest, EnvironmentBeatsFileBeatsDefault)
{
    // With no file and no variable, the built-in default is returned.
    EXPECT_EQ(Settings::value("CLIENT_ID"), "xpfq_shgxh");

    writeConf("[General]\nCLIENT_ID=from-file\nSCREEN_SCALE=2\n");
    EXPECT_EQ(Settings::value("CLIENT_ID"), "from-file");
    EXPECT_EQ(Settings::realValue("SCREEN_SCALE", 1, 3), 2);

    qputenv("TUJIAN_CLIENT_ID", "from-env");
    EXPECT_EQ(Settings::value("CLIENT_ID"), "from-env");
}

TEST_F(SettingsTest, AddressesFollowTheServer)
{
    // The derived addresses are SERVER plus a fixed suffix, so changing SERVER in the file or in
    // the environment moves each of them.
    EXPECT_EQ(Settings::value("API_BASE"), "http://127.0.0.1:8642/api/");

    writeConf("[General]\nSERVER=http://127.0.0.1:1\n");
    EXPECT_EQ(Settings::value("PLACE_BASE"), "http://127.0.0.1:1/place/");

    qputenv("TUJIAN_SERVER", "http://127.0.0.1:2");
    EXPECT_EQ(Settings::value("STORE_REVIEW_URL"), "http://127.0.0.1:2/store/review");
}

TEST_F(SettingsTest, FileValueWithCommasStaysWhole)
{
    // The value stays one string and is not split at the comma.
    writeConf("[General]\nCLIENT_ID=a,b\n");
    EXPECT_EQ(Settings::value("CLIENT_ID"), "a,b");
}

TEST_F(SettingsTest, BuiltInSecretsHaveTheirShapes)
{
    // Only the form of each built-in value is checked, never the value itself.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{20}$").match(Settings::value("CLIENT_SECRET")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{24}$").match(Settings::value("ANALYTICS_APP_KEY")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^wx[0-9a-f]{16}$").match(Settings::value("WECHAT_APP_ID")).hasMatch());
    EXPECT_EQ(Settings::value("BUNDLE_VERSION"), TUJIAN_BUNDLE_VERSION);
}

TEST_F(SettingsTest, NumbersOutOfRangeGiveTheDefaultWithOneLogLine)
{
    const struct {
        const char *text;
        bool taken; // else the default, 1
    } cases[] = {
        {"2", true},     {"1.5", true},  {"3", true},    {"0", false},   {"-2", false},
        {"3.01", false}, {"nan", false}, {"inf", false}, {"two", false}, {"", false},
    };
    testsupport::LogCapture log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::ScopedSetting scale("SCREEN_SCALE", c.text);
        Settings::reload();
        // The log is cleared for each case. Two reads still expect a count of one, so the warning
        // appears once per reload, not once per read.
        log.lines().clear();
        const double read = c.taken ? QString(c.text).toDouble() : 1;
        EXPECT_EQ(Settings::realValue("SCREEN_SCALE", 1, 3), read);
        EXPECT_EQ(Settings::realValue("SCREEN_SCALE", 1, 3), read);
        EXPECT_EQ(log.countContaining("SCREEN_SCALE is not a number from 1 to 3"), c.taken ? 0 : 1);
    }

    testsupport::ScopedSetting cut("AUTH_KEY_CUT", "99999999999999999999");
    // A value far past the int range falls back to 11, which the call does not pass, and is logged
    // once.
    EXPECT_EQ(Settings::intValue("AUTH_KEY_CUT", 0, 32), 11);
    EXPECT_EQ(log.countContaining("AUTH_KEY_CUT"), 1);
}
