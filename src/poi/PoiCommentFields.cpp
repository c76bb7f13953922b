/*
 * Reads one comment entry of a JSON answer into the fields, and decides whether an entry of a list
 * is a comment at all.
 */
#include "poi/PoiCommentFields.h"

using namespace Qt::StringLiterals;

bool PoiCommentFields::isComment(const platform::foundation::JsonValue &entry)
{
    return entry.isObject() && (entry.member("user"_L1).isObject() || !entry.member("comment"_L1).toString().isEmpty());
}

void PoiCommentFields::readComment(const platform::foundation::JsonValue &comment)
{
    const platform::foundation::JsonValue user = comment.member("user"_L1);
    // A "user" of another kind reads as no user at all.
    userImageUrl = user.isObject() ? user.member("avatar"_L1).toString() : QString();
    userName = user.isObject() ? user.member("username"_L1).toString() : QString();
    userComment = comment.member("comment"_L1).toString();
    // Star and datetime keep their scalar as received, a number or a text, for readers to convert.
    userCommentRate = comment.member("star"_L1).toScalar();
    userCommentTime = comment.member("datetime"_L1).toScalar();
}
