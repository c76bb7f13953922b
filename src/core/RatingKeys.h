#pragma once

#include <QString>

// The per-version user-defaults keys of the store-rating prompt. The version
// part replaces every character of the bundle version by "_" (the pattern is
// ".", unescaped), so versions of one length share their keys; stored keys
// rely on that.
class RatingKeys {
public:
    static QString versionKey();
    // "comment_app_V" + version key: "1" once the user went to the review page.
    static QString commentKey();
    // "rejective_comment_app_V" + version key: seconds since 1970 as text.
    static QString rejectKey();
    // ICU regular-expression replacement of every match of pattern in text.
    static QString replaceAll(const QString &text, const QString &pattern, const QString &replacement);
};
