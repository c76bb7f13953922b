#include "platform/foundation/KeyedArchiver.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace platform::foundation {

namespace {

Q_LOGGING_CATEGORY(lcArchiver, "tujian.archiver")

QStringList chainOf(const char *name)
{
    return {QString::fromLatin1(name), QStringLiteral("NSObject")};
}

// A new array stored in dict under key.
plist_t arrayMember(plist_t dict, const char *key)
{
    plist_t array = plist_new_array();
    plist_dict_set_item(dict, key, array);
    return array;
}

void setUid(plist_t dict, const char *key, quint64 uid)
{
    plist_dict_set_item(dict, key, plist_new_uid(uid));
}

} // namespace

KeyedArchiver::KeyedArchiver()
    : objects_(plist_new_array())
{
    append(plist_new_string("$null"));
}

QByteArray KeyedArchiver::archivedData(const QVariant &root)
{
    KeyedArchiver archiver;
    const PlistPtr archive = archiver.finish(root);
    return PropertyList::serialize(archive.get());
}

bool KeyedArchiver::archiveRootObject(const QVariant &root, const QString &path)
{
    KeyedArchiver archiver;
    const PlistPtr archive = archiver.finish(root);
    return PropertyList::writeNode(path, archive.get());
}

PlistPtr KeyedArchiver::finish(const QVariant &root)
{
    plist_t top = plist_new_dict();
    setUid(top, "root", add(root));
    PlistPtr archive(plist_new_dict());
    plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive.get(), "$top", top);
    plist_dict_set_item(archive.get(), "$objects", objects_.release());
    return archive;
}

void KeyedArchiver::encodeObject(const QVariant &value, const QString &key)
{
    if (!value.isValid() || value.isNull())
        return;
    // Encoding the value may encode further records, which move current_.
    plist_t owner = current_;
    const quint64 uid = add(value);
    setUid(owner, key.toUtf8().constData(), uid);
}

void KeyedArchiver::encodeInt(qint64 value, const QString &key)
{
    plist_dict_set_item(current_, key.toUtf8().constData(), plist_new_uint(uint64_t(value)));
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
        break;
    }
    PlistPtr scalar = PropertyList::toNode(value);
    if (!scalar) {
        qCWarning(lcArchiver) << "cannot archive a value of type" << type.name();
        return 0;
    }
    return append(scalar.release());
}

quint64 KeyedArchiver::addRecord(const KeyedObject &record)
{
    if (!record)
        return 0;
    if (auto known = recordUids_.constFind(record.get()); known != recordUids_.cend())
        return *known;
    quint64 uid = 0;
    plist_t entry = addClassed(record->className(), record->classChain(), &uid);
    recordUids_.insert(record.get(), uid);
    plist_t outer = current_;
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
    plist_t entry = addClassed(QStringLiteral("NSDate"), chainOf("NSDate"), &uid);
    const double seconds = double(date.toMSecsSinceEpoch() - PropertyList::referenceDateMs) / 1000.0;
    plist_dict_set_item(entry, "NS.time", plist_new_real(seconds));
    return uid;
}

quint64 KeyedArchiver::addArray(const QVariantList &list)
{
    quint64 uid = 0;
    plist_t entry = addClassed(QStringLiteral("NSArray"), chainOf("NSArray"), &uid);
    plist_t items = arrayMember(entry, "NS.objects");
    for (const QVariant &item : list)
        plist_array_append_item(items, plist_new_uid(add(item)));
    return uid;
}

quint64 KeyedArchiver::addDictionary(const QVariantMap &map)
{
    quint64 uid = 0;
    plist_t entry = addClassed(QStringLiteral("NSDictionary"), chainOf("NSDictionary"), &uid);
    plist_t keys = arrayMember(entry, "NS.keys");
    plist_t values = arrayMember(entry, "NS.objects");
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        plist_array_append_item(keys, plist_new_uid(add(it.key())));
        plist_array_append_item(values, plist_new_uid(add(it.value())));
    }
    return uid;
}

// Stored as ranges: a flat list of location, length pairs.
quint64 KeyedArchiver::addIndexSet(const IndexSet &indexes)
{
    quint64 uid = 0;
    plist_t entry = addClassed(QStringLiteral("NSIndexSet"), chainOf("NSIndexSet"), &uid);
    plist_t ranges = arrayMember(entry, "NS.ranges");
    for (auto it = indexes.cbegin(); it != indexes.cend();) {
        const qint64 location = *it;
        qint64 length = 0;
        for (; it != indexes.cend() && *it == location + length; ++it)
            ++length;
        plist_array_append_item(ranges, plist_new_uint(uint64_t(location)));
        plist_array_append_item(ranges, plist_new_uint(uint64_t(length)));
    }
    return uid;
}

quint64 KeyedArchiver::addClass(const QString &name, const QStringList &chain)
{
    if (auto known = classUids_.constFind(name); known != classUids_.cend())
        return *known;
    plist_t entry = plist_new_dict();
    plist_dict_set_item(entry, "$classname", plist_new_string(name.toUtf8().constData()));
    plist_t classes = arrayMember(entry, "$classes");
    for (const QString &ancestor : chain)
        plist_array_append_item(classes, plist_new_string(ancestor.toUtf8().constData()));
    const quint64 uid = append(entry);
    classUids_.insert(name, uid);
    return uid;
}

plist_t KeyedArchiver::addClassed(const QString &name, const QStringList &chain, quint64 *uid)
{
    plist_t entry = plist_new_dict();
    *uid = append(entry);
    setUid(entry, "$class", addClass(name, chain));
    return entry;
}

quint64 KeyedArchiver::append(plist_t node)
{
    plist_array_append_item(objects_.get(), node);
    return plist_array_get_size(objects_.get()) - 1;
}

} // namespace platform::foundation
