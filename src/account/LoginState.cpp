#include "account/LoginState.h"

#include "core/KeychainKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Keychain.h"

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

void LoginState::logIn(const QString &userName, const QString &accessToken)
{
    Keychain::set(kAccessTokenKeychainKey, accessToken);
    auto &defaults = UserDefaults::standard();
    // A web login may come without a name: the previous account's must not stay.
    if (userName.isEmpty())
        defaults.remove(kUserName);
    else
        defaults.setObject(kUserName, userName);
    defaults.setObject(kLoginFlag, true);
}

void LoginState::logOut()
{
    UserDefaults::standard().setObject(kLoginFlag, false);
    Keychain::remove(kAccessTokenKeychainKey);
}

void LoginState::dropLoginWithoutToken()
{
    if (!isLoggedIn() || Keychain::get(kAccessTokenKeychainKey).has_value())
        return;
    auto &defaults = UserDefaults::standard();
    defaults.setObject(kLoginFlag, false);
    defaults.remove(kUserName);
}
