/*
 * Looks up the browser's fixed texts in a property-list strings table chosen by language.
 * languageFolder picks the bundle folder named after the first preferred language's code, else
 * en.lproj; table reads that folder's Localizable.strings; fromTable answers with the key's text
 * or the key itself. TovaBrowserLocalizedString keeps the system's table in a function-local
 * static, while lookup reads a fresh table on every call.
 */
#include "core/TovaBrowserLocalizedString.h"

#include "platform/foundation/PropertyList.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QVariantMap>

namespace {

const QString kBundle = QStringLiteral(":/TovaBrowser.bundle");

QVariantMap table(const QString &folder)
{
    return platform::foundation::PropertyList::read(folder + QStringLiteral("/Localizable.strings")).toMap();
}

QString fromTable(const QVariantMap &strings, const QString &key)
{
    const QString text = strings.value(key).toString();
    // An empty text counts as missing, so the key itself comes back.
    return text.isEmpty() ? key : text;
}

} // namespace

QString TovaBrowserLocalizedString(const QString &key)
{
    // Built on the first call only, so a later change of system language is not seen while the
    // process runs.
    static const QVariantMap strings =
        table(TovaBrowserStrings::languageFolder(kBundle, QLocale::system().uiLanguages()));
    return fromTable(strings, key);
}

QString TovaBrowserStrings::languageFolder(const QString &bundle, const QStringList &preferredLanguages)
{
    if (!preferredLanguages.isEmpty()) {
        // "zh-Hans-CN" and "zh_CN" both give the language code "zh".
        const QString code = preferredLanguages.first().section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
        const QString folder = bundle + u'/' + code + QStringLiteral(".lproj");
        // A language with no folder of its own falls through to English, e.g. "fr-FR" without an
        // fr.lproj.
        if (!code.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return bundle + QStringLiteral("/en.lproj");
}

QString TovaBrowserStrings::lookup(const QString &bundle, const QStringList &preferredLanguages, const QString &key)
{
    return fromTable(table(languageFolder(bundle, preferredLanguages)), key);
}
