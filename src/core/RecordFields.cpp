#include "core/RecordFields.h"

#include "core/VKAPIClient.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

namespace {

bool isObject(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QVariantMap;
}

bool isList(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QVariantList;
}

bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

QVariantList objectsOnly(const QVariantList &values)
{
    QVariantList objects;
    for (const QVariant &value : values) {
        if (isObject(value))
            objects.append(value);
    }
    return objects;
}

} // namespace

bool RecordFields::isNumberOrText(const QVariant &value)
{
    return platform::foundation::isNumber(value) || isText(value);
}

QVariantList RecordFields::replyObjects(const QByteArray &reply, const QString &listMember)
{
    QVariant json = VKAPIClient::sharedAPIClient().responseJSON(reply);
    if (isObject(json) && json.toMap().contains(QStringLiteral("data")))
        json = json.toMap().value(QStringLiteral("data"));
    if (isList(json))
        return objectsOnly(json.toList());
    if (!isObject(json))
        return {};
    const QVariantMap object = json.toMap();
    if (!object.contains(listMember))
        return {json};
    const QVariant members = object.value(listMember);
    return isList(members) ? objectsOnly(members.toList()) : QVariantList();
}

QVariantMap RecordFields::unwrapped(const QVariantMap &object, const QString &wrapper)
{
    if (!object.contains(wrapper))
        return object;
    const QVariant inner = object.value(wrapper);
    return isObject(inner) ? inner.toMap() : QVariantMap();
}

QVariant RecordFields::integerOrAbsent(const QVariantMap &object, const QString &key)
{
    const QVariant value = object.value(key);
    return isNumberOrText(value) ? QVariant(platform::foundation::intValue(value)) : QVariant();
}

QVariant RecordFields::realOrAbsent(const QVariantMap &object, const QString &key)
{
    const QVariant value = object.value(key);
    return isNumberOrText(value) ? QVariant(platform::foundation::doubleValue(value)) : QVariant();
}

QString RecordFields::text(const QVariantMap &object, const QString &key)
{
    const QVariant value = object.value(key);
    if (isText(value))
        return value.toString();
    return platform::foundation::isNumber(value) ? platform::foundation::description(value) : QString();
}

QStringList RecordFields::splitIds(const QVariantMap &object, const QString &key)
{
    const QVariant value = object.value(key);
    return isText(value) ? value.toString().split(u',') : QStringList();
}

void RecordFields::encodeText(KeyedArchiver &archiver, const QString &value, const QString &key)
{
    if (!value.isNull())
        archiver.encodeObject(value, key);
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
