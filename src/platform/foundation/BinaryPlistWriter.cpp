#include "platform/foundation/BinaryPlistWriter.h"

#include <QtEndian>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform::foundation {

namespace {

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
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
}

int log2Of(int bytes)
{
    return bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3;
}

quint64 bitsOf(double value)
{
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

class Output {
public:
    explicit Output(qsizetype reserve) { bytes.reserve(reserve); }

    void sized(quint64 value, int width)
    {
        const quint64 big = qToBigEndian(value);
        bytes.append(reinterpret_cast<const char *>(&big) + (8 - width), width);
    }
    // 1, 2 and 4 bytes hold unsigned values; 8 bytes a signed one.
    void integer(quint64 value)
    {
        const int width = bytesFor(value);
        bytes.append(char(Int | log2Of(width)));
        sized(value, width);
    }
    void header(quint8 marker, quint64 count)
    {
        if (count < 15) {
            bytes.append(char(marker | count));
            return;
        }
        bytes.append(char(marker | 0x0F));
        integer(count);
    }
    void text(const QString &value)
    {
        const bool ascii = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; });
        header(ascii ? Ascii : Utf16, quint64(value.size()));
        const qsizetype start = bytes.size();
        bytes.resize(start + value.size() * (ascii ? 1 : 2));
        char *to = bytes.data() + start;
        if (ascii) {
            std::transform(value.cbegin(), value.cend(), to, [](QChar c) { return char(c.unicode()); });
            return;
        }
        qToBigEndian<quint16>(value.utf16(), value.size(), to);
    }

    QByteArray bytes;
};

} // namespace

BinaryPlistWriter::Ref BinaryPlistWriter::add(Kind kind, quint64 value)
{
    objects_.push_back({kind, value});
    return Ref(objects_.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::text(const QString &value)
{
    if (const auto known = textRefs_.constFind(value); known != textRefs_.cend())
        return *known;
    texts_.push_back(value);
    const Ref ref = add(Kind::Text, texts_.size() - 1);
    textRefs_.insert(value, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::integer(qint64 value)
{
    return add(Kind::Integer, quint64(value));
}

BinaryPlistWriter::Ref BinaryPlistWriter::real(double value)
{
    return add(Kind::Real, bitsOf(value));
}

BinaryPlistWriter::Ref BinaryPlistWriter::boolean(bool value)
{
    return add(Kind::Boolean, value);
}

BinaryPlistWriter::Ref BinaryPlistWriter::date(double seconds)
{
    return add(Kind::Date, bitsOf(seconds));
}

BinaryPlistWriter::Ref BinaryPlistWriter::data(const QByteArray &value)
{
    datas_.push_back(value);
    return add(Kind::Data, datas_.size() - 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::uid(quint64 value)
{
    return add(Kind::Uid, value);
}

BinaryPlistWriter::Ref BinaryPlistWriter::array()
{
    return addContainer(Kind::Array);
}

BinaryPlistWriter::Ref BinaryPlistWriter::dictionary()
{
    return addContainer(Kind::Dictionary);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addContainer(Kind kind)
{
    containers_.emplace_back();
    return add(kind, containers_.size() - 1);
}

void BinaryPlistWriter::append(Ref array, Ref item)
{
    containers_[objects_[array].value].push_back(item);
}

void BinaryPlistWriter::insert(Ref dictionary, Ref key, Ref value)
{
    std::vector<Ref> &entries = containers_[objects_[dictionary].value];
    // Equal keys are one text, so one ref.
    for (size_t i = 0; i < entries.size(); i += 2) {
        if (entries[i] == key) {
            entries[i + 1] = value;
            return;
        }
    }
    entries.push_back(key);
    entries.push_back(value);
}

QByteArray BinaryPlistWriter::finish(Ref root) const
{
    const int refSize = bytesFor(objects_.size());
    Output out(qsizetype(objects_.size()) * 8 + 64);
    out.bytes.append("bplist00");
    std::vector<quint64> offsets;
    offsets.reserve(objects_.size());
    for (const Object &object : objects_) {
        offsets.push_back(quint64(out.bytes.size()));
        switch (object.kind) {
        case Kind::Text:
            out.text(texts_[object.value]);
            break;
        case Kind::Integer:
            out.integer(object.value);
            break;
        case Kind::Real:
        case Kind::Date:
            out.bytes.append(char(object.kind == Kind::Real ? Real : Date));
            out.sized(object.value, 8);
            break;
        case Kind::Boolean:
            out.bytes.append(char(object.value ? True : False));
            break;
        case Kind::Data:
            out.header(Data, quint64(datas_[object.value].size()));
            out.bytes.append(datas_[object.value]);
            break;
        case Kind::Uid: {
            const int width = bytesFor(object.value);
            out.bytes.append(char(Uid | (width - 1)));
            out.sized(object.value, width);
            break;
        }
        case Kind::Array:
        case Kind::Dictionary: {
            const std::vector<Ref> &entries = containers_[object.value];
            const auto refs = [&](size_t first, size_t step) {
                for (size_t i = first; i < entries.size(); i += step)
                    out.sized(entries[i], refSize);
            };
            if (object.kind == Kind::Array) {
                out.header(Array, entries.size());
                refs(0, 1);
            } else { // keys first, then values
                out.header(Dict, entries.size() / 2);
                refs(0, 2);
                refs(1, 2);
            }
            break;
        }
        }
    }
    const quint64 tableOffset = quint64(out.bytes.size());
    const int offsetSize = bytesFor(tableOffset);
    for (const quint64 offset : offsets)
        out.sized(offset, offsetSize);
    out.bytes.append(6, '\0');
    out.bytes.append(char(offsetSize));
    out.bytes.append(char(refSize));
    out.sized(objects_.size(), 8);
    out.sized(root, 8);
    out.sized(tableOffset, 8);
    return out.bytes;
}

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
        const Ref list = array();
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        std::optional<Ref> item = list;
        for (plist_t child = nullptr; item && (plist_array_next_item(node, iter, &child), child);) {
            if ((item = addNode(child)))
                append(list, *item);
        }
        std::free(iter);
        return item ? std::optional<Ref>(list) : std::nullopt;
    }
    case PLIST_DICT: {
        const Ref map = dictionary();
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        std::optional<Ref> value = map;
        for (;;) {
            char *key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, iter, &key, &child);
            if (!child)
                break;
            const Ref keyRef = text(QString::fromUtf8(key));
            std::free(key);
            if (!(value = addNode(child)))
                break;
            insert(map, keyRef, *value);
        }
        std::free(iter);
        return value ? std::optional<Ref>(map) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QByteArray BinaryPlistWriter::write(plist_t root)
{
    BinaryPlistWriter writer;
    const auto top = root ? writer.addNode(root) : std::nullopt;
    return top ? writer.finish(*top) : QByteArray();
}

} // namespace platform::foundation
