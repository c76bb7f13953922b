#include "platform/services/Keychain.h"

#include "platform/foundation/Logging.h"

// GLib's headers use "signals" as a field name, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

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

// Call with the mutex held. Takes the error of a failed Secret Service call;
// from then on the session keeps its values in memory.
void fallBack(GError *error)
{
    qCWarning(lcServices, "No keyring (Secret Service) found: sign-ins are kept in memory only, "
                          "until the program closes.");
    // The reason is for whoever turns debug lines on; the warning stays one plain line.
    qCDebug(lcServices, "Keychain: Secret Service call failed: %s", error ? error->message : "unknown error");
    g_clear_error(&error);
    inMemory = true;
}

bool store(const Item &item, const QString &value)
{
    std::lock_guard lock(mutex);
    if (!inMemory) {
        GError *error = nullptr;
        if (secret_password_storev_sync(item.schema, attributeTable(item).get(), SECRET_COLLECTION_DEFAULT,
                                        item.label().constData(), value.toUtf8().constData(), nullptr, &error))
            return true;
        fallBack(error);
    }
    memory.insert(item.memoryKey(), value);
    return true;
}

std::optional<QString> lookup(const Item &item)
{
    std::lock_guard lock(mutex);
    if (!inMemory) {
        GError *error = nullptr;
        gchar *found = secret_password_lookupv_sync(item.schema, attributeTable(item).get(), nullptr, &error);
        if (!error) {
            if (!found)
                return std::nullopt;
            QString value = QString::fromUtf8(found);
            secret_password_free(found);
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
    if (!inMemory) {
        GError *error = nullptr;
        secret_password_clearv_sync(item.schema, attributeTable(item).get(), nullptr, &error);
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
