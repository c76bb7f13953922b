#include "platform/services/Keychain.h"

#include "platform/foundation/Logging.h"

// GLib's headers use "signals" as a field name, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QHash>

#include <mutex>

namespace platform::services {

namespace {

const SecretSchema kSchema = {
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

} // namespace

bool Keychain::set(const QString &name, const QString &value)
{
    std::lock_guard lock(mutex);
    if (!inMemory) {
        const QByteArray key = name.toUtf8();
        const QByteArray label = "tujian: " + key;
        GError *error = nullptr;
        if (secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, label.constData(),
                                       value.toUtf8().constData(), nullptr, &error, "name", key.constData(), nullptr))
            return true;
        fallBack(error);
    }
    memory.insert(name, value);
    return true;
}

std::optional<QString> Keychain::get(const QString &name)
{
    std::lock_guard lock(mutex);
    if (!inMemory) {
        GError *error = nullptr;
        gchar *found =
            secret_password_lookup_sync(&kSchema, nullptr, &error, "name", name.toUtf8().constData(), nullptr);
        if (!error) {
            if (!found)
                return std::nullopt;
            QString value = QString::fromUtf8(found);
            secret_password_free(found);
            return value;
        }
        fallBack(error);
    }
    const auto it = memory.constFind(name);
    if (it == memory.constEnd())
        return std::nullopt;
    return *it;
}

bool Keychain::remove(const QString &name)
{
    std::lock_guard lock(mutex);
    if (!inMemory) {
        GError *error = nullptr;
        secret_password_clear_sync(&kSchema, nullptr, &error, "name", name.toUtf8().constData(), nullptr);
        if (!error)
            return true;
        fallBack(error);
    }
    memory.remove(name);
    return true;
}

bool Keychain::isPersistent()
{
    std::lock_guard lock(mutex);
    return !inMemory;
}

} // namespace platform::services
