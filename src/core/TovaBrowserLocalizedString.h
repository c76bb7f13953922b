#pragma once

#include <QString>
#include <QStringList>

// The browser's few fixed texts, from the strings table of the language folder
// of the user's first preferred language in the browser's bundle, or of
// "en.lproj" when there is none; a key without a text answers itself.
QString TovaBrowserLocalizedString(const QString &key);

// The lookup itself, for a given bundle and preferred languages (first one
// counts); TovaBrowserLocalizedString finds its table once per process.
class TovaBrowserStrings {
public:
    static QString lookup(const QString &bundle, const QStringList &preferredLanguages, const QString &key);
    static QString languageFolder(const QString &bundle, const QStringList &preferredLanguages);
};
