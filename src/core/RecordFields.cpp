#include "core/RecordFields.h"

#include "core/VKAPIClient.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <QJsonArray>
#include <QJsonDocument>

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using namespace Qt::StringLiterals;

namespace {

bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

QList<QJsonObject> objectsOnly(const QJsonArray &values)
{
    QList<QJsonObject> objects;
    objects.reserve(values.size());
    for (const QJsonValue &value : values) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

QJsonValue rootOf(const QJsonDocument &document)
{
    if (document.isArray())
        return document.array();
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue();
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

QList<QJsonObject> RecordFields::replyObjects(const QByteArray &reply, QLatin1StringView listMember)
{
    QJsonValue json = rootOf(VKAPIClient::sharedAPIClient().responseDocument(reply));
    if (json.isObject() && json.toObject().contains("data"_L1))
        json = json.toObject().value("data"_L1);
    if (json.isArray())
        return objectsOnly(json.toArray());
    if (!json.isObject())
        return {};
    const QJsonObject object = json.toObject();
    if (!object.contains(listMember))
        return {object};
    const QJsonValue members = object.value(listMember);
    return members.isArray() ? objectsOnly(members.toArray()) : QList<QJsonObject>();
}

QJsonObject RecordFields::unwrapped(const QJsonObject &object, QLatin1StringView wrapper)
{
    const auto inner = object.constFind(wrapper);
    if (inner == object.constEnd())
        return object;
    return inner->isObject() ? inner->toObject() : QJsonObject();
}

QVariant RecordFields::scalar(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
    case QJsonValue::Double:
    case QJsonValue::String:
        return value.toVariant();
    default:
        return {};
    }
}

qint64 RecordFields::integer(const QJsonObject &object, QLatin1StringView key)
{
    return platform::foundation::intValue(scalar(object.value(key)));
}

QVariant RecordFields::integerOrAbsent(const QJsonObject &object, QLatin1StringView key)
{
    const QVariant value = scalar(object.value(key));
    return value.isValid() ? QVariant(platform::foundation::intValue(value)) : QVariant();
}

QVariant RecordFields::realOrAbsent(const QJsonObject &object, QLatin1StringView key)
{
    const QVariant value = scalar(object.value(key));
    return value.isValid() ? QVariant(platform::foundation::doubleValue(value)) : QVariant();
}

QString RecordFields::text(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : textOf(scalar(value));
}

QString RecordFields::text(const QVariantMap &object, const QString &key)
{
    return textOf(object.value(key));
}

QStringList RecordFields::splitIds(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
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
