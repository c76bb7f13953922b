#pragma once

#include <QString>

// The account's login state: the flag `vesklogin` and the name `username` in
// the user defaults, the access token `access_token` in the keychain.
class LoginState {
public:
    static bool isLoggedIn();
    static QString userName();
    // Stores the three values of a successful login.
    static void logIn(const QString &userName, const QString &accessToken);
    // Clears the flag and deletes the token; the user name stays for the
    // feedback form.
    static void logOut();
};
