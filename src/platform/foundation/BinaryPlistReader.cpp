/*
 * Reads a binary property list lazily from a byte array it owns. The constructor checks the magic
 * and the trailer and records where the offset table starts. headerAt turns an object index into
 * its type, length and start through that table. Every later read stays before the table's start,
 * where object data ends. node decodes a whole tree through decode, decodeScalar and
 * decodeContainer, while arrayItems and dictItem follow references without decoding.
 */
#include "platform/foundation/BinaryPlistReader.h"

#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::foundation {

namespace {

// The file opens with an 8-byte magic and ends with a 32-byte trailer: six unused bytes, the
// offset width, the reference width, then the object count, the top object and the table's
// position, each as a big-endian 8-byte integer.
constexpr qsizetype headerSize = 8;
constexpr qsizetype trailerSize = 32;
// Keeps a damaged file from exhausting the stack.
constexpr int maxDepth = 512;

bool isSize(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

} // namespace

BinaryPlistReader::BinaryPlistReader(QByteArray bytes)
    : bytes_(std::move(bytes))
{
    const qsizetype size = bytes_.size();
    if (size < headerSize + trailerSize || !bytes_.startsWith("bplist00"))
        return;
    const qsizetype trailer = size - trailerSize;
    offsetSize_ = quint8(bytes_[trailer + 6]);
    refSize_ = quint8(bytes_[trailer + 7]);
    const auto count = readUnsigned(trailer + 8, 8);
    const auto top = readUnsigned(trailer + 16, 8);
    const auto table = readUnsigned(trailer + 24, 8);
    // The top object must be one of the objects, the table must lie between header and trailer,
    // and count entries of offsetSize bytes must fit before the trailer. Dividing instead of
    // multiplying keeps a huge count from overflowing. With the trailer at 1000, the table at 900
    // and 2-byte offsets, at most 50 objects pass.
    if (!isSize(offsetSize_) || !isSize(refSize_) || !count || !top || !table || *top >= *count
        || *table < quint64(headerSize) || *table > quint64(trailer)
        || *count > quint64(trailer - *table) / quint64(offsetSize_))
        return;
    count_ = *count;
    top_ = *top;
    table_ = qsizetype(*table);
    valid_ = true;
}

std::optional<quint64> BinaryPlistReader::readUnsigned(qsizetype at, int size) const
{
    // Comparing against size minus width keeps at + size from overflowing. Bytes are read
    // big-endian, so 01 2C at width 2 gives 300.
    if (at < 0 || at > bytes_.size() - size)
        return std::nullopt;
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes_[at + i]);
    return value;
}

std::optional<BinaryPlistReader::Header> BinaryPlistReader::headerAt(quint64 index) const
{
    if (!valid_ || index >= count_)
        return std::nullopt;
    const auto offset = readUnsigned(table_ + qsizetype(index) * offsetSize_, offsetSize_);
    // Objects lie between the header and the offset table.
    if (!offset || *offset < quint64(headerSize) || *offset >= quint64(table_))
        return std::nullopt;
    const qsizetype at = qsizetype(*offset);
    const quint8 marker = quint8(bytes_[at]);
    Header header{quint8(marker >> 4), quint64(marker & 0x0F), at + 1};
    // These types carry no length in the low nibble. It is a singleton value for type 0, log2 of
    // the byte width for integers, reals and dates, and width minus one for UIDs.
    if (header.type == 0x1 || header.type == 0x2 || header.type == 0x3 || header.type == 0x8 || header.type == 0x0)
        return header;
    if (header.count == 0x0F) {
        // The length follows as an integer object.
        const quint8 lengthMarker = header.start < table_ ? quint8(bytes_[header.start]) : 0;
        // A marker 0x11 gives a 2-byte length. A start already at the table reads as marker 0,
        // which is not an integer and fails.
        const int size = 1 << (lengthMarker & 0x0F);
        const auto length =
            (lengthMarker >> 4) == 0x1 && size <= 8 ? readUnsigned(header.start + 1, size) : std::nullopt;
        if (!length)
            return std::nullopt;
        header.count = *length;
        header.start += 1 + size;
    }
    // A length running into the offset table is damage.
    return header.start <= table_ ? std::optional(header) : std::nullopt;
}

std::optional<std::vector<quint64>> BinaryPlistReader::refsAt(qsizetype at, quint64 count) const
{
    // The division keeps count * refSize from overflowing and keeps every reference before the
    // table, so each readUnsigned below has a value.
    if (count > quint64(table_ - at) / quint64(refSize_))
        return std::nullopt;
    std::vector<quint64> refs(count);
    for (quint64 i = 0; i < count; ++i)
        refs[i] = *readUnsigned(at + qsizetype(i) * refSize_, refSize_);
    return refs;
}

PlistPtr BinaryPlistReader::node(quint64 index) const
{
    // One flag per object marks the containers on the current decoding path. An invalid reader
    // gets none, but headerAt fails first, so the vector is never indexed.
    std::vector<bool> inProgress(valid_ ? count_ : 0);
    return decode(index, 0, inProgress);
}

std::optional<std::vector<quint64>> BinaryPlistReader::arrayItems(quint64 index) const
{
    const auto header = headerAt(index);
    if (!header || header->type != 0xA)
        return std::nullopt;
    return refsAt(header->start, header->count);
}

std::optional<quint64> BinaryPlistReader::dictItem(quint64 index, const char *key) const
{
    const auto header = headerAt(index);
    // Dictionary references hold all keys, then all values in the same order; the count bound
    // keeps count * 2 from overflowing. The first key equal to key as a one-byte string wins, and
    // a key stored as UTF-16 never matches.
    if (!header || header->type != 0xD || header->count > quint64(table_) / 2)
        return std::nullopt;
    const auto refs = refsAt(header->start, header->count * 2);
    if (!refs)
        return std::nullopt;
    for (quint64 i = 0; i < header->count; ++i) {
        if (isString((*refs)[i], key))
            return (*refs)[header->count + i];
    }
    return std::nullopt;
}

bool BinaryPlistReader::isString(quint64 index, const char *text) const
{
    const auto header = headerAt(index);
    const size_t length = std::strlen(text);
    return header && header->type == 0x5 && header->count == length && header->start <= table_ - qsizetype(length)
           && std::memcmp(bytes_.constData() + header->start, text, length) == 0;
}

PlistPtr BinaryPlistReader::decode(quint64 index, int depth, std::vector<bool> &inProgress) const
{
    const auto header = headerAt(index);
    // A container met again while it is still being decoded is a cycle and fails, as does nesting
    // past maxDepth. The flag is cleared afterwards, so an object shared by two parents is decoded
    // once for each.
    if (!header || depth >= maxDepth || inProgress[index])
        return nullptr;
    if (header->type != 0xA && header->type != 0xD)
        return decodeScalar(*header);
    inProgress[index] = true;
    PlistPtr result = decodeContainer(*header, depth, inProgress);
    inProgress[index] = false;
    return result;
}

PlistPtr BinaryPlistReader::decodeScalar(const Header &header) const
{
    const qsizetype at = header.start;
    switch (header.type) {
    case 0x0:
        // Type 0 holds singletons: low nibble 8 is false, 9 is true, and the others decode to
        // nothing.
        return header.count == 0x8 || header.count == 0x9 ? PlistPtr(plist_new_bool(header.count == 0x9)) : nullptr;
    case 0x1: {
        // 16-byte integers keep their low half, as libplist reads them.
        const int size = 1 << header.count;
        // A low nibble of 3 gives an 8-byte integer; 4 gives 16 bytes, of which the last eight are
        // read.
        const auto value = size == 16 ? readUnsigned(at + 8, 8) : isSize(size) ? readUnsigned(at, size) : std::nullopt;
        return value && at + size <= table_ ? PlistPtr(plist_new_uint(*value)) : nullptr;
    }
    case 0x2:
    case 0x3: {
        const int size = 1 << header.count;
        const auto bits = size == 4 || size == 8 ? readUnsigned(at, size) : std::nullopt;
        // Reals take 4 or 8 bytes, dates only 8. The bits are copied into a float or double as
        // they stand.
        if (!bits || at + size > table_ || (header.type == 0x3 && size != 8))
            return nullptr;
        double value = 0;
        if (size == 4) {
            float single = 0;
            const quint32 raw = quint32(*bits);
            std::memcpy(&single, &raw, 4);
            value = single;
        } else {
            std::memcpy(&value, &*bits, 8);
        }
        if (header.type == 0x2)
            return PlistPtr(plist_new_real(value));
        // Flooring keeps the microsecond part positive: -0.25 becomes -1 second and 750000
        // microseconds.
        const double whole = std::floor(value);
        return PlistPtr(plist_new_date(int32_t(whole), int32_t((value - whole) * 1000000)));
    }
    case 0x4:
        return header.count <= quint64(table_ - at) ? PlistPtr(plist_new_data(bytes_.constData() + at, header.count))
                                                    : nullptr;
    case 0x5:
        // One-byte strings are taken as Latin-1 and handed to libplist as UTF-8.
        return header.count <= quint64(table_ - at) ? PlistPtr(plist_new_string(
                   QString::fromLatin1(bytes_.constData() + at, qsizetype(header.count)).toUtf8().constData()))
                                                    : nullptr;
    case 0x6: {
        // The length counts UTF-16 code units of two big-endian bytes each, so half the remaining
        // bytes bound it.
        if (header.count > quint64(table_ - at) / 2)
            return nullptr;
        QString text(qsizetype(header.count), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromBigEndian<quint16>(bytes_.constData() + at + 2 * i));
        return PlistPtr(plist_new_string(text.toUtf8().constData()));
    }
    case 0x8: {
        const auto value = readUnsigned(at, int(header.count) + 1);
        return value && at + qsizetype(header.count) + 1 <= table_ ? PlistPtr(plist_new_uid(*value)) : nullptr;
    }
    default:
        return nullptr;
    }
}

// Each value is decoded before its key, the key must decode to a string, and libplist's copy of
// its name is freed once it is set. Any child that fails makes the whole container fail. The count
// check rejects impossible lengths before the reference count is doubled.
PlistPtr BinaryPlistReader::decodeContainer(const Header &header, int depth, std::vector<bool> &inProgress) const
{
    const bool isDict = header.type == 0xD;
    if (header.count > quint64(table_))
        return nullptr;
    const auto refs = refsAt(header.start, isDict ? header.count * 2 : header.count);
    if (!refs)
        return nullptr;
    PlistPtr container(isDict ? plist_new_dict() : plist_new_array());
    for (quint64 i = 0; i < header.count; ++i) {
        PlistPtr value = decode((*refs)[isDict ? header.count + i : i], depth + 1, inProgress);
        if (!value)
            return nullptr;
        if (!isDict) {
            plist_array_append_item(container.get(), value.release());
            continue;
        }
        PlistPtr key = decode((*refs)[i], depth + 1, inProgress);
        char *name = nullptr;
        if (!key || plist_get_node_type(key.get()) != PLIST_STRING)
            return nullptr;
        plist_get_string_val(key.get(), &name);
        plist_dict_set_item(container.get(), name, value.release());
        std::free(name);
    }
    return container;
}

} // namespace platform::foundation
