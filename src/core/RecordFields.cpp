#include "core/RecordFields.h"

#include "core/VKAPIClient.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"


using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using namespace Qt::StringLiterals;

namespace {

bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

QList<FlatJson::Value> objectsOnly(const FlatJson::Value &array)
{
    QList<FlatJson::Value> objects = array.elements();
    objects.removeIf([](const FlatJson::Value &value) { return !value.isObject(); });
    return objects;
}

QString textOf(const QVariant &value)
{
    if (isText(value))
        return value.toString();
    return platform::foundation::isNumber(value) ? platform::foundation::description(value) : QString();
}

} // namespace

bool RecordFields::isNumberOrText(const QVariant &value)
{
    return platform::foundation::isNumber(value) || isText(value);
}

FlatJson RecordFields::answerDocument(const QByteArray &reply)
{
    return VKAPIClient::sharedAPIClient().responseDocument(reply);
}

QList<FlatJson::Value> RecordFields::replyObjects(const FlatJson::Value &root, QLatin1StringView listMember)
{
    FlatJson::Value json = root;
    if (json.contains("data"_L1))
        json = json.member("data"_L1);
    if (json.isArray())
        return objectsOnly(json);
    if (!json.isObject())
        return {};
    if (!json.contains(listMember))
        return {json};
    const FlatJson::Value members = json.member(listMember);
    return members.isArray() ? objectsOnly(members) : QList<FlatJson::Value>();
}

FlatJson::Value RecordFields::unwrapped(const FlatJson::Value &object, QLatin1StringView wrapper)
{
    const FlatJson::Value inner = object.member(wrapper);
    if (inner.kind() == FlatJson::Value::Kind::Undefined)
        return object;
    return inner.isObject() ? inner : FlatJson::Value();
}

qint64 RecordFields::integer(const FlatJson::Value &object, QLatin1StringView key)
{
    return platform::foundation::intValue(object.member(key).toScalar());
}

QVariant RecordFields::integerOrAbsent(const FlatJson::Value &object, QLatin1StringView key)
{
    const QVariant value = object.member(key).toScalar();
    return value.isValid() ? QVariant(platform::foundation::intValue(value)) : QVariant();
}

QVariant RecordFields::realOrAbsent(const FlatJson::Value &object, QLatin1StringView key)
{
    const QVariant value = object.member(key).toScalar();
    return value.isValid() ? QVariant(platform::foundation::doubleValue(value)) : QVariant();
}

QString RecordFields::text(const FlatJson::Value &object, QLatin1StringView key)
{
    const FlatJson::Value value = object.member(key);
    return value.isString() ? value.toString() : textOf(value.toScalar());
}

QString RecordFields::text(const QVariantMap &object, const QString &key)
{
    return textOf(object.value(key));
}

QStringList RecordFields::splitIds(const FlatJson::Value &object, QLatin1StringView key)
{
    const FlatJson::Value value = object.member(key);
    return value.isString() ? value.toString().split(u',') : QStringList();
}

void RecordFields::encodeText(KeyedArchiver &archiver, const QString &value, const QString &key)
{
    archiver.encodeText(value, key);
}

void RecordFields::encodeTextList(KeyedArchiver &archiver, const QStringList &value, const QString &key)
{
    if (!value.isEmpty())
        archiver.encodeObject(value, key);
}

void RecordFields::encodeNumber(KeyedArchiver &archiver, const QVariant &value, const QString &key)
{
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
    for (const QVariant &item : unarchiver.decodeObject(key).toList()) {
        if (isText(item))
            texts.append(item.toString());
    }
    return texts;
}
