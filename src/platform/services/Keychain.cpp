#include "platform/services/Keychain.h"

#include "platform/foundation/Logging.h"
#include "platform/services/SecretLibrary.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <memory>
#include <mutex>

namespace platform::services {

namespace {

const SecretSchema kNamedSchema = {
    "org.tujian.Keychain",
    SECRET_SCHEMA_NONE,
    {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

const SecretSchema kGenericPasswordSchema = {
    "org.tujian.Keychain.GenericPassword",
    SECRET_SCHEMA_NONE,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// One item: its schema and the attributes that find it.
struct Item {
    const SecretSchema *schema;
    QList<QPair<const char *, QByteArray>> attributes;

    // The in-memory key: schema and attributes, which never hold a newline
    // between them.
    QString memoryKey() const
    {
        QString key = QString::fromLatin1(schema->name);
        for (const auto &[attribute, value] : attributes)
            key += u'\n' + QString::fromUtf8(value);
        return key;
    }
    QByteArray label() const
    {
        QByteArrayList values;
        for (const auto &attribute : attributes)
            values.append(attribute.second);
        return "tujian: " + values.join(' ');
    }
};

using AttributeTable = std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)>;

// The table points into item's bytes: keep item alive while it is used.
AttributeTable attributeTable(const Item &item)
{
    AttributeTable table(g_hash_table_new(g_str_hash, g_str_equal), &g_hash_table_unref);
    for (const auto &[attribute, value] : item.attributes)
        g_hash_table_insert(table.get(), const_cast<char *>(attribute), const_cast<char *>(value.constData()));
    return table;
}

Item named(const QString &name)
{
    return {&kNamedSchema, {{"name", name.toUtf8()}}};
}

Item genericPassword(const QString &service, const QString &account)
{
    return {&kGenericPasswordSchema, {{"service", service.toUtf8()}, {"account", account.toUtf8()}}};
}

std::mutex mutex;
bool inMemory = false;
QHash<QString, QString> memory;

// Call with the mutex held. From then on the session keeps its values in
// memory; the warning is the one line a user sees, the reason a debug line.
void fallBack(const char *reason)
{
    qCWarning(lcServices, "No unlocked keyring (Secret Service) at hand: sign-ins are kept in memory only, "
                          "until the program closes.");
    qCDebug(lcServices, "Keychain: %s", reason);
    inMemory = true;
}

void fallBack(GError *error)
{
    fallBack(error ? error->message : "Secret Service call failed");
    g_clear_error(&error);
}

// Call with the mutex held. The Secret Service is used only while its default
// collection exists and is unlocked: anything else would have the keyring ask
// the user for a password (to create or unlock it), which a sign-in must never
// bring about. Nothing here prompts.
bool serviceAtHand()
{
    if (inMemory)
        return false;
    const SecretLibrary *secret = SecretLibrary::get();
    if (!secret) {
        fallBack("the Secret Service client library (libsecret) cannot be opened");
        return false;
    }
    GError *error = nullptr;
    // Without loaded collections: those the service would keep reload their
    // items later on the program's GLib loop. So the default collection is a
    // new proxy each time, with the lock state as it is now (a screen lock
    // may have locked it since).
    SecretService *service = secret->serviceGetSync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        fallBack(error);
        return false;
    }
    SecretCollection *collection =
        secret->collectionForAliasSync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    secret->objectUnref(service);
    if (!collection) {
        if (error)
            fallBack(error);
        else
            fallBack("the keyring has no default collection");
        return false;
    }
    const bool locked = secret->collectionGetLocked(collection);
    secret->objectUnref(collection);
    if (locked)
        fallBack("the default collection is locked");
    return !locked;
}

bool store(const Item &item, const QString &value)
{
    std::lock_guard lock(mutex);
    if (serviceAtHand()) {
        GError *error = nullptr;
        if (SecretLibrary::get()->passwordStorevSync(item.schema, attributeTable(item).get(), SECRET_COLLECTION_DEFAULT,
                                                     item.label().constData(), value.toUtf8().constData(), nullptr,
                                                     &error))
            return true;
        fallBack(error);
    }
    memory.insert(item.memoryKey(), value);
    return true;
}

std::optional<QString> lookup(const Item &item)
{
    std::lock_guard lock(mutex);
    if (serviceAtHand()) {
        GError *error = nullptr;
        gchar *found =
            SecretLibrary::get()->passwordLookupvSync(item.schema, attributeTable(item).get(), nullptr, &error);
        if (!error) {
            if (!found)
                return std::nullopt;
            QString value = QString::fromUtf8(found);
            SecretLibrary::get()->passwordFree(found);
            return value;
        }
        fallBack(error);
    }
    const auto it = memory.constFind(item.memoryKey());
    if (it == memory.constEnd())
        return std::nullopt;
    return *it;
}

bool clear(const Item &item)
{
    std::lock_guard lock(mutex);
    if (serviceAtHand()) {
        GError *error = nullptr;
        SecretLibrary::get()->passwordClearvSync(item.schema, attributeTable(item).get(), nullptr, &error);
        if (!error)
            return true;
        fallBack(error);
    }
    memory.remove(item.memoryKey());
    return true;
}

} // namespace

bool Keychain::set(const QString &name, const QString &value)
{
    return store(named(name), value);
}

std::optional<QString> Keychain::get(const QString &name)
{
    return lookup(named(name));
}

bool Keychain::remove(const QString &name)
{
    return clear(named(name));
}

bool Keychain::set(const QString &service, const QString &account, const QString &value)
{
    return store(genericPassword(service, account), value);
}

std::optional<QString> Keychain::get(const QString &service, const QString &account)
{
    return lookup(genericPassword(service, account));
}

bool Keychain::remove(const QString &service, const QString &account)
{
    return clear(genericPassword(service, account));
}

bool Keychain::isPersistent()
{
    std::lock_guard lock(mutex);
    return !inMemory;
}

} // namespace platform::services
