/*
 * Writes a QVariant graph as a keyed archive, building it straight into binary property-list form.
 * Each stored object gets a uid, which is its index in objects_. Uid 0 is the "$null" text the
 * constructor appends, and add() returns 0 for a value with nothing to store. Records, arrays,
 * dictionaries, dates and index sets go through open(), put() and close(). These calls must pair
 * up, because nested objects share the open_ stack. Scalars are appended whole and shared by the
 * writer's ref, and finish() wraps $objects and the root reference last.
 */
#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QVarLengthArray>

namespace platform::foundation {

KeyedArchiver::KeyedArchiver()
{
    // Object 0 is appended directly, not through shared(), so no shared scalar ever gets uid 0.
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
    return AtomicFile::write(path, archiver.finish(root));
}

QByteArrayList KeyedArchiver::finish(const QVariant &root)
{
    // The root is added before the $objects array is written below, so every object it reaches is
    // already in objects_. A null root refers to uid 0.
    const Ref top[] = {writer_.text(QStringLiteral("root")), reference(add(root))};
    const Ref archive[] = {
        writer_.text(QStringLiteral("$version")),  writer_.integer(100000),
        writer_.text(QStringLiteral("$archiver")), writer_.text(QStringLiteral("NSKeyedArchiver")),
        writer_.text(QStringLiteral("$top")),      writer_.dictionary(top),
        writer_.text(QStringLiteral("$objects")),  writer_.array(objects_),
    };
    return writer_.finish(writer_.dictionary(archive));
}

void KeyedArchiver::encodeObject(const QVariant &value, const QString &key)
{
    // Nothing to refer to (uid 0) reads back as a missing key.
    if (const quint64 uid = add(value))
        put(key, reference(uid));
}

void KeyedArchiver::encodeText(const QString &value, const QString &key)
{
    // An empty but non-null text is still stored.
    if (!value.isNull())
        put(key, reference(shared(writer_.text(value))));
}

void KeyedArchiver::encodeInt(qint64 value, const QString &key)
{
    // Stored inline in the record rather than as an $objects entry; KeyedUnarchiver::decodeObject
    // reads such a scalar as itself.
    put(key, writer_.integer(value));
}

quint64 KeyedArchiver::add(const QVariant &value)
{
    // Both cases give uid 0, which encodeObject treats as absent and a container stores as a
    // reference to "$null".
    if (!value.isValid() || value.isNull())
        return 0;
    const QMetaType type = value.metaType();
    // Custom types are matched before the switch because their ids are registered at run time and
    // cannot be case labels.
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
    // A hash is converted to a map, so its keys are written in a map's sorted order.
    case QMetaType::QVariantHash:
        return addDictionary(value.toMap());
    default:
        return addScalar(value);
    }
}

quint64 KeyedArchiver::addScalar(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return shared(writer_.text(value.toString()));
    case QMetaType::Bool:
        return shared(writer_.boolean(value.toBool()));
    case QMetaType::Double:
    case QMetaType::Float:
        return shared(writer_.real(value.toDouble()));
    case QMetaType::QByteArray:
        // Byte arrays are appended, not shared: two equal arrays get two entries.
        return append(writer_.data(value.toByteArray()));
    default:
        // Any other type isNumber accepts becomes a shared integer; anything else is logged and
        // stored as nothing (uid 0).
        if (isNumber(value))
            return shared(writer_.integer(intValue(value)));
        qCWarning(lcFoundation) << "cannot archive a value of type" << value.metaType().name();
        return 0;
    }
}

quint64 KeyedArchiver::addRecord(const KeyedObject &record)
{
    if (!record)
        return 0;
    // The same pointer reached again returns its first uid, so a record shared in the graph is
    // stored once.
    if (auto known = recordUids_.constFind(record.get()); known != recordUids_.cend())
        return *known;
    // Known before the members, so that a record reached again from inside
    // itself refers to this uid.
    const quint64 uid = open();
    recordUids_.insert(record.get(), uid);
    record->encode(*this);
    // The class entry is made after the members, so on first use its uid follows theirs.
    close(uid, classFor(record->className()));
    return uid;
}

quint64 KeyedArchiver::addDate(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const quint64 uid = open();
    // Seconds from the property list's reference date, with fractions kept: a date 1500 ms after
    // it stores 1.5.
    const double seconds = double(date.toMSecsSinceEpoch() - PropertyList::referenceDateMs) / 1000.0;
    put(QStringLiteral("NS.time"), writer_.real(seconds));
    close(uid, classFor(QStringLiteral("NSDate")));
    return uid;
}

template <class List>
quint64 KeyedArchiver::addArray(const List &list)
{
    // The array takes its uid before its items do, so it precedes them in $objects.
    const quint64 uid = open();
    QVarLengthArray<Ref, 64> items;
    for (const auto &item : list)
        items.append(reference(add(QVariant(item))));
    put(QStringLiteral("NS.objects"), writer_.array(items));
    close(uid, classFor(QStringLiteral("NSArray")));
    return uid;
}

quint64 KeyedArchiver::addDictionary(const QVariantMap &map)
{
    const quint64 uid = open();
    std::vector<Ref> keys;
    std::vector<Ref> values;
    // Keys and values are added in pairs, so the two arrays line up index by index.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        keys.push_back(reference(add(it.key())));
        values.push_back(reference(add(it.value())));
    }
    put(QStringLiteral("NS.keys"), writer_.array(keys));
    put(QStringLiteral("NS.objects"), writer_.array(values));
    close(uid, classFor(QStringLiteral("NSDictionary")));
    return uid;
}

// Stored as ranges: a flat list of location, length pairs.
quint64 KeyedArchiver::addIndexSet(const IndexSet &indexes)
{
    const quint64 uid = open();
    std::vector<Ref> ranges;
    // The set is sorted, so one pass finds each run of consecutive indexes: {2, 3, 4, 7} gives 2,
    // 3, 7, 1.
    for (auto it = indexes.cbegin(); it != indexes.cend();) {
        const qint64 location = *it;
        qint64 length = 0;
        for (; it != indexes.cend() && *it == location + length; ++it)
            ++length;
        ranges.push_back(writer_.integer(location));
        ranges.push_back(writer_.integer(length));
    }
    put(QStringLiteral("NS.ranges"), writer_.array(ranges));
    close(uid, classFor(QStringLiteral("NSIndexSet")));
    return uid;
}

// Each class is stored once, as itself derived from NSObject.
quint64 KeyedArchiver::classFor(const QString &name)
{
    // Cached by name, so every object of a class refers to one entry.
    if (auto known = classUids_.constFind(name); known != classUids_.cend())
        return *known;
    const Ref classes[] = {writer_.text(name), writer_.text(QStringLiteral("NSObject"))};
    const Ref entry[] = {
        writer_.text(QStringLiteral("$classname")),
        writer_.text(name),
        writer_.text(QStringLiteral("$classes")),
        writer_.array(classes),
    };
    // Appended directly rather than opened, because a class entry has no "$class" of its own.
    const quint64 uid = append(writer_.dictionary(entry));
    classUids_.insert(name, uid);
    return uid;
}

quint64 KeyedArchiver::open()
{
    // A level is added only when the stack is deeper than ever before; otherwise the vector at
    // this depth is reused with its capacity.
    if (depth_ == open_.size())
        open_.emplace_back();
    std::vector<Ref> &members = open_[depth_++];
    // "$class" leads; its value is known at close().
    members.assign({writer_.text(QStringLiteral("$class")), 0});
    // Reserves the uid with a placeholder ref that close() overwrites.
    return append(0);
}

void KeyedArchiver::put(const QString &key, Ref value)
{
    std::vector<Ref> &members = open_[depth_ - 1];
    const Ref keyRef = writer_.text(key);
    // A key encoded again keeps its last value.
    for (size_t i = 0; i < members.size(); i += 2) {
        // Keys compare by the writer's ref, which equal texts share; only even slots hold keys.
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
    members[1] = reference(classUid);
    // The level's vector stays on open_, ready for the next open() at this depth.
    objects_[uid] = writer_.dictionary(members);
}

quint64 KeyedArchiver::append(Ref object)
{
    objects_.push_back(object);
    return objects_.size() - 1;
}

quint64 KeyedArchiver::shared(Ref scalar)
{
    // Grown on demand, indexed by the writer's ref. A zero slot can mean "no uid yet" because uid
    // 0 is never a shared scalar's.
    if (scalar >= sharedUids_.size())
        sharedUids_.resize(size_t(scalar) + 1);
    quint32 &uid = sharedUids_[scalar];
    if (uid == 0)
        uid = quint32(append(scalar));
    return uid;
}

KeyedArchiver::Ref KeyedArchiver::reference(quint64 uid)
{
    if (uid >= references_.size())
        references_.resize(size_t(uid) + 1);
    Ref &ref = references_[uid];
    // The ref is stored plus one, so a writer ref of 0 is still told apart from an empty slot. If
    // writer_.uid(5) gives 0, then 1 is stored, and later calls for uid 5 return 0 without making
    // a new object.
    if (ref == 0)
        ref = writer_.uid(uid) + 1;
    return ref - 1;
}

} // namespace platform::foundation
