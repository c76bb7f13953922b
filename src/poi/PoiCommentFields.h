#pragma once

#include "platform/foundation/JsonValue.h"

#include <QString>
#include <QVariant>

// What the comment pages and the own-comment answer say of one comment. The
// numbers are kept as received (a JSON number or a numeric text); readers take
// their integer or floating value.
struct PoiCommentFields {
    // Whether an entry of a comment list is a comment: an object with a
    // "user" object or a text in "comment". A comment without a usable user
    // shows with an empty name; anything else would be a blank row.
    static bool isComment(const platform::foundation::JsonValue &entry);

    // "user" that is not an object gives an empty avatar and name; a missing
    // or non-text "comment" an empty text.
    void readComment(const platform::foundation::JsonValue &comment);
    bool operator==(const PoiCommentFields &) const = default;

    QString userImageUrl;
    QString userName;
    QString userComment;
    // 0 to 10, two to a star.
    QVariant userCommentRate;
    // Seconds since 1970, UTC.
    QVariant userCommentTime;
};
