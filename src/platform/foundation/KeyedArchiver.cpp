#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSaveFile>

namespace platform::foundation {

namespace {

Q_LOGGING_CATEGORY(lcArchiver, "tujian.archiver")

QStringList chainOf(const char *name)
{
    return {QString::fromLatin1(name), QStringLiteral("NSObject")};
}

} // namespace

KeyedArchiver::KeyedArchiver()
    : objects_(writer_.array())
{
    append(writer_.text(QStringLiteral("$null")));
}

QByteArray KeyedArchiver::archivedData(const QVariant &root)
{
    KeyedArchiver archiver;
    return archiver.finish(root);
}

bool KeyedArchiver::archiveRootObject(const QVariant &root, const QString &path)
{
    const QByteArray bytes = archivedData(root);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray KeyedArchiver::finish(const QVariant &root)
{
    const Ref top = writer_.dictionary();
    setUid(top, QStringLiteral("root"), add(root));
    const Ref archive = writer_.dictionary();
    writer_.insert(archive, writer_.text(QStringLiteral("$version")), writer_.integer(100000));
    writer_.insert(archive, writer_.text(QStringLiteral("$archiver")), writer_.text(QStringLiteral("NSKeyedArchiver")));
    writer_.insert(archive, writer_.text(QStringLiteral("$top")), top);
    writer_.insert(archive, writer_.text(QStringLiteral("$objects")), objects_);
    return writer_.finish(archive);
}

void KeyedArchiver::encodeObject(const QVariant &value, const QString &key)
{
    if (!value.isValid() || value.isNull())
        return;
    // Encoding the value may encode further records, which move current_.
    const Ref owner = current_;
    const quint64 uid = add(value);
    setUid(owner, key, uid);
}

void KeyedArchiver::encodeInt(qint64 value, const QString &key)
{
    writer_.insert(current_, writer_.text(key), writer_.integer(value));
}

quint64 KeyedArchiver::add(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<KeyedObject>())
        return addRecord(value.value<KeyedObject>());
    if (type == QMetaType::fromType<IndexSet>())
        return addIndexSet(value.value<IndexSet>());
    switch (type.id()) {
    case QMetaType::QDateTime:
        return addDate(value.toDateTime());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return addArray(value.toList());
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return addDictionary(value.toMap());
    default:
        return addScalar(value);
    }
}

quint64 KeyedArchiver::addScalar(const QVariant &value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::Bool)
        return append(writer_.boolean(value.toBool()));
    if (type == QMetaType::Double || type == QMetaType::Float)
        return append(writer_.real(value.toDouble()));
    if (isNumber(value))
        return append(writer_.integer(intValue(value)));
    if (type == QMetaType::QString)
        return append(writer_.text(value.toString()));
    if (type == QMetaType::QByteArray)
        return append(writer_.data(value.toByteArray()));
    qCWarning(lcArchiver) << "cannot archive a value of type" << value.metaType().name();
    return 0;
}

quint64 KeyedArchiver::addRecord(const KeyedObject &record)
{
    if (!record)
        return 0;
    if (auto known = recordUids_.constFind(record.get()); known != recordUids_.cend())
        return *known;
    quint64 uid = 0;
    const Ref entry = addClassed(record->className(), record->classChain(), &uid);
    recordUids_.insert(record.get(), uid);
    const Ref outer = current_;
    current_ = entry;
    record->encode(*this);
    current_ = outer;
    return uid;
}

quint64 KeyedArchiver::addDate(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    quint64 uid = 0;
    const Ref entry = addClassed(QStringLiteral("NSDate"), chainOf("NSDate"), &uid);
    const double seconds = double(date.toMSecsSinceEpoch() - PropertyList::referenceDateMs) / 1000.0;
    writer_.insert(entry, writer_.text(QStringLiteral("NS.time")), writer_.real(seconds));
    return uid;
}

quint64 KeyedArchiver::addArray(const QVariantList &list)
{
    quint64 uid = 0;
    const Ref entry = addClassed(QStringLiteral("NSArray"), chainOf("NSArray"), &uid);
    const Ref items = arrayMember(entry, QStringLiteral("NS.objects"));
    for (const QVariant &item : list)
        writer_.append(items, writer_.uid(add(item)));
    return uid;
}

quint64 KeyedArchiver::addDictionary(const QVariantMap &map)
{
    quint64 uid = 0;
    const Ref entry = addClassed(QStringLiteral("NSDictionary"), chainOf("NSDictionary"), &uid);
    const Ref keys = arrayMember(entry, QStringLiteral("NS.keys"));
    const Ref values = arrayMember(entry, QStringLiteral("NS.objects"));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        writer_.append(keys, writer_.uid(add(it.key())));
        writer_.append(values, writer_.uid(add(it.value())));
    }
    return uid;
}

// Stored as ranges: a flat list of location, length pairs.
quint64 KeyedArchiver::addIndexSet(const IndexSet &indexes)
{
    quint64 uid = 0;
    const Ref entry = addClassed(QStringLiteral("NSIndexSet"), chainOf("NSIndexSet"), &uid);
    const Ref ranges = arrayMember(entry, QStringLiteral("NS.ranges"));
    for (auto it = indexes.cbegin(); it != indexes.cend();) {
        const qint64 location = *it;
        qint64 length = 0;
        for (; it != indexes.cend() && *it == location + length; ++it)
            ++length;
        writer_.append(ranges, writer_.integer(location));
        writer_.append(ranges, writer_.integer(length));
    }
    return uid;
}

quint64 KeyedArchiver::addClass(const QString &name, const QStringList &chain)
{
    if (auto known = classUids_.constFind(name); known != classUids_.cend())
        return *known;
    const Ref entry = writer_.dictionary();
    writer_.insert(entry, writer_.text(QStringLiteral("$classname")), writer_.text(name));
    const Ref classes = arrayMember(entry, QStringLiteral("$classes"));
    for (const QString &ancestor : chain)
        writer_.append(classes, writer_.text(ancestor));
    const quint64 uid = append(entry);
    classUids_.insert(name, uid);
    return uid;
}

KeyedArchiver::Ref KeyedArchiver::addClassed(const QString &name, const QStringList &chain, quint64 *uid)
{
    const Ref entry = writer_.dictionary();
    *uid = append(entry);
    setUid(entry, QStringLiteral("$class"), addClass(name, chain));
    return entry;
}

KeyedArchiver::Ref KeyedArchiver::arrayMember(Ref dictionary, const QString &key)
{
    const Ref array = writer_.array();
    writer_.insert(dictionary, writer_.text(key), array);
    return array;
}

void KeyedArchiver::setUid(Ref dictionary, const QString &key, quint64 uid)
{
    writer_.insert(dictionary, writer_.text(key), writer_.uid(uid));
}

quint64 KeyedArchiver::append(Ref object)
{
    writer_.append(objects_, object);
    return objectCount_++;
}

} // namespace platform::foundation
