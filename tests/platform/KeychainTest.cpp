#include "platform/services/Keychain.h"

#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <gtest/gtest.h>

using platform::services::Keychain;

TEST(Keychain, RoundTripAndRemove)
{
    const QString name = "test-token";
    ASSERT_TRUE(Keychain::set(name, "s3cr3t 密"));
    EXPECT_EQ(Keychain::get(name), "s3cr3t 密");
    ASSERT_TRUE(Keychain::set(name, "replaced"));
    EXPECT_EQ(Keychain::get(name), "replaced");
    EXPECT_TRUE(Keychain::remove(name));
    EXPECT_EQ(Keychain::get(name), std::nullopt);
    EXPECT_TRUE(Keychain::remove(name));
}

TEST(Keychain, ValueLivesInTheSecretService)
{
    ASSERT_TRUE(Keychain::set("persisted", "kept"));
    if (!Keychain::isPersistent())
        GTEST_SKIP() << "no Secret Service in this session (run under tests/with-keyring.sh)";

    // Ask the service directly, past the program's own code.
    const SecretSchema schema = {"org.tujian.Keychain",
                                 SECRET_SCHEMA_NONE,
                                 {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
    gchar *stored = secret_password_lookup_sync(&schema, nullptr, nullptr, "name", "persisted", nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored, "kept");
    secret_password_free(stored);
    Keychain::remove("persisted");
}

TEST(Keychain, ItemsByServiceAndAccountAreSeparate)
{
    const QString service = "WB_1234567890_WeiBoServiceName";
    ASSERT_TRUE(Keychain::set(service, "WeiBoUserID", "uid"));
    ASSERT_TRUE(Keychain::set(service, "WeiBoAccessToken", "token"));
    ASSERT_TRUE(Keychain::set("WB_other_WeiBoServiceName", "WeiBoUserID", "someone else"));
    ASSERT_TRUE(Keychain::set(service, "WeiBoUserID", "uid 2"));
    EXPECT_EQ(Keychain::get(service, "WeiBoUserID"), "uid 2");
    EXPECT_EQ(Keychain::get(service, "WeiBoAccessToken"), "token");
    EXPECT_EQ(Keychain::get("WB_other_WeiBoServiceName", "WeiBoUserID"), "someone else");
    // A named item is another kind of item, even under the same text.
    EXPECT_EQ(Keychain::get("WeiBoUserID"), std::nullopt);

    EXPECT_TRUE(Keychain::remove(service, "WeiBoUserID"));
    EXPECT_EQ(Keychain::get(service, "WeiBoUserID"), std::nullopt);
    EXPECT_EQ(Keychain::get(service, "WeiBoAccessToken"), "token");
    Keychain::remove(service, "WeiBoAccessToken");
    Keychain::remove("WB_other_WeiBoServiceName", "WeiBoUserID");
}
