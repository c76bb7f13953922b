/*
 * Reads server records from JSON answers and writes and reads their fields in keyed archives. An
 * answer is parsed once with the open-API client, replyValues finds the record values in it, and
 * the per-field readers turn members into texts, integers or absent values. The archive helpers
 * leave absent values out and drop decoded values of the wrong kind, so a field survives a round
 * trip only when it had a value.
 */
#include "core/RecordFields.h"

#include "core/VKAPIClient.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <limits>

using platform::foundation::JsonValue;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using namespace Qt::StringLiterals;

namespace {

// Only an exact QString counts; other convertible types are not text here.
bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

QString textOf(const QVariant &value)
{
    if (isText(value))
        return value.toString();
    // Anything neither text nor number gives a null QString, which callers treat as absent.
    return platform::foundation::isNumber(value) ? platform::foundation::description(value) : QString();
}

} // namespace

bool RecordFields::isNumberOrText(const QVariant &value)
{
    return platform::foundation::isNumber(value) || isText(value);
}

RecordFields::JsonValue RecordFields::answerDocument(const QByteArray &reply)
{
    // Delegates to the shared client, so records read the body exactly as the open-API client
    // does.
    return VKAPIClient::sharedAPIClient().responseDocument(reply);
}

QList<RecordFields::JsonValue> RecordFields::replyValues(const JsonValue &root, QLatin1StringView listMember)
{
    // Example: {"data":{"items":[a,b]}} with listMember "items" gives [a,b]; {"data":{"id":1}}
    // gives that object alone; {"data":{"items":"x"}} gives none.
    JsonValue json = root;
    if (json.contains("data"_L1))
        json = json.member("data"_L1);
    if (json.isArray())
        return json.elements();
    if (!json.isObject())
        return {};
    if (!json.contains(listMember))
        return {json};
    const JsonValue members = json.member(listMember);
    return members.isArray() ? members.elements() : QList<JsonValue>();
}

QList<RecordFields::JsonValue> RecordFields::replyObjects(const JsonValue &root, QLatin1StringView listMember)
{
    QList<JsonValue> objects = replyValues(root, listMember);
    // Non-object elements, such as numbers or nulls inside an array, are dropped here rather than
    // handed to a record's constructor.
    objects.removeIf([](const JsonValue &value) { return !value.isObject(); });
    return objects;
}

RecordFields::JsonValue RecordFields::unwrapped(const JsonValue &object, QLatin1StringView wrapper)
{
    const JsonValue inner = object.member(wrapper);
    // No wrapper member means the object is already the record; a non-object wrapper gives a
    // default JsonValue.
    if (inner.isUndefined())
        return object;
    return inner.isObject() ? inner : JsonValue();
}

qint64 RecordFields::integer(const JsonValue &object, QLatin1StringView key)
{
    return platform::foundation::intValue(object.member(key).toScalar());
}

qint32 RecordFields::integer32(const JsonValue &object, QLatin1StringView key)
{
    // Saturates instead of wrapping: 3000000000 becomes 2147483647 and -3000000000 becomes
    // -2147483648.
    return qint32(std::clamp<qint64>(integer(object, key), std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

QVariant RecordFields::integerOrAbsent(const JsonValue &object, QLatin1StringView key)
{
    const QVariant value = object.member(key).toScalar();
    // A missing or non-scalar member reads as an invalid QVariant, so the record keeps it absent
    // rather than 0.
    return value.isValid() ? QVariant(platform::foundation::intValue(value)) : QVariant();
}

QVariant RecordFields::realOrAbsent(const JsonValue &object, QLatin1StringView key)
{
    const QVariant value = object.member(key).toScalar();
    return value.isValid() ? QVariant(platform::foundation::doubleValue(value)) : QVariant();
}

QString RecordFields::text(const JsonValue &object, QLatin1StringView key)
{
    const JsonValue value = object.member(key);
    // A JSON string is taken directly; only other scalars go through textOf's number rule.
    return value.isString() ? value.toString() : textOf(value.toScalar());
}

QString RecordFields::text(const QVariantMap &object, const QString &key)
{
    return textOf(object.value(key));
}

QStringList RecordFields::splitIds(const JsonValue &object, QLatin1StringView key)
{
    const JsonValue value = object.member(key);
    // Split keeps empty parts: "1,,2" gives ["1","","2"], and an empty string gives one empty
    // item.
    return value.isString() ? value.toString().split(u',') : QStringList();
}

void RecordFields::encodeText(KeyedArchiver &archiver, const QString &value, const QString &key)
{
    archiver.encodeText(value, key);
}

void RecordFields::encodeTextList(KeyedArchiver &archiver, const QStringList &value, const QString &key)
{
    // An empty list is not archived, so it decodes back as an empty list.
    if (!value.isEmpty())
        archiver.encodeObject(value, key);
}

void RecordFields::encodeNumber(KeyedArchiver &archiver, const QVariant &value, const QString &key)
{
    // An absent or non-numeric value writes no key, so decodeNumber reads it back as absent.
    if (platform::foundation::isNumber(value))
        archiver.encodeObject(value, key);
}

QString RecordFields::decodeText(KeyedUnarchiver &unarchiver, const QString &key)
{
    const QVariant value = unarchiver.decodeObject(key);
    return isText(value) ? value.toString() : QString();
}

QVariant RecordFields::decodeNumber(KeyedUnarchiver &unarchiver, const QString &key)
{
    const QVariant value = unarchiver.decodeObject(key);
    return platform::foundation::isNumber(value) ? value : QVariant();
}

QStringList RecordFields::decodeTextList(KeyedUnarchiver &unarchiver, const QString &key)
{
    QStringList texts;
    // A missing key gives an empty list, and items that are not text are skipped.
    for (const QVariant &item : unarchiver.decodeObject(key).toList()) {
        if (isText(item))
            texts.append(item.toString());
    }
    return texts;
}
