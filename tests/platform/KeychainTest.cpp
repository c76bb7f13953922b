#include "platform/services/Keychain.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"

#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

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

namespace {

// Items of the program's named schema anywhere in the service, locked ones
// included; searching without the unlock flag never prompts.
int storedNamedItems()
{
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        g_clear_error(&error);
        return 0;
    }
    GHashTable *attributes = g_hash_table_new(g_str_hash, g_str_equal);
    GList *items = secret_service_search_sync(service, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
    int count = 0;
    for (GList *item = items; item; item = item->next) {
        gchar *schema = secret_item_get_schema_name(SECRET_ITEM(item->data));
        count += g_strcmp0(schema, "org.tujian.Keychain") == 0;
        g_free(schema);
    }
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    g_clear_error(&error);
    g_object_unref(service);
    return count;
}

// Counts the prompts this process asks the Secret Service to show, as they
// leave on the session bus that libsecret shares.
class PromptCounter {
public:
    PromptCounter()
        : bus_(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr))
        , filter_(g_dbus_connection_add_filter(bus_, &PromptCounter::seen, &count_, nullptr))
    {
    }
    ~PromptCounter()
    {
        g_dbus_connection_remove_filter(bus_, filter_);
        g_object_unref(bus_);
    }
    int count() const { return count_; }

private:
    static GDBusMessage *seen(GDBusConnection *, GDBusMessage *message, gboolean outgoing, gpointer count)
    {
        if (outgoing && g_strcmp0(g_dbus_message_get_interface(message), "org.freedesktop.Secret.Prompt") == 0)
            ++*static_cast<std::atomic<int> *>(count);
        return message;
    }
    GDBusConnection *bus_;
    std::atomic<int> count_ = 0;
    guint filter_;
};

void lockDefaultCollection()
{
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    ASSERT_NE(service, nullptr);
    SecretCollection *collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
    ASSERT_NE(collection, nullptr) << "the session should have a login keyring to lock";
    GList *objects = g_list_append(nullptr, collection);
    EXPECT_EQ(secret_service_lock_sync(service, objects, nullptr, nullptr, nullptr), 1);
    g_list_free(objects);
    g_object_unref(collection);
    g_object_unref(service);
}

} // namespace

// Runs only as the child of the test below, in a session of its own whose
// keyring TJ_TEST_KEYRING describes.
TEST(DISABLED_KeychainWithoutAnOpenKeyring, KeepsValuesInMemoryAndSaysSoOnce)
{
    if (qEnvironmentVariable("TJ_TEST_KEYRING") == QStringLiteral("locked")) {
        // Open at first, then locked (as a screen lock does) while the program runs.
        ASSERT_TRUE(Keychain::set("WB_0_WeiBoServiceName", "WeiBoUserID", "before the lock"));
        ASSERT_TRUE(Keychain::isPersistent());
        lockDefaultCollection();
    }
    testsupport::LogCapture log;
    PromptCounter prompts;
    ASSERT_TRUE(Keychain::set("access_token", "token-1"));
    EXPECT_EQ(Keychain::get("access_token"), "token-1");
    EXPECT_FALSE(Keychain::isPersistent());
    ASSERT_TRUE(Keychain::set("WB_1_WeiBoServiceName", "WeiBoUserID", "uid"));
    EXPECT_EQ(Keychain::get("WB_1_WeiBoServiceName", "WeiBoUserID"), "uid");
    EXPECT_TRUE(Keychain::remove("access_token"));
    EXPECT_EQ(Keychain::get("access_token"), std::nullopt);
    EXPECT_EQ(prompts.count(), 0) << "the keyring was asked to prompt";
    EXPECT_EQ(log.countContaining("kept in memory only"), 1);
    EXPECT_EQ(storedNamedItems(), 0) << "nothing reached the keyring";
}

// A keyring that is missing or locked is never asked to prompt: the sign-in
// stays in memory. Each case gets a private bus and keyring daemon, as the
// fallback lasts for the rest of a process.
TEST(Keychain, AMissingOrLockedKeyringKeepsValuesInMemory)
{
    // A private bus and daemon: with the test's keyring unlocked (then locked by the child), or none at all.
    const QString script = QString::fromLatin1(
        "mkdir -p \"$HOME/.local/share/keyrings\"\n"
        "if [ \"$TJ_TEST_KEYRING\" = locked ]; then\n"
        "  eval \"$(printf tujian-test | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)\"\n"
        "else\n"
        "  eval \"$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)\"\n"
        "fi\n"
        // As tests/with-keyring.sh: until the daemon has its name on the bus, a client would start a second one.
        "for _ in $(seq 600); do dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q 'boolean true' && break; "
        "sleep 0.1; done\n"
        "exec \"$0\" --gtest_also_run_disabled_tests --gtest_filter='DISABLED_KeychainWithoutAnOpenKeyring.*'\n");
    for (const char *keyring : {"missing", "locked"}) {
        SCOPED_TRACE(keyring);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("TJ_TEST_KEYRING", QString::fromLatin1(keyring));
        environment.remove("GNOME_KEYRING_CONTROL");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start("dbus-run-session", {"--", "sh", "-c", script, QCoreApplication::applicationFilePath()});
        ASSERT_TRUE(child.waitForFinished(testsupport::kHangDeadlineMs));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
}
