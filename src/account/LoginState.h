#pragma once

#include <QString>

// The account's login state: the flag `vesklogin` and the name `username` in
// the user defaults, the access token `access_token` in the keychain.
class LoginState {
public:
    static bool isLoggedIn();
    static QString userName();
    // Stores the three values of a successful login; an empty name removes
    // the stored one.
    static void logIn(const QString &userName, const QString &accessToken);
    // Clears the flag and deletes the token; the user name stays for the
    // feedback form.
    static void logOut();
    // At start-up: a flag whose token is gone (a keychain that kept it in
    // memory, a keyring emptied by hand) reads as logged out, flag and name
    // cleared, rather than acting signed in until the server refuses a send.
    static void dropLoginWithoutToken();
};
