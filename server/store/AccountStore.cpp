/*
 * Stores accounts and access tokens in the shared database. Passwords are kept as
 * PBKDF2-HMAC-SHA256 with a fresh 16-byte salt per account and 60000 iterations. Tokens are kept
 * only as their SHA-256 digest, so issueToken returns the raw token once and later lookups hash
 * what the client sends. Each public method that touches the database holds mutex_ around its
 * statements. partnerAccount takes no lock itself, because the methods it calls each take it in
 * turn.
 */
#include "store/AccountStore.h"

#include "store/Database.h"
#include "store/RandomBytes.h"
#include "store/Statement.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <ctime>
#include <stdexcept>
#include <vector>

namespace guideserver {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kIterations = 60000;
constexpr int kTokenBytes = 32;

using Bytes = Statement::Blob;

Bytes passwordHash(const std::string &password, const Bytes &salt)
{
    Bytes hash(kHashBytes);
    // The sizes go to OpenSSL as int, so the password and salt lengths must fit in an int.
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), kIterations, EVP_sha256(),
                      kHashBytes, hash.data());
    return hash;
}

Bytes tokenDigest(const std::string &token)
{
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char *>(token.data()), token.size(), digest.data());
    return digest;
}

} // namespace

AccountStore::AccountStore(Database &database)
    : database_(database)
{
}

// step is true when the query yields a row. Callers hold mutex_ around it.
bool AccountStore::exists(const char *sql, const std::string &value)
{
    return Statement(database_.handle(), sql).bind(1, value).step();
}

AccountStore::Created AccountStore::create(const std::string &name, const std::string &email,
                                           const std::string &password)
{
    std::lock_guard lock(mutex_);
    // The name is checked first, so a name and email that are both taken report NameTaken.
    if (exists("SELECT 1 FROM accounts WHERE username = ?1", name))
        return Created::NameTaken;
    if (exists("SELECT 1 FROM accounts WHERE email = ?1", email))
        return Created::EmailTaken;
    const Bytes salt = randomBytes(kSaltBytes);
    Statement(database_.handle(), "INSERT INTO accounts (username, email, password_hash, password_salt, created_at) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, name)
        .bind(2, email)
        .bind(3, passwordHash(password, salt))
        .bind(4, salt)
        .bind(5, std::int64_t(std::time(nullptr)))
        .run();
    return Created::Ok;
}

std::optional<std::int64_t> AccountStore::verify(const std::string &nameOrEmail, const std::string &password)
{
    std::lock_guard lock(mutex_);
    // Matches the text as either a username or an email. If one account's username and another's
    // email both equal it, the ORDER BY puts the username match first.
    Statement account(database_.handle(),
                      "SELECT id, password_hash, password_salt FROM accounts WHERE username = ?1 OR email = ?1 "
                      "ORDER BY username = ?1 DESC LIMIT 1");
    if (!account.bind(1, nameOrEmail).step())
        return std::nullopt;
    const Bytes stored = account.blob(1);
    const Bytes computed = passwordHash(password, account.blob(2));
    // Accounts made by listedAccount have an empty stored hash, so the size check fails against
    // the 32 computed bytes. CRYPTO_memcmp compares in time that does not depend on where the
    // bytes differ.
    if (stored.size() != computed.size() || CRYPTO_memcmp(stored.data(), computed.data(), stored.size()) != 0)
        return std::nullopt;
    return account.integer(0);
}

std::optional<std::int64_t> AccountStore::accountWithEmail(const std::string &email)
{
    std::lock_guard lock(mutex_);
    Statement account(database_.handle(), "SELECT id FROM accounts WHERE email = ?1 LIMIT 1");
    if (!account.bind(1, email).step())
        return std::nullopt;
    return account.integer(0);
}

std::int64_t AccountStore::partnerAccount(const std::string &name, const std::string &email)
{
    // A partner is identified by email: a known email returns its account unchanged, whatever name
    // is passed.
    if (const auto account = accountWithEmail(email))
        return *account;
    // The password is random hex that is never returned, so the account cannot sign in by
    // password. A name already held under another email ends in an exception.
    if (create(name, email, randomHex(kTokenBytes)) == Created::NameTaken)
        throw std::runtime_error("partner user name taken: " + name);
    // create returns no id, so the new row is found again by its email.
    return *accountWithEmail(email);
}

std::string AccountStore::issueToken(std::int64_t accountId)
{
    // The token is drawn before the lock is taken, and only its digest is stored, so this return
    // is the one place the raw token appears.
    const std::string token = randomHex(kTokenBytes);
    std::lock_guard lock(mutex_);
    Statement(database_.handle(), "INSERT INTO access_tokens (token_hash, account_id, created_at) VALUES (?1, ?2, ?3)")
        .bind(1, tokenDigest(token))
        .bind(2, accountId)
        .bind(3, std::int64_t(std::time(nullptr)))
        .run();
    return token;
}

std::int64_t AccountStore::listedAccount(const std::string &name, const std::string &avatar)
{
    std::lock_guard lock(mutex_);
    // Found by username alone, and an existing account keeps its avatar even when another one is
    // passed.
    Statement found(database_.handle(), "SELECT id FROM accounts WHERE username = ?1");
    if (found.bind(1, name).step())
        return found.integer(0);
    // An empty digest never matches a computed one.
    Statement made(database_.handle(), "INSERT INTO accounts (username, password_hash, password_salt, avatar, "
                                       "created_at) VALUES (?1, x'', x'', ?2, ?3) RETURNING id");
    // RETURNING hands back the new id in the same step as the insert.
    if (!made.bind(1, name).bind(2, avatar).bind(3, std::int64_t(std::time(nullptr))).step())
        throw std::runtime_error("database: cannot add " + name);
    return made.integer(0);
}

std::optional<std::int64_t> AccountStore::accountOfToken(const std::string &token)
{
    std::lock_guard lock(mutex_);
    Statement account(database_.handle(), "SELECT account_id FROM access_tokens WHERE token_hash = ?1");
    // An unknown token, or the empty string, finds no digest row and gives nothing.
    if (!account.bind(1, tokenDigest(token)).step())
        return std::nullopt;
    return account.integer(0);
}

std::optional<std::string> AccountStore::ownerOfToken(const std::string &token)
{
    std::lock_guard lock(mutex_);
    // The join adds the account's username to the token lookup; a token whose account row has gone
    // yields nothing.
    Statement owner(database_.handle(), "SELECT accounts.username FROM access_tokens JOIN accounts ON "
                                        "accounts.id = access_tokens.account_id WHERE token_hash = ?1");
    if (!owner.bind(1, tokenDigest(token)).step())
        return std::nullopt;
    return owner.text(0);
}

} // namespace guideserver
