/*
 * Opens libsecret at run time and fills a table of function pointers for Keychain. get opens the
 * library once per process. If the library or any one function is missing, get returns null
 * forever after, and callers fall back.
 */
#include "platform/services/SecretLibrary.h"

#include <QLibrary>

#include <optional>

namespace platform::services {

namespace {

// Casts the looked-up symbol to the pointer type. It returns false when the symbol is absent.
template <class Function>
bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

std::optional<SecretLibrary> open()
{
    // Kept open for the rest of the process.
    static QLibrary library(QStringLiteral("secret-1"), 0);
    // The table starts with every pointer null.
    SecretLibrary secret{};
    // The && chain stops at the first missing symbol, and a partial table is thrown away.
    // g_object_unref is looked up through the same library handle.
    const bool complete = library.load() && resolve(library, "secret_service_get_sync", secret.serviceGetSync)
                          && resolve(library, "secret_collection_for_alias_sync", secret.collectionForAliasSync)
                          && resolve(library, "secret_collection_get_locked", secret.collectionGetLocked)
                          && resolve(library, "secret_password_storev_sync", secret.passwordStorevSync)
                          && resolve(library, "secret_password_lookupv_sync", secret.passwordLookupvSync)
                          && resolve(library, "secret_password_clearv_sync", secret.passwordClearvSync)
                          && resolve(library, "secret_password_free", secret.passwordFree)
                          && resolve(library, "g_object_unref", secret.objectUnref);
    if (!complete)
        return std::nullopt;
    return secret;
}

} // namespace

const SecretLibrary *SecretLibrary::get()
{
    // A function-local static is built only once, even across threads. A failed open is therefore
    // remembered and never retried.
    static const std::optional<SecretLibrary> opened = open();
    return opened ? &*opened : nullptr;
}

} // namespace platform::services
