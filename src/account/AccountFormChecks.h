#pragma once

#include <QString>

// The checks of the login and registration forms, in their order. Each
// answers the message of the first check that fails, or an empty text. Texts
// are checked as typed (not trimmed); lengths count UTF-16 code units.
class AccountFormChecks {
public:
    // netStatus as the screen's network tester reports it: 0 is no
    // connection, any other value counts as connected.
    static QString loginFailure(const QString &name, const QString &password, int netStatus);
    // The server judges everything else, the e-mail's form included.
    static QString registerFailure(const QString &email, const QString &name, const QString &password,
                                   const QString &repeat);
};
