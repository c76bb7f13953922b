#pragma once

#include <QString>

#include <optional>

namespace platform::services {

// Secrets in the desktop's Secret Service: named items, and generic-password
// items found by service and account, kept in its default collection. When no
// Secret Service answers, or its default collection is missing or locked,
// values live in memory for this session only (one warning says so): the
// keyring is never asked to prompt. A secret is never written to a file by
// this program.
class Keychain {
public:
    static bool set(const QString &name, const QString &value);
    static std::optional<QString> get(const QString &name);
    static bool remove(const QString &name);

    // Storing replaces the item of the same service and account.
    static bool set(const QString &service, const QString &account, const QString &value);
    static std::optional<QString> get(const QString &service, const QString &account);
    static bool remove(const QString &service, const QString &account);

    // False once the keychain has fallen back to memory for this session.
    static bool isPersistent();
};

} // namespace platform::services
