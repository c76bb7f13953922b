/*
 * Serialises objects into the binary property-list layout as they are added. Each object's Ref is
 * its index in offsets_, which records where the object starts. grow hands out room in a chain of
 * blocks, so written bytes never move. Texts are stored once per distinct value through a
 * linear-probing table, other scalars once per marker and bit pattern. Containers only record
 * their references until finish, which writes them, the offset table and the trailer.
 */
#include "platform/foundation/BinaryPlistWriter.h"

#include "platform/foundation/PropertyList.h"

#include <QHashFunctions>
#include <QtEndian>

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace platform::foundation {

namespace {

// The high nibble names the type and the low nibble a width or length: Real 0x23 and Date 0x33
// mean 2^3 = 8 bytes, and the other nibbles are filled in when written.
enum Marker : quint8 {
    False = 0x08,
    True = 0x09,
    Int = 0x10,
    Real = 0x23,
    Date = 0x33,
    Data = 0x40,
    Ascii = 0x50,
    Utf16 = 0x60,
    Uid = 0x80,
    Array = 0xA0,
    Dict = 0xD0,
};

// The smallest of 1, 2, 4 or 8 bytes that holds value.
int bytesFor(quint64 value)
{
    // 300 needs 2 bytes; a negative integer, cast to unsigned, needs 8.
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
}

int log2Of(int bytes)
{
    return bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
}

quint64 bitsOf(double value)
{
    // Scalars are keyed by bit pattern, so 0.0 and -0.0 stay distinct objects.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// libplist keeps a date as one double but hands it out only as a truncated
// second and an unsigned fraction, which loses the sign within the second
// before the reference date. Its own writer has the double: a lone date is
// cheap to write with it.
double dateSeconds(plist_t node)
{
    char *raw = nullptr;
    uint32_t length = 0;
    // If libplist produces nothing, or no date after the magic, the date reads as 0.
    plist_to_bin(node, &raw, &length);
    double value = 0;
    // "bplist00", then the date: its marker and a big-endian double.
    if (raw && length >= 17 && quint8(raw[8]) == Date) {
        const quint64 bits = qFromBigEndian<quint64>(raw + 9);
        std::memcpy(&value, &bits, sizeof value);
    }
    std::free(raw);
    return value;
}

// Blocks range from 4 KiB to 1 MiB unless one piece alone is larger.
constexpr qsizetype minBlockSize = qsizetype(1) << 12;
constexpr qsizetype maxBlockSize = qsizetype(1) << 20;

// Plain ASCII is stored one byte per character, anything else as UTF-16.
bool isAscii(const QString &value)
{
    // ORing every code unit stays below 0x80 only if each one is ASCII; an empty string counts as
    // ASCII.
    ushort bits = 0;
    for (const ushort *c = value.utf16(), *end = c + value.size(); c < end; ++c)
        bits |= *c;
    return bits < 0x80;
}

} // namespace

BinaryPlistWriter::BinaryPlistWriter()
{
    raw("bplist00", 8);
}

BinaryPlistWriter::Ref BinaryPlistWriter::startObject()
{
    // An object's offset is the output size when it starts, so the magic puts the first object at
    // 8.
    offsets_.push_back(quint64(size()));
    return Ref(offsets_.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::text(const QString &value)
{
    // The table stays at most half full and its size a power of two, so the mask wraps probes. A
    // hash of 0x1234 in 64 slots starts at slot 52. It steps forward until a free slot, where the
    // new text is written at once, or a slot with the same hash and text.
    if (2 * (texts_.size() + 1) > textSlots_.size())
        growTextSlots();
    const quint32 hash = quint32(qHash(value, QHashSeed::globalSeed()));
    const size_t mask = textSlots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        TextSlot &slot = textSlots_[i];
        if (slot.index == 0) {
            texts_.push_back({value, writeText(value)});
            slot = {hash, quint32(texts_.size())};
            return texts_.back().ref;
        }
        const KnownText &known = texts_[slot.index - 1];
        if (slot.hash == hash && known.text == value)
            return known.ref;
    }
}

void BinaryPlistWriter::growTextSlots()
{
    // Doubling from 64 keeps the size a power of two. Slots are placed again from their stored
    // hashes, so no text is hashed twice.
    std::vector<TextSlot> grown(std::max<size_t>(64, 2 * textSlots_.size()));
    const size_t mask = grown.size() - 1;
    for (const TextSlot &slot : textSlots_) {
        if (slot.index == 0)
            continue;
        size_t i = slot.hash & mask;
        while (grown[i].index != 0)
            i = (i + 1) & mask;
        grown[i] = slot;
    }
    textSlots_ = std::move(grown);
}

BinaryPlistWriter::Ref BinaryPlistWriter::writeText(const QString &value)
{
    const Ref ref = startObject();
    const bool ascii = isAscii(value);
    // The length counts UTF-16 code units, each taking one byte in the ASCII form or two
    // big-endian bytes otherwise.
    header(ascii ? Ascii : Utf16, quint64(value.size()));
    char *to = grow(value.size() * (ascii ? 1 : 2));
    if (ascii)
        std::transform(value.utf16(), value.utf16() + value.size(), to, [](ushort c) { return char(c); });
    else
        qToBigEndian<quint16>(value.utf16(), value.size(), to);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::integer(qint64 value)
{
    return scalar(Int, quint64(value));
}

BinaryPlistWriter::Ref BinaryPlistWriter::real(double value)
{
    return scalar(Real, bitsOf(value));
}

BinaryPlistWriter::Ref BinaryPlistWriter::boolean(bool value)
{
    return scalar(value ? True : False, 0);
}

BinaryPlistWriter::Ref BinaryPlistWriter::date(double seconds)
{
    return scalar(Date, bitsOf(seconds));
}

BinaryPlistWriter::Ref BinaryPlistWriter::scalar(quint8 marker, quint64 bits)
{
    const qsizetype known = scalarRefs_.size();
    // operator[] inserts a default entry for a new key, so a grown hash means the scalar is not
    // yet written, and integer(5) twice yields one Ref. The reference stays valid because nothing
    // below touches the hash.
    Ref &ref = scalarRefs_[{marker, bits}];
    if (scalarRefs_.size() == known)
        return ref;
    ref = startObject();
    if (marker == Int) {
        integerBody(bits);
        return ref;
    }
    // Booleans are the marker byte alone; reals and dates follow it with 8 big-endian bytes.
    byte(marker);
    if (marker == Real || marker == Date)
        sized(bits, 8);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::data(const QByteArray &value)
{
    const Ref ref = startObject();
    header(Data, quint64(value.size()));
    raw(value.constData(), value.size());
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::uid(quint64 value)
{
    const Ref ref = startObject();
    // The low nibble is width minus one: 300 takes 2 bytes under marker 0x81.
    const int width = bytesFor(value);
    byte(quint8(Uid | (width - 1)));
    sized(value, width);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::array(std::span<const Ref> items)
{
    return addContainer(false, items);
}

BinaryPlistWriter::Ref BinaryPlistWriter::dictionary(std::span<const Ref> keysAndValues)
{
    return addContainer(true, keysAndValues);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addContainer(bool dictionary, std::span<const Ref> refs)
{
    offsets_.push_back(0); // set by finish()
    const Ref ref = Ref(offsets_.size() - 1);
    containers_.push_back({ref, dictionary, refs_.size(), refs.size()});
    // The references are copied, so the caller's span need not outlive the call.
    refs_.insert(refs_.end(), refs.begin(), refs.end());
    return ref;
}

QByteArrayList BinaryPlistWriter::finish(Ref root)
{
    // References are as wide as the object count needs: 300 objects take 2-byte references.
    const int refSize = bytesFor(offsets_.size());
    const auto writeRefs = [&](const Ref *first, const Ref *last, size_t step) {
        for (const Ref *ref = first; ref < last; ref += step)
            sized(*ref, refSize);
    };
    // Containers follow all scalars, in the order they were added, and get their real offsets
    // here. A dictionary's refs_ run key, value, key; stepping by two writes all keys, then all
    // values.
    for (const Container &container : containers_) {
        offsets_[container.ref] = quint64(size());
        const Ref *first = refs_.data() + container.first;
        const Ref *last = first + container.count;
        if (!container.dictionary) {
            header(Array, container.count);
            writeRefs(first, last, 1);
        } else { // keys first, then values
            header(Dict, container.count / 2);
            writeRefs(first, last, 2);
            writeRefs(first + 1, last, 2);
        }
    }
    const quint64 tableOffset = quint64(size());
    // The table follows every object, so its own offset bounds the width each entry needs.
    const int offsetSize = bytesFor(tableOffset);
    for (const quint64 offset : offsets_)
        sized(offset, offsetSize);
    // The trailer: six zero bytes, the two widths, then the object count, root and table offset in
    // 8 bytes each.
    raw("\0\0\0\0\0\0", 6);
    byte(quint8(offsetSize));
    byte(quint8(refSize));
    sized(offsets_.size(), 8);
    sized(root, 8);
    sized(tableOffset, 8);
    block_.truncate(used_);
    blocks_.append(std::move(block_));
    return std::move(blocks_);
}

char *BinaryPlistWriter::grow(qsizetype length)
{
    // A piece never spans two blocks. When it does not fit, the current block is closed at its
    // used length and a new one opened, so the returned pointer has length contiguous bytes.
    if (used_ + length > block_.size()) {
        if (used_ > 0) {
            block_.truncate(used_);
            written_ += used_;
            blocks_.append(std::move(block_));
        }
        // Blocks grow with the output, so that a small list stays small.
        block_ = QByteArray(std::max(length, std::clamp(size(), minBlockSize, maxBlockSize)), Qt::Uninitialized);
        data_ = block_.data();
        used_ = 0;
    }
    char *at = data_ + used_;
    used_ += length;
    return at;
}

void BinaryPlistWriter::raw(const char *from, qsizetype length)
{
    std::memcpy(grow(length), from, size_t(length));
}

void BinaryPlistWriter::byte(quint8 value)
{
    *grow(1) = char(value);
}

// Big-endian, in the lowest `width` bytes of value.
void BinaryPlistWriter::sized(quint64 value, int width)
{
    char *to = grow(width);
    // Bytes are filled from the last one back, shifting value down: 0x012C at width 2 gives 01 2C.
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        to[i] = char(value);
}

// 1, 2 and 4 bytes hold unsigned values; 8 bytes a signed one.
void BinaryPlistWriter::integerBody(quint64 value)
{
    const int width = bytesFor(value);
    // 300 becomes marker 0x11 and bytes 01 2C; a value needing 8 bytes gets marker 0x13.
    byte(Int | log2Of(width));
    sized(value, width);
}

void BinaryPlistWriter::header(quint8 marker, quint64 count)
{
    // Counts below 15 fit the low nibble; a 20-character text is 0x5F followed by the integer 0x10
    // 0x14.
    if (count < 15) {
        byte(quint8(marker | count));
        return;
    }
    byte(marker | 0x0F);
    integerBody(count);
}

// Children are added before their container, so their Refs exist. A node type not listed here,
// nested anywhere, fails the whole conversion, as does a failing dictionary value, which stops its
// loop.
std::optional<BinaryPlistWriter::Ref> BinaryPlistWriter::addNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *value = plist_get_string_ptr(node, &length);
        return text(QString::fromUtf8(value, qsizetype(length)));
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return boolean(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return integer(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return real(value);
    }
    case PLIST_DATE:
        return date(dateSeconds(node));
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *value = plist_get_data_ptr(node, &length);
        return data(QByteArray(value, qsizetype(length)));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return uid(value);
    }
    case PLIST_ARRAY: {
        std::vector<Ref> items;
        for (plist_t child : PropertyList::items(node)) {
            const auto item = addNode(child);
            if (!item)
                return std::nullopt;
            items.push_back(*item);
        }
        return array(items);
    }
    case PLIST_DICT: {
        std::vector<Ref> entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool whole = true;
        while (whole) {
            char *key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, iter, &key, &child);
            if (!child)
                break;
            const Ref keyRef = text(QString::fromUtf8(key));
            std::free(key);
            const auto value = addNode(child);
            if ((whole = value.has_value()))
                entries.insert(entries.end(), {keyRef, *value});
        }
        std::free(iter);
        return whole ? std::optional<Ref>(dictionary(entries)) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QByteArray BinaryPlistWriter::write(plist_t root)
{
    BinaryPlistWriter writer;
    // A null root or an unconvertible node gives an empty array.
    const auto top = root ? writer.addNode(root) : std::nullopt;
    return top ? writer.finish(*top).join() : QByteArray();
}

} // namespace platform::foundation
