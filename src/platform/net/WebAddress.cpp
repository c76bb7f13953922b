#include "platform/net/WebAddress.h"

#include <QLoggingCategory>

#include <algorithm>

namespace platform::net {

namespace {

// Enough for any scheme in use; a longer one is cut, so a whole address
// without a ':' near its start never reaches the log.
constexpr qsizetype kShownSchemeLength = 16;

QString escaped(QStringView text)
{
    QString shown;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            shown += u'\\';
        if (c.isPrint() && c != QChar(QChar::LineSeparator) && c != QChar(QChar::ParagraphSeparator))
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

void logScheme(const QLoggingCategory &category, const char *who, const QString &scheme)
{
    if (category.isWarningEnabled())
        QMessageLogger().warning(category, "%s: refused an address of scheme \"%s\"", who, qUtf8Printable(scheme));
}

} // namespace

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString writtenScheme(const QString &address)
{
    const qsizetype end = address.indexOf(u':');
    const QStringView before = QStringView(address).left(std::max<qsizetype>(end, 0));
    const auto notInScheme = [](QChar c) { return c == u'/' || c == u'?' || c == u'#'; };
    if (end <= 0 || std::any_of(before.begin(), before.end(), notInScheme))
        return QStringLiteral("no scheme");
    if (before.size() > kShownSchemeLength)
        return escaped(before.left(kShownSchemeLength)) + QStringLiteral("...");
    return escaped(before);
}

QString writtenScheme(const QUrl &url)
{
    if (!url.scheme().isEmpty())
        return writtenScheme(url.scheme() + u':');
    // One that did not read as an address keeps what it came as in its path.
    return writtenScheme(url.isValid() ? url.toString() : url.path(QUrl::FullyDecoded));
}

void logRefused(const QLoggingCategory &category, const char *who, const QString &address)
{
    logScheme(category, who, writtenScheme(address));
}

void logRefused(const QLoggingCategory &category, const char *who, const QUrl &url)
{
    logScheme(category, who, writtenScheme(url));
}

} // namespace platform::net
