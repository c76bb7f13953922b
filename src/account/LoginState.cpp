/*
 * Keeps the login state in two stores: the flag and the user name in the user defaults, and the
 * access token in the keychain. logIn refuses any token that isPlainToken rejects before writing
 * anything, and logOut clears the flag and the token but keeps the name. dropLoginWithoutToken
 * keeps the flag in step with the keychain at start-up.
 */
#include "account/LoginState.h"

#include "account/AccountLogging.h"
#include "core/KeychainKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Keychain.h"

#include <algorithm>

using platform::foundation::UserDefaults;
using platform::services::Keychain;

namespace {
const QString kLoginFlag = QStringLiteral("vesklogin");
const QString kUserName = QStringLiteral("username");
} // namespace

bool LoginState::isLoggedIn()
{
    return UserDefaults::standard().boolForKey(kLoginFlag);
}

QString LoginState::userName()
{
    return UserDefaults::standard().stringForKey(kUserName);
}

bool LoginState::isPlainToken(const QString &accessToken)
{
    // Signed tokens (a header, claims and a signature) run to a few thousand characters.
    constexpr qsizetype kLongest = 4096;
    // Example: "2.00abcXYZ+/=" passes. "a&b=c", a token with a line break, and the empty string
    // all fail.
    if (accessToken.isEmpty() || accessToken.size() > kLongest)
        return false;
    return std::all_of(accessToken.cbegin(), accessToken.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
               || QStringView(u"._~+/=-").contains(c);
    });
}

bool LoginState::logIn(const QString &userName, const QString &accessToken)
{
    if (!isPlainToken(accessToken)) {
        qCWarning(lcAccount) << "login refused: the server's access token is not a plain token";
        return false;
    }
    // The token is written first and the flag last, after the name.
    Keychain::set(kAccessTokenKeychainKey, accessToken);
    auto &defaults = UserDefaults::standard();
    // A web login may come without a name: the previous account's must not stay.
    if (userName.isEmpty())
        defaults.remove(kUserName);
    else
        defaults.setObject(kUserName, userName);
    defaults.setObject(kLoginFlag, true);
    return true;
}

void LoginState::logOut()
{
    UserDefaults::standard().setObject(kLoginFlag, false);
    Keychain::remove(kAccessTokenKeychainKey);
}

void LoginState::dropLoginWithoutToken()
{
    // Nothing changes when the user is logged out, or when the keychain still holds a token.
    if (!isLoggedIn() || Keychain::get(kAccessTokenKeychainKey).has_value())
        return;
    auto &defaults = UserDefaults::standard();
    defaults.setObject(kLoginFlag, false);
    defaults.remove(kUserName);
}
