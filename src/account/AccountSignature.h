#pragma once

#include <QString>

// The text that signs a login or a registration request: characters of the
// user name and the password, picked and ordered by the ACCOUNT_SIGN_RECIPE
// setting ("n0,p1,n1,p0": name[0], password[1], name[1], password[0], UTF-16
// indices). The server follows the same recipe. Both texts are secrets here:
// nothing of them is logged.
class AccountSignature {
public:
    static QString signedText(const QString &name, const QString &password);
};
