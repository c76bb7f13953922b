#pragma once

#include <QObject>
#include <QString>

#include <functional>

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

    enum class Outcome { NoMailAccount, Ended };
    // Opens the composer on a new mail with one attached file (none when the
    // path is empty), without waiting for the program. finished hears NoMailAccount when there is no program,
    // it does not start or it exits with 3 (no mail tool set up), Ended on any
    // other end; it is not called once context is gone.
    static void composeWithAttachment(const QString &subject, const QString &body, const QString &attachment,
                                      QObject *context, std::function<void(Outcome)> finished);
};

} // namespace platform::services
