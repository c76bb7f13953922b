/*
 * Percent-encodes text as UTF-8 for URLs, for example "a b" becomes "a%20b".
 */
#include "account/weibo/WBEncode.h"

#include <QUrl>

QString URLEncodedString(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
