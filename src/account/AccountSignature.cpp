#include "account/AccountSignature.h"

#include "platform/services/Settings.h"

#include <QStringList>

QString AccountSignature::signedText(const QString &name, const QString &password)
{
    // A step the recipe cannot take (a bad item, an index past the text) adds
    // nothing; the server reads the recipe the same way, so both still agree.
    QString text;
    const QStringList steps =
        platform::services::Settings::value(QStringLiteral("ACCOUNT_SIGN_RECIPE")).split(u',', Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        const QString item = step.trimmed();
        bool isNumber = false;
        const int index = item.mid(1).toInt(&isNumber);
        const QString &source = item.startsWith(u'n') ? name : password;
        if ((item.startsWith(u'n') || item.startsWith(u'p')) && isNumber && index >= 0 && index < source.size())
            text += source.at(index);
    }
    return text;
}
