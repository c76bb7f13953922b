/*
 * Converts QVariants to libplist node trees and back, and moves trees to and from bytes and files.
 * toNode tries numbers first, then strings, bytes, dates, maps and lists, recursing through
 * dictNode and arrayNode, which leave out children with no node; fromNode mirrors it by node type,
 * and mapFromDict and listFromArray leave out children with no QVariant form. Strings, buffers and
 * iterators that libplist allocates are freed through MallocFree, and whole trees are owned by
 * PlistPtr. serialize writes binary with BinaryPlistWriter and XML with libplist, and files are
 * replaced through AtomicFile.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BinaryPlistWriter.h"
#include "platform/foundation/Value.h"

#include <QDateTime>
#include <QFile>

#include <cstdlib>
#include <limits>

namespace platform::foundation {

namespace {

// libplist hands out strings and buffers from malloc.
struct MallocFree {
    void operator()(void *p) const { std::free(p); }
};

PlistPtr dictNode(const QVariantMap &map)
{
    PlistPtr dict(plist_new_dict());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The dictionary takes the child node, so ownership is released only once a node exists.
        if (PlistPtr child = PropertyList::toNode(it.value()))
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child.release());
    }
    return dict;
}

PlistPtr arrayNode(const QVariantList &list)
{
    PlistPtr array(plist_new_array());
    for (const QVariant &item : list) {
        if (PlistPtr child = PropertyList::toNode(item))
            plist_array_append_item(array.get(), child.release());
    }
    return array;
}

QVariantMap mapFromDict(plist_t dict)
{
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    std::unique_ptr<void, MallocFree> iterOwner(iter);
    for (;;) {
        char *rawKey = nullptr;
        plist_t item = nullptr;
        // The key is freed on every round, including the last one, which brings no item and ends
        // the loop.
        plist_dict_next_item(dict, iter, &rawKey, &item);
        std::unique_ptr<char, MallocFree> key(rawKey);
        if (!item)
            return map;
        QVariant value = PropertyList::fromNode(item);
        // Items with no QVariant form, such as a UID, are dropped, so the map can hold fewer
        // entries than the dictionary.
        if (value.isValid())
            map.insert(QString::fromUtf8(key.get()), value);
    }
}

QVariantList listFromArray(plist_t array)
{
    QVariantList list;
    for (plist_t item : PropertyList::items(array)) {
        QVariant value = PropertyList::fromNode(item);
        if (value.isValid())
            list.append(value);
    }
    return list;
}

QString stringFromNode(plist_t node)
{
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    return QString::fromUtf8(text, qsizetype(length));
}

QByteArray dataFromNode(plist_t node)
{
    char *raw = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &raw, &length);
    std::unique_ptr<char, MallocFree> owner(raw);
    // QByteArray copies the bytes before owner frees the buffer; a null buffer of length 0 gives
    // an empty array.
    return QByteArray(raw, qsizetype(length));
}

QDateTime dateFromNode(plist_t node)
{
    int32_t sec = 0;
    int32_t usec = 0;
    plist_get_date_val(node, &sec, &usec);
    // libplist splits a date before the reference date into a truncated
    // second and an unsigned fraction, so the fraction counts backwards there.
    const qint64 fraction = qRound64(usec / 1000.0);
    // E.g. sec 2 and usec 250400 give fraction 250 and 2250 ms; sec -1 and usec 500000 give -1000
    // - 500 = -1500 ms.
    const qint64 ms = qint64(sec) * 1000 + (sec < 0 ? -fraction : fraction);
    // Adding referenceDateMs moves the count from the 2001 reference date to the Unix epoch.
    return QDateTime::fromMSecsSinceEpoch(ms + PropertyList::referenceDateMs, Qt::UTC);
}

PlistPtr dateNode(const QDateTime &date)
{
    if (!date.isValid())
        return nullptr;
    const qint64 ms = date.toMSecsSinceEpoch() - PropertyList::referenceDateMs;
    qint64 sec = ms / 1000;
    qint64 msRest = ms % 1000;
    // Floors the split so the fraction is never negative: ms -1500 gives sec -1 and rest -500,
    // then sec -2 and rest 500, together -1.5 s.
    if (msRest < 0) {
        --sec;
        msRest += 1000;
    }
    // Seconds outside int32, about 68 years either side of the reference date, have no node, so
    // the date is left out.
    if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max())
        return nullptr;
    // The fraction is made from whole milliseconds, so finer precision is lost.
    return PlistPtr(plist_new_date(int32_t(sec), int32_t(msRest * 1000)));
}

PlistPtr numberNode(const QVariant &number)
{
    switch (number.metaType().id()) {
    case QMetaType::Bool:
        // Bool is matched before the integer default so that it stays a boolean node.
        return PlistPtr(plist_new_bool(number.toBool()));
    case QMetaType::Double:
    case QMetaType::Float:
        return PlistPtr(plist_new_real(number.toDouble()));
    default:
        // libplist keeps every integer in 64 bits and writes them signed.
        return PlistPtr(plist_new_uint(uint64_t(intValue(number))));
    }
}

} // namespace

PlistPtr PropertyList::toNode(const QVariant &value)
{
    // Such values have no node, and the containers above skip them.
    if (!value.isValid() || value.isNull())
        return nullptr;
    if (isNumber(value))
        return numberNode(value);
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return PlistPtr(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return PlistPtr(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QDateTime:
        return dateNode(value.toDateTime());
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        // A QVariantHash goes through toMap, so its keys are written in sorted order.
        return dictNode(value.toMap());
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return arrayNode(value.toList());
    default:
        return nullptr;
    }
}

QVariant PropertyList::fromNode(plist_t node)
{
    // A null node reads as PLIST_NONE and so gives an invalid QVariant.
    switch (node ? plist_get_node_type(node) : PLIST_NONE) {
    case PLIST_BOOLEAN:
        return bool(plist_bool_val_is_true(node));
    case PLIST_UINT: {
        uint64_t raw = 0;
        plist_get_uint_val(node, &raw);
        // Read back as qint64, matching the signed way numberNode stores integers.
        return qint64(raw);
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return real;
    }
    case PLIST_STRING:
        return stringFromNode(node);
    case PLIST_DATE:
        return dateFromNode(node);
    case PLIST_DATA:
        return dataFromNode(node);
    case PLIST_ARRAY:
        return listFromArray(node);
    case PLIST_DICT:
        return mapFromDict(node);
    default:
        return {};
    }
}

std::vector<plist_t> PropertyList::items(plist_t array)
{
    std::vector<plist_t> items;
    items.reserve(plist_array_get_size(array));
    plist_array_iter iter = nullptr;
    plist_array_new_iter(array, &iter);
    std::unique_ptr<void, MallocFree> iterOwner(iter);
    // The comma expression fetches the next item, then tests it; a null item ends the walk.
    for (plist_t item = nullptr; plist_array_next_item(array, iter, &item), item;)
        items.push_back(item);
    return items;
}

PlistPtr PropertyList::parse(const QByteArray &bytes)
{
    // plist_from_memory takes a 32-bit length, so longer input is refused, as is empty input.
    if (bytes.isEmpty() || bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return nullptr;
    plist_t node = nullptr;
    // node starts null, so input that parses as nothing gives nullptr.
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &node);
    return PlistPtr(node);
}

QByteArray PropertyList::serialize(plist_t node, Format format)
{
    if (format == Format::Binary)
        return BinaryPlistWriter::write(node);
    char *raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    std::unique_ptr<char, MallocFree> owner(raw);
    // The bytes are copied before the XML buffer is freed.
    return QByteArray(raw, qsizetype(length));
}

PlistPtr PropertyList::readNode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // An empty file reaches parse and gives nullptr too.
    return parse(file.readAll());
}

bool PropertyList::writeNode(const QString &path, plist_t node, Format format)
{
    const QByteArray bytes = serialize(node, format);
    // An empty serialization counts as failure and leaves the file untouched.
    return !bytes.isEmpty() && AtomicFile::write(path, bytes);
}

QVariant PropertyList::read(const QString &path)
{
    const PlistPtr node = readNode(path);
    return fromNode(node.get());
}

bool PropertyList::write(const QString &path, const QVariant &value, Format format)
{
    const PlistPtr node = toNode(value);
    // A value with no node form, such as an out-of-range date at the top, writes nothing and
    // fails.
    return node && writeNode(path, node.get(), format);
}

} // namespace platform::foundation
