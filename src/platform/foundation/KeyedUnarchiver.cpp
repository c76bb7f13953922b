/*
 * Reads a keyed archive back into a QVariant graph. rootUid checks the layout, then objectAt
 * decodes objects by uid and caches each result in decoded_. decodeRecord builds records through
 * the caller's factories and lets their decode() pull members by key through itemFor. Any failure
 * sets failed_, which stops further decoding and makes the whole result invalid. For a list in a
 * binary file, a lazy pass loads only what its first items need, then a full parse decodes the
 * rest.
 */
#include "platform/foundation/KeyedUnarchiver.h"

#include "platform/foundation/BinaryPlistReader.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace platform::foundation {

namespace {

// Bounds that keep a damaged archive from exhausting the stack or memory.
constexpr qsizetype maxDepth = 256;
// Caps how many indexes one index set may expand to across all its ranges: 1,048,576.
constexpr qint64 maxIndexes = qint64(1) << 20;

bool isType(plist_t node, plist_type type)
{
    return node && plist_get_node_type(node) == type;
}

bool isString(plist_t node, const char *text)
{
    return isType(node, PLIST_STRING) && plist_string_val_compare(node, text) == 0;
}

// The root object's UID node when the plist has the archive layout.
plist_t rootUid(plist_t archive)
{
    // Any departure from the archive layout returns null, which every caller treats as no archive.
    if (!isType(archive, PLIST_DICT) || !isString(plist_dict_get_item(archive, "$archiver"), "NSKeyedArchiver"))
        return nullptr;
    plist_t version = plist_dict_get_item(archive, "$version");
    if (!isType(version, PLIST_UINT) || plist_uint_val_compare(version, 100000) != 0)
        return nullptr;
    plist_t objects = plist_dict_get_item(archive, "$objects");
    if (!isType(objects, PLIST_ARRAY) || plist_array_get_size(objects) == 0
        || !isString(plist_array_get_item(objects, 0), "$null"))
        return nullptr;
    plist_t top = plist_dict_get_item(archive, "$top");
    plist_t root = isType(top, PLIST_DICT) ? plist_dict_get_item(top, "root") : nullptr;
    return isType(root, PLIST_UID) ? root : nullptr;
}

std::optional<qint64> integerOf(plist_t node)
{
    if (!isType(node, PLIST_UINT))
        return std::nullopt;
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    // A value past qint64's range reads as negative, which decodeIndexSet rejects.
    return qint64(raw);
}

// The archive's top dictionary with only the first of its objects ("$null"),
// for rootUid; objectIndexes gets where every object lies in the file.
PlistPtr archiveFrame(const BinaryPlistReader &reader, std::vector<quint64> &objectIndexes)
{
    const quint64 top = reader.topObject();
    const auto objectsIndex = reader.dictItem(top, "$objects");
    auto indexes = objectsIndex ? reader.arrayItems(*objectsIndex) : std::nullopt;
    // Only the first object is built as a node here; the rest stay as file indexes until
    // objectEntry loads them.
    PlistPtr null = indexes && !indexes->empty() ? reader.node(indexes->front()) : nullptr;
    if (!null)
        return nullptr;
    PlistPtr frame(plist_new_dict());
    for (const char *key : {"$archiver", "$version", "$top"}) {
        const auto index = reader.dictItem(top, key);
        PlistPtr value = index ? reader.node(*index) : nullptr;
        // A missing part gives no frame and leaves objectIndexes untouched.
        if (!value)
            return nullptr;
        plist_dict_set_item(frame.get(), key, value.release());
    }
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, null.release());
    plist_dict_set_item(frame.get(), "$objects", objects);
    objectIndexes = std::move(*indexes);
    return frame;
}

} // namespace

// Whole-parse mode: every node is known up front, so reader_ stays null and objectEntry never
// loads.
KeyedUnarchiver::KeyedUnarchiver(plist_t objects, const Classes &classes)
    : objects_(PropertyList::items(objects))
    , decoded_(objects_.size())
    , inProgress_(objects_.size())
    , classes_(classes)
{
}

// Lazy mode: objects_ starts all null, and objectEntry loads each node on first use, with loaded_
// owning it.
KeyedUnarchiver::KeyedUnarchiver(const BinaryPlistReader &reader, std::vector<quint64> objectIndexes,
                                 const Classes &classes)
    : objects_(objectIndexes.size())
    , reader_(&reader)
    , objectIndexes_(std::move(objectIndexes))
    , loaded_(objects_.size())
    , decoded_(objects_.size())
    , inProgress_(objects_.size())
    , classes_(classes)
{
}

QVariant KeyedUnarchiver::unarchiveObject(const QByteArray &data, const Classes &classes)
{
    return unarchive(PropertyList::parse(data).get(), classes);
}

QVariant KeyedUnarchiver::unarchiveObjectWithFile(const QString &path, const Classes &classes)
{
    return unarchive(PropertyList::readNode(path).get(), classes);
}

QVariant KeyedUnarchiver::unarchiveListWithFile(const QString &path, const Classes &classes, qsizetype count,
                                                const std::function<void(const QVariantList &)> &firstItems)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes and follows the invalid-archive paths
    // below.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A binary file's first items come before the whole is parsed.
    const BinaryPlistReader reader(bytes);
    std::vector<QVariant> decoded;
    // firstItems is called exactly once on every path: here for a readable binary file, otherwise
    // below with the full parse's items or an empty list.
    if (reader.isValid())
        firstItems(firstItemsLazily(reader, classes, count, decoded));
    // Over all of it, a whole parse is faster than reading object by object.
    const PlistPtr archive = PropertyList::parse(bytes);
    plist_t root = rootUid(archive.get());
    if (!root) {
        if (!reader.isValid())
            firstItems({});
        return {};
    }
    // A lazy pass that failed leaves decoded empty, which never matches, since a valid archive
    // holds at least "$null". A matching size hands the lazy results to this pass instead of
    // decoding them again.
    KeyedUnarchiver unarchiver(plist_dict_get_item(archive.get(), "$objects"), classes);
    // Items decoded already are decoded once: the whole list takes them as they are.
    if (!reader.isValid())
        firstItems(unarchiver.firstItemsOfList(root, count));
    else if (decoded.size() == unarchiver.decoded_.size())
        unarchiver.decoded_ = std::move(decoded);
    QVariant object = unarchiver.objectAt(root);
    return unarchiver.failed_ ? QVariant() : object;
}

QVariantList KeyedUnarchiver::firstItemsLazily(const BinaryPlistReader &reader, const Classes &classes, qsizetype count,
                                               std::vector<QVariant> &decoded)
{
    std::vector<quint64> objectIndexes;
    const PlistPtr frame = archiveFrame(reader, objectIndexes);
    plist_t root = rootUid(frame.get());
    if (!root)
        return {};
    KeyedUnarchiver unarchiver(reader, std::move(objectIndexes), classes);
    QVariantList items = unarchiver.firstItemsOfList(root, count);
    // decoded is filled only when the lazy pass succeeded.
    if (!unarchiver.failed_)
        decoded = std::move(unarchiver.decoded_);
    return items;
}

QVariant KeyedUnarchiver::unarchive(plist_t archive, const Classes &classes)
{
    plist_t root = rootUid(archive);
    if (!root)
        return {};
    KeyedUnarchiver unarchiver(plist_dict_get_item(archive, "$objects"), classes);
    QVariant object = unarchiver.objectAt(root);
    return unarchiver.failed_ ? QVariant() : object;
}

QVariant KeyedUnarchiver::decodeObject(const QString &key)
{
    // Looks among the current record's members; outside decodeRecord there are none.
    plist_t item = itemFor(key);
    if (isType(item, PLIST_UID))
        return objectAt(item);
    // Scalars written inline (encodeInt) read as themselves.
    return PropertyList::fromNode(item);
}

qint64 KeyedUnarchiver::decodeInt(const QString &key)
{
    return intValue(decodeObject(key));
}

QVariant KeyedUnarchiver::objectAt(plist_t uidNode)
{
    uint64_t uid = 0;
    plist_get_uid_val(uidNode, &uid);
    // Once anything has failed, nothing more is decoded.
    if (failed_)
        return {};
    // Uid 0 is "$null", a valid reference to nothing, not a failure.
    if (uid == 0)
        return {};
    // An index past $objects, an object still being decoded (a cycle) or nesting past 256 levels
    // fails the whole read.
    if (uid >= objects_.size() || inProgress_[uid] || depth_ >= maxDepth)
        return fail();
    // A shared object decodes once, so a record reached twice comes back as the same pointer.
    if (decoded_[uid].isValid())
        return decoded_[uid];
    plist_t node = objectEntry(uid);
    if (!node)
        return {};
    inProgress_[uid] = true;
    ++depth_;
    const QVariant object = decodeEntry(node);
    --depth_;
    inProgress_[uid] = false;
    decoded_[uid] = object;
    return object;
}

QVariantList KeyedUnarchiver::firstItemsOfList(plist_t uidNode, qsizetype count)
{
    uint64_t uid = 0;
    plist_get_uid_val(uidNode, &uid);
    // The uid is range-checked here, as objectAt does, before the entry is looked at.
    plist_t list = uid == 0 || uid >= objects_.size() ? nullptr : objectEntry(uid);
    if (!isType(list, PLIST_DICT))
        return {};
    const QString className = classNameOf(list);
    plist_t items = plist_dict_get_item(list, "NS.objects");
    if ((className != u"NSArray" && className != u"NSMutableArray") || !isType(items, PLIST_ARRAY))
        return {};
    QVariantList first;
    for (plist_t item : PropertyList::items(items)) {
        // A negative count never equals the size, so every item is read.
        if (first.size() == count || failed_)
            break;
        first.append(isType(item, PLIST_UID) ? objectAt(item) : fail());
    }
    // A failure anywhere gives an empty list, never a partial one.
    return failed_ ? QVariantList() : first;
}

QVariant KeyedUnarchiver::decodeEntry(plist_t entry)
{
    switch (plist_get_node_type(entry)) {
    case PLIST_BOOLEAN:
    case PLIST_UINT:
    case PLIST_REAL:
    case PLIST_STRING:
    case PLIST_DATA:
        return PropertyList::fromNode(entry);
    case PLIST_DICT: {
        const QString className = classNameOf(entry);
        // A dictionary without a readable class name fails.
        return className.isEmpty() ? fail() : decodeClassed(entry, className);
    }
    default:
        // A bare array, UID or any other node type is not an object.
        return fail();
    }
}

QVariant KeyedUnarchiver::decodeClassed(plist_t entry, const QString &className)
{
    // Built-in names come first, and mutable variants read the same. Only other names go to the
    // caller's factories, and a name with no factory fails.
    if (className == u"NSArray" || className == u"NSMutableArray")
        return decodeArray(entry);
    if (className == u"NSDictionary" || className == u"NSMutableDictionary")
        return decodeDictionary(entry);
    if (className == u"NSDate")
        return decodeDate(entry);
    if (className == u"NSIndexSet" || className == u"NSMutableIndexSet")
        return decodeIndexSet(entry);
    const auto factory = classes_.constFind(className);
    return factory == classes_.cend() ? fail() : decodeRecord(entry, *factory);
}

QVariant KeyedUnarchiver::decodeRecord(plist_t entry, const Factory &factory)
{
    KeyedObject record = factory();
    // Record levels form a stack; each level's vector keeps its capacity for the next record at
    // that depth.
    if (recordDepth_ == records_.size())
        records_.emplace_back();
    Record &level = records_[recordDepth_++];
    level.members.clear();
    level.next = 0;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(entry, &iter);
    // Every member is listed, "$class" included, with its key node so that itemFor compares keys
    // in place.
    for (plist_t value = nullptr; plist_dict_next_item(entry, iter, nullptr, &value), value;)
        level.members.push_back({plist_dict_item_get_key(value), value});
    std::free(iter);
    // decode() calls back into decodeObject, which reads this level. After this call only
    // recordDepth_ is used, because a nested record's emplace_back may move records_.
    record->decode(*this);
    --recordDepth_;
    return QVariant::fromValue(record);
}

QVariant KeyedUnarchiver::decodeArray(plist_t entry)
{
    plist_t items = plist_dict_get_item(entry, "NS.objects");
    return isType(items, PLIST_ARRAY) ? QVariant(objectsOf(items)) : fail();
}

QVariant KeyedUnarchiver::decodeDictionary(plist_t entry)
{
    plist_t keyNodes = plist_dict_get_item(entry, "NS.keys");
    plist_t valueNodes = plist_dict_get_item(entry, "NS.objects");
    if (!isType(keyNodes, PLIST_ARRAY) || !isType(valueNodes, PLIST_ARRAY))
        return fail();
    const QVariantList keys = objectsOf(keyNodes);
    const QVariantList values = objectsOf(valueNodes);
    // Lengths are compared after decoding; a failure inside either list stops it short, which also
    // fails here.
    if (keys.size() != values.size())
        return fail();
    QVariantMap map;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Only string keys are accepted, and a repeated key keeps its last value.
        if (keys[i].metaType().id() != QMetaType::QString)
            return fail();
        map.insert(keys[i].toString(), values[i]);
    }
    return map;
}

QVariant KeyedUnarchiver::decodeDate(plist_t entry)
{
    const QVariant time = PropertyList::fromNode(plist_dict_get_item(entry, "NS.time"));
    const double seconds = doubleValue(time);
    // Beyond this a date is damage, not a moment (and would overflow).
    if (!isNumber(time) || !std::isfinite(seconds) || std::abs(seconds) > 1e12)
        return fail();
    // Rounded to whole milliseconds: 1.5 s gives 1500 ms after the reference date, in UTC.
    return QDateTime::fromMSecsSinceEpoch(qRound64(seconds * 1000) + PropertyList::referenceDateMs, Qt::UTC);
}

QVariant KeyedUnarchiver::decodeIndexSet(plist_t entry)
{
    plist_t ranges = plist_dict_get_item(entry, "NS.ranges");
    // Ranges come as location, length pairs, so an odd count cannot be read.
    if (!isType(ranges, PLIST_ARRAY) || plist_array_get_size(ranges) % 2 != 0)
        return fail();
    const std::vector<plist_t> items = PropertyList::items(ranges);
    IndexSet indexes;
    qint64 total = 0;
    for (size_t i = 0; i < items.size(); i += 2) {
        const auto location = integerOf(items[i]);
        const auto length = integerOf(items[i + 1]);
        // Each length is checked against what remains of maxIndexes, so all lengths together never
        // pass it. The ranges 2, 3, 7, 1 total 4 and give {2, 3, 4, 7}.
        if (!location || !length || *location < 0 || *length < 0 || *length > maxIndexes - total)
            return fail();
        total += *length;
        for (qint64 index = *location; index < *location + *length; ++index)
            indexes.insert(index);
    }
    return QVariant::fromValue(indexes);
}

QVariantList KeyedUnarchiver::objectsOf(plist_t array)
{
    QVariantList list;
    for (plist_t item : PropertyList::items(array)) {
        if (failed_)
            break;
        list.append(isType(item, PLIST_UID) ? objectAt(item) : fail());
    }
    return list;
}

QString KeyedUnarchiver::classNameOf(plist_t entry)
{
    plist_t classUid = plist_dict_get_item(entry, "$class");
    if (!isType(classUid, PLIST_UID))
        return {};
    uint64_t uid = 0;
    plist_get_uid_val(classUid, &uid);
    // A missing, zero or out-of-range $class gives an empty name, which decodeEntry treats as a
    // failure.
    if (uid == 0 || uid >= objects_.size())
        return {};
    plist_t classEntry = objectEntry(uid);
    const QVariant name = isType(classEntry, PLIST_DICT)
                              ? PropertyList::fromNode(plist_dict_get_item(classEntry, "$classname"))
                              : QVariant();
    return name.metaType().id() == QMetaType::QString ? name.toString() : QString();
}

// Keys are plain ASCII names: converted without an allocation per lookup.
plist_t KeyedUnarchiver::itemFor(const QString &key) const
{
    if (recordDepth_ == 0)
        return nullptr;
    keyBuffer_.clear();
    for (const QChar c : key) {
        // A non-ASCII key is converted whole to UTF-8, replacing the characters copied so far.
        if (c.unicode() >= 0x80) {
            keyBuffer_ = key.toStdString();
            break;
        }
        keyBuffer_.push_back(char(c.unicode()));
    }
    Record &record = records_[recordDepth_ - 1];
    const size_t count = record.members.size();
    // The search starts after the last match and wraps around. With members $class, name, age,
    // finding name sets next to 2, so age is compared first. With no members the loop never runs,
    // so the modulo never divides by zero.
    for (size_t i = 0; i < count; ++i) {
        const size_t at = (record.next + i) % count;
        if (plist_key_val_compare(record.members[at].key, keyBuffer_.c_str()) == 0) {
            record.next = at + 1;
            return record.members[at].value;
        }
    }
    return nullptr;
}

plist_t KeyedUnarchiver::objectEntry(size_t uid)
{
    // A node is loaded once; loaded_ keeps it alive while objects_ points at it, and a load that
    // gives nothing fails the read.
    if (reader_ && !objects_[uid]) {
        loaded_[uid] = reader_->node(objectIndexes_[uid]);
        objects_[uid] = loaded_[uid].get();
        if (!objects_[uid])
            fail();
    }
    return objects_[uid];
}

QVariant KeyedUnarchiver::fail()
{
    // Returns an invalid value so callers can write return fail().
    failed_ = true;
    return {};
}

} // namespace platform::foundation
