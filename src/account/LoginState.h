#pragma once

#include <QString>

// The account's login state: the flag `vesklogin` and the name `username` in
// the user defaults, the access token `access_token` in the keychain.
class LoginState {
public:
    static bool isLoggedIn();
    static QString userName();
    // What a server may hand over as an access token: 1 to 4,096 characters of
    // letters, digits and "._~+/=-". Anything else (line breaks, "&"-joined
    // fields, a whole answer) is not a token to store and send on.
    static bool isPlainToken(const QString &accessToken);
    // Stores the three values of a successful login; an empty name removes
    // the stored one. A token that is not plain stores nothing, leaves any
    // earlier login as it was and gives false: the login failed.
    static bool logIn(const QString &userName, const QString &accessToken);
    // Clears the flag and deletes the token; the user name stays for the
    // feedback form.
    static void logOut();
    // At start-up: a flag whose token is gone (a keychain that kept it in
    // memory, a keyring emptied by hand) reads as logged out, flag and name
    // cleared, rather than acting signed in until the server refuses a send.
    static void dropLoginWithoutToken();
};
