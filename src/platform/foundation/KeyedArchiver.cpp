#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>

namespace platform::foundation {

namespace {

Q_LOGGING_CATEGORY(lcArchiver, "tujian.archiver")

std::function<QStringList()> chainOf(const char *name)
{
    return [name] { return QStringList{QString::fromLatin1(name), QStringLiteral("NSObject")}; };
}

} // namespace

KeyedArchiver::KeyedArchiver()
{
    append(writer_.text(QStringLiteral("$null")));
}

QByteArray KeyedArchiver::archivedData(const QVariant &root)
{
    KeyedArchiver archiver;
    return archiver.finish(root).join();
}

bool KeyedArchiver::archiveRootObject(const QVariant &root, const QString &path)
{
    KeyedArchiver archiver;
    const QByteArrayList pieces = archiver.finish(root);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = std::all_of(pieces.cbegin(), pieces.cend(),
                                     [&file](const QByteArray &piece) { return file.write(piece) == piece.size(); });
    return written && file.commit();
}

QByteArrayList KeyedArchiver::finish(const QVariant &root)
{
    const Ref top[] = {writer_.text(QStringLiteral("root")), writer_.uid(add(root))};
    const Ref archive[] = {
        writer_.text(QStringLiteral("$version")), writer_.integer(100000),
        writer_.text(QStringLiteral("$archiver")), writer_.text(QStringLiteral("NSKeyedArchiver")),
        writer_.text(QStringLiteral("$top")), writer_.dictionary(top),
        writer_.text(QStringLiteral("$objects")), writer_.array(objects_),
    };
    return writer_.finish(writer_.dictionary(archive));
}

void KeyedArchiver::encodeObject(const QVariant &value, const QString &key)
{
    if (!value.isValid() || value.isNull())
        return;
    put(key, writer_.uid(add(value)));
}

void KeyedArchiver::encodeText(const QString &value, const QString &key)
{
    if (!value.isNull())
        put(key, writer_.uid(append(writer_.text(value))));
}

void KeyedArchiver::encodeInt(qint64 value, const QString &key)
{
    put(key, writer_.integer(value));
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
        return addArray(value.toList());
    case QMetaType::QStringList:
        return addArray(value.toStringList());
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
    if (type == QMetaType::QString)
        return append(writer_.text(value.toString()));
    if (type == QMetaType::Bool)
        return append(writer_.boolean(value.toBool()));
    if (type == QMetaType::Double || type == QMetaType::Float)
        return append(writer_.real(value.toDouble()));
    if (isNumber(value))
        return append(writer_.integer(intValue(value)));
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
    // Known before the members, so that a record reached again from inside
    // itself refers to this uid.
    const quint64 uid = open();
    recordUids_.insert(record.get(), uid);
    record->encode(*this);
    close(uid, classFor(record->className(), [&record] { return record->classChain(); }));
    return uid;
}

quint64 KeyedArchiver::addDate(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const quint64 uid = open();
    const double seconds = double(date.toMSecsSinceEpoch() - PropertyList::referenceDateMs) / 1000.0;
    put(QStringLiteral("NS.time"), writer_.real(seconds));
    close(uid, classFor(QStringLiteral("NSDate"), chainOf("NSDate")));
    return uid;
}

template <class List>
quint64 KeyedArchiver::addArray(const List &list)
{
    const quint64 uid = open();
    QVarLengthArray<Ref, 64> items;
    for (const auto &item : list)
        items.append(writer_.uid(add(QVariant(item))));
    put(QStringLiteral("NS.objects"), writer_.array(items));
    close(uid, classFor(QStringLiteral("NSArray"), chainOf("NSArray")));
    return uid;
}

quint64 KeyedArchiver::addDictionary(const QVariantMap &map)
{
    const quint64 uid = open();
    std::vector<Ref> keys;
    std::vector<Ref> values;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        keys.push_back(writer_.uid(add(it.key())));
        values.push_back(writer_.uid(add(it.value())));
    }
    put(QStringLiteral("NS.keys"), writer_.array(keys));
    put(QStringLiteral("NS.objects"), writer_.array(values));
    close(uid, classFor(QStringLiteral("NSDictionary"), chainOf("NSDictionary")));
    return uid;
}

// Stored as ranges: a flat list of location, length pairs.
quint64 KeyedArchiver::addIndexSet(const IndexSet &indexes)
{
    const quint64 uid = open();
    std::vector<Ref> ranges;
    for (auto it = indexes.cbegin(); it != indexes.cend();) {
        const qint64 location = *it;
        qint64 length = 0;
        for (; it != indexes.cend() && *it == location + length; ++it)
            ++length;
        ranges.push_back(writer_.integer(location));
        ranges.push_back(writer_.integer(length));
    }
    put(QStringLiteral("NS.ranges"), writer_.array(ranges));
    close(uid, classFor(QStringLiteral("NSIndexSet"), chainOf("NSIndexSet")));
    return uid;
}

// Each class is stored once; its chain is asked for only then.
quint64 KeyedArchiver::classFor(const QString &name, const std::function<QStringList()> &chain)
{
    if (auto known = classUids_.constFind(name); known != classUids_.cend())
        return *known;
    std::vector<Ref> classes;
    for (const QString &ancestor : chain())
        classes.push_back(writer_.text(ancestor));
    const Ref entry[] = {
        writer_.text(QStringLiteral("$classname")), writer_.text(name),
        writer_.text(QStringLiteral("$classes")), writer_.array(classes),
    };
    const quint64 uid = append(writer_.dictionary(entry));
    classUids_.insert(name, uid);
    return uid;
}

quint64 KeyedArchiver::open()
{
    if (depth_ == open_.size())
        open_.emplace_back();
    std::vector<Ref> &members = open_[depth_++];
    // "$class" leads; its value is known at close().
    members.assign({writer_.text(QStringLiteral("$class")), 0});
    return append(0);
}

void KeyedArchiver::put(const QString &key, Ref value)
{
    std::vector<Ref> &members = open_[depth_ - 1];
    const Ref keyRef = writer_.text(key);
    // A key encoded again keeps its last value.
    for (size_t i = 0; i < members.size(); i += 2) {
        if (members[i] == keyRef) {
            members[i + 1] = value;
            return;
        }
    }
    members.insert(members.end(), {keyRef, value});
}

void KeyedArchiver::close(quint64 uid, quint64 classUid)
{
    std::vector<Ref> &members = open_[--depth_];
    members[1] = writer_.uid(classUid);
    objects_[uid] = writer_.dictionary(members);
}

quint64 KeyedArchiver::append(Ref object)
{
    objects_.push_back(object);
    return objects_.size() - 1;
}

} // namespace platform::foundation
