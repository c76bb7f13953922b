/*
 * Starts the desktop mail program, as the MAIL_PROGRAM setting names it, on a new mail. The
 * program is looked up again on each call. compose checks the address, builds the argument list
 * and starts the program. composeWithAttachment starts it without waiting and later turns its exit
 * code into an Outcome, which goes to the caller only while the context object still exists.
 */
#include "platform/services/MailHandoff.h"

#include "platform/foundation/Logging.h"
#include "platform/services/DesktopProgram.h"

#include <QPointer>
#include <QRegularExpression>

namespace platform::services {

namespace {

constexpr char kWhat[] = "MailHandoff: the mail program";

QString mailProgram()
{
    // canSendMail and both compose calls treat an empty result as "no mail program".
    return DesktopProgram::find(QStringLiteral("MAIL_PROGRAM"));
}

// One address, local part and domain, that starts with neither "-" (an
// option) nor a scheme ("mailto:" would bring its own fields, attachments
// among them).
bool isPlainAddress(const QString &address)
{
    static const QRegularExpression plain(
        QStringLiteral(R"(^[A-Za-z0-9._%+!#$&'*/=?^`{|}~][A-Za-z0-9._%+!#$&'*/=?^`{|}~-]*)"
                       R"(@[A-Za-z0-9][A-Za-z0-9.-]*$)"));
    return plain.match(address).hasMatch();
}

QStringList argumentsOf(const QString &address, const QString &subject, const QString &body)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (!subject.isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    if (!address.isEmpty())
        arguments << address;
    return arguments;
}

// xdg-email's exit code for "a required tool could not be found".
constexpr int kToolNotFound = 3;

} // namespace

bool MailHandoff::canSendMail()
{
    return !mailProgram().isEmpty();
}

bool MailHandoff::compose(const QString &address, const QString &subject, const QString &body)
{
    // An empty address is allowed and opens the composer with no recipient. Only an address that
    // is not empty is checked.
    if (!address.isEmpty() && !isPlainAddress(address)) {
        qCWarning(lcServices, "MailHandoff: refused an address that is not one plain mail address");
        return false;
    }
    const QString program = mailProgram();
    if (program.isEmpty()) {
        qCWarning(lcServices, "MailHandoff: no mail program");
        return false;
    }
    // The result only says whether the program started. compose does not wait for the program to
    // finish.
    return DesktopProgram::start(program, argumentsOf(address, subject, body), kWhat);
}

void MailHandoff::composeWithAttachment(const QString &subject, const QString &body, const QString &attachment,
                                        QObject *context, std::function<void(Outcome)> finished)
{
    // The QPointer turns null when context is destroyed. report checks it, so finished is never
    // called on a caller that is gone.
    QPointer<QObject> guard(context);
    const auto report = [guard, finished](Outcome outcome) {
        if (guard)
            finished(outcome);
    };
    const QString program = mailProgram();
    if (program.isEmpty()) {
        qCWarning(lcServices, "MailHandoff: no mail program");
        report(Outcome::NoMailAccount);
        return;
    }
    // Exit code 3 means NoMailAccount. Any other code, 0 included, means Ended.
    const auto toOutcome = [report](int exitCode) {
        report(exitCode == kToolNotFound ? Outcome::NoMailAccount : Outcome::Ended);
    };
    // This mail has no recipient. "--attach" and its path go after the subject and body options.
    QStringList arguments = argumentsOf({}, subject, body);
    if (!attachment.isEmpty())
        arguments << QStringLiteral("--attach") << attachment;
    // If the program does not start, the caller is told NoMailAccount right here.
    if (!DesktopProgram::start(program, arguments, kWhat, toOutcome))
        report(Outcome::NoMailAccount);
}

} // namespace platform::services
