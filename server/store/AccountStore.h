#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace guideserver {

class Database;

// The accounts of the open API: a password is kept as a salted PBKDF2 digest,
// an access token only as its SHA-256 digest, so neither can be read back.
class AccountStore {
public:
    enum class Created { Ok, NameTaken, EmailTaken };

    explicit AccountStore(Database &database);

    Created create(const std::string &name, const std::string &email, const std::string &password);
    // The account whose user name or e-mail address is nameOrEmail, when the password is its own.
    std::optional<std::int64_t> verify(const std::string &nameOrEmail, const std::string &password);
    // The account a partner's user signs in to, found by its e-mail address;
    // made at the first sign-in, with a random password nobody is told.
    std::int64_t partnerAccount(const std::string &name, const std::string &email);
    // A new random token for the account; only its digest is kept.
    std::string issueToken(std::int64_t accountId);
    // An account that only shows in lists (sample commenters): nobody signs
    // in to it, as it has no password. Made once per name.
    std::int64_t listedAccount(const std::string &name, const std::string &avatar);
    // The account the token was issued to.
    std::optional<std::int64_t> accountOfToken(const std::string &token);
    // The user name of the account the token was issued to.
    std::optional<std::string> ownerOfToken(const std::string &token);

private:
    bool exists(const char *sql, const std::string &value);
    std::optional<std::int64_t> accountWithEmail(const std::string &email);

    Database &database_;
    std::mutex mutex_;
};

} // namespace guideserver
