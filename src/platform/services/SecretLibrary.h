#pragma once

// GLib's headers use "signals" as a field name, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace platform::services {

// The desktop keyring's client library, opened at its first use rather than
// linked: it brings GIO and half a dozen other libraries that every start
// would load, though only a sign-in needs them.
struct SecretLibrary {
    decltype(&secret_service_get_sync) serviceGetSync;
    decltype(&secret_collection_for_alias_sync) collectionForAliasSync;
    decltype(&secret_collection_get_locked) collectionGetLocked;
    decltype(&secret_password_storev_sync) passwordStorevSync;
    decltype(&secret_password_lookupv_sync) passwordLookupvSync;
    decltype(&secret_password_clearv_sync) passwordClearvSync;
    decltype(&secret_password_free) passwordFree;
    decltype(&g_object_unref) objectUnref;

    // Null when the library or one of its functions is missing.
    static const SecretLibrary *get();
};

} // namespace platform::services
