/*
 * Builds one comment record from a JSON object, reading each field by its kind, so a value of the
 * wrong kind leaves that field empty instead of failing the whole comment.
 */
#include "poi/VKPoiComment.h"

#include "core/RecordFields.h"
#include "platform/foundation/Value.h"

using platform::foundation::JsonValue;
using namespace Qt::StringLiterals;

namespace {

std::optional<qint32> integerOf(const JsonValue &object, QLatin1StringView key)
{
    // Anything other than a number or a text gives no value; only then is RecordFields::integer32
    // asked to convert it.
    if (!RecordFields::isNumberOrText(object.member(key).toScalar()))
        return std::nullopt;
    return RecordFields::integer32(object, key);
}

// A number, or a text that is wholly a decimal number.
std::optional<double> secondsOf(const JsonValue &value)
{
    const QVariant scalar = value.toScalar();
    if (platform::foundation::isNumber(scalar))
        return platform::foundation::doubleValue(scalar);
    bool ok = false;
    // The text is trimmed and must parse whole: " 1.5e3 " gives 1500, "12abc" fails and gives no
    // date.
    const double seconds = value.isString() ? value.toString().trimmed().toDouble(&ok) : 0;
    return ok ? std::optional(seconds) : std::nullopt;
}

} // namespace

VKPoiComment::VKPoiComment(const JsonValue &attribute)
{
    poiCommentId = integerOf(attribute, "id"_L1);
    poiCommentStar = integerOf(attribute, "star"_L1);
    poiCommentString = attribute.member("comment"_L1).toString();
    poiCommentDate = secondsOf(attribute.member("datetime"_L1));
    const JsonValue user = attribute.member("user"_L1);
    poiCommentUsername = user.member("username"_L1).toString();
    poiCommentUserImage = user.member("avatar"_L1).toString();
}
