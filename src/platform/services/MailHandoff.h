#pragma once

#include <QString>

namespace platform::services {

// Hands a new mail to the desktop's mail program (the MAIL_PROGRAM setting,
// xdg-email by default), which is the composer. Only an address, a subject and
// a body go over, each as one argument of the program, never through a shell.
class MailHandoff {
public:
    // Whether there is a mail program to compose with.
    static bool canSendMail();

    // Opens the composer on a new mail; an empty address, subject or body is
    // left out. False (logged) when the address is not one plain address, which
    // the program could take for an option or a mail address with fields of
    // its own, or when the program does not start.
    static bool compose(const QString &address, const QString &subject, const QString &body);
};

} // namespace platform::services
