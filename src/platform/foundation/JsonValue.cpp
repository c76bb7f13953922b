#include "platform/foundation/JsonValue.h"

#include "platform/foundation/TextBound.h"

#include <QByteArrayView>
#include <QVariantMap>

#include <simdjson.h>

#include <bit>
#include <charconv>
#include <type_traits>
#include <utility>

namespace platform::foundation {

namespace dom = simdjson::dom;

namespace {

// Trivially destructible, so it can still be read once the spare below is gone.
thread_local bool spareGone = false;

// The longest text whose buffers a thread keeps for its next document, the
// parser's and the document's alike: every answer a screen asks for fits (a
// place with its comments, a page of photos), while the buffers a catalogue
// grew, many times its size, go back to the system with it.
constexpr size_t kKeptCapacity = 16 * 1024 * 1024;

// The buffers of the last document let go on this thread. A parse reuses them
// rather than fault in fresh pages, which took most of a catalogue parse.
struct SpareDocument {
    dom::document document;
    ~SpareDocument() { spareGone = true; }
};
thread_local SpareDocument spare;

dom::document takeSpare()
{
    return spareGone ? dom::document() : std::exchange(spare.document, dom::document());
}

} // namespace

struct JsonValue::Document {
    Document()
        : dom(takeSpare())
    {
    }
    ~Document()
    {
        if (!spareGone && dom.capacity() <= kKeptCapacity)
            spare.document = std::move(dom);
    }
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    dom::document dom;
};

namespace {

using ElementBytes = std::array<std::byte, 16>;
static_assert(sizeof(dom::element) == sizeof(ElementBytes) && std::is_trivially_copyable_v<dom::element>);

dom::element elementOf(const ElementBytes &bytes)
{
    return std::bit_cast<dom::element>(bytes);
}

ElementBytes bytesOf(dom::element element)
{
    return std::bit_cast<ElementBytes>(element);
}

// The element's value of type T, or T's default when it holds another type.
template <class T>
T valueOf(dom::element element)
{
    T value{};
    return element.get(value) == simdjson::SUCCESS ? value : T{};
}

QByteArrayView withoutByteOrderMark(const QByteArray &bytes)
{
    const QByteArrayView text(bytes);
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

// Whether the parser may read the block past the end of bytes, rather than
// copy them: an answer that came with room past its end.
bool hasRoomPastEnd(const QByteArray &bytes)
{
    // Only read: Qt 6.4 offers the data pointer to non-const arrays alone.
    return const_cast<QByteArray &>(bytes).data_ptr().freeSpaceAtEnd() >= qsizetype(simdjson::SIMDJSON_PADDING);
}

// With room past the text's end, the parser reads it where it lies.
simdjson::error_code readInto(dom::document &document, QByteArrayView text, bool roomPastEnd)
{
    if (text.isEmpty())
        return simdjson::EMPTY;
    thread_local dom::parser parser;
    const simdjson::error_code error =
        parser
            .parse_into_document(document, reinterpret_cast<const uint8_t *>(text.data()), size_t(text.size()),
                                 !roomPastEnd)
            .error();
    // The document holds what it read; the parser's buffers and its copy of the text are done with.
    if (parser.capacity() > kKeptCapacity)
        parser = dom::parser();
    return error;
}

bool isNumberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Where a run of number bytes, or a string opened at `at`, ends.
qsizetype tokenEnd(QByteArrayView text, qsizetype at)
{
    if (text[at] == '"') {
        for (qsizetype end = at + 1; end < text.size(); ++end) {
            if (text[end] == '\\')
                ++end;
            else if (text[end] == '"')
                return end + 1;
        }
        return text.size();
    }
    qsizetype end = at;
    while (end < text.size() && isNumberByte(text[end]))
        ++end;
    return std::max(end, at + 1);
}

// An integer (an optional minus, then only digits) that qint64 cannot hold.
bool isLongInteger(QByteArrayView token)
{
    const qsizetype digitsFrom = token.startsWith('-') ? 1 : 0;
    if (token.size() == digitsFrom
        || !std::all_of(token.begin() + digitsFrom, token.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    qint64 value = 0;
    return std::from_chars(token.begin(), token.end(), value).ec == std::errc::result_out_of_range;
}

// simdjson refuses an integer past 64 bits; written with ".0" behind it, it
// reads as the double it should be.
QByteArray withLongIntegersAsReals(QByteArrayView text)
{
    QByteArray written;
    written.reserve(text.size() + 16);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = tokenEnd(text, at);
        const QByteArrayView token = text.sliced(at, end - at);
        written.append(token);
        if (isLongInteger(token))
            written.append(".0");
        at = end;
    }
    return written;
}

} // namespace

JsonValue::JsonValue(std::shared_ptr<const Document> document, const Element &element)
    : document_(std::move(document))
    , element_(element)
{
}

JsonValue JsonValue::parse(const QByteArray &bytes, QString *error)
{
    auto document = std::make_shared<Document>();
    const QByteArrayView text = withoutByteOrderMark(bytes);
    simdjson::error_code code = readInto(document->dom, text, hasRoomPastEnd(bytes));
    if (code == simdjson::NUMBER_ERROR) {
        const QByteArray rewritten = withLongIntegersAsReals(text);
        if (rewritten.size() != text.size())
            code = readInto(document->dom, rewritten, hasRoomPastEnd(rewritten));
    }
    if (code != simdjson::SUCCESS) {
        if (error)
            *error = QString::fromUtf8(simdjson::error_message(code));
        return {};
    }
    const ElementBytes root = bytesOf(document->dom.root());
    return JsonValue(std::move(document), root);
}

JsonValue::Kind JsonValue::kind() const
{
    if (!document_)
        return Kind::Undefined;
    switch (elementOf(element_).type()) {
    case dom::element_type::ARRAY:
        return Kind::Array;
    case dom::element_type::OBJECT:
        return Kind::Object;
    case dom::element_type::INT64:
        return Kind::Integer;
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
        return Kind::Real;
    case dom::element_type::STRING:
        return Kind::String;
    case dom::element_type::BOOL:
        return Kind::Bool;
    case dom::element_type::NULL_VALUE:
        return Kind::Null;
    }
    return Kind::Undefined;
}

JsonValue JsonValue::member(QLatin1StringView key) const
{
    dom::object object;
    if (!document_ || elementOf(element_).get(object) != simdjson::SUCCESS)
        return {};
    // simdjson's lookup stops at the first of a repeated key; the last one counts.
    const std::string_view wanted(key.data(), size_t(key.size()));
    JsonValue found;
    for (auto field = object.begin(); field != object.end(); ++field) {
        if (field.key() == wanted)
            found = JsonValue(document_, bytesOf(field.value()));
    }
    return found;
}

QList<JsonValue> JsonValue::elements() const
{
    QList<JsonValue> values;
    if (!document_)
        return values;
    const dom::element element = elementOf(element_);
    if (dom::array array; element.get(array) == simdjson::SUCCESS) {
        values.reserve(qsizetype(array.size()));
        for (const dom::element value : array)
            values.append(JsonValue(document_, bytesOf(value)));
    } else if (dom::object object; element.get(object) == simdjson::SUCCESS) {
        for (const dom::key_value_pair field : object)
            values.append(JsonValue(document_, bytesOf(field.value)));
    }
    return values;
}

QString JsonValue::toString() const
{
    std::string_view text;
    if (!document_ || elementOf(element_).get(text) != simdjson::SUCCESS)
        return {};
    return TextBound::shownFromUtf8(text.data(), qsizetype(text.size()));
}

QVariant JsonValue::toScalar() const
{
    if (!document_)
        return {};
    const dom::element element = elementOf(element_);
    switch (element.type()) {
    case dom::element_type::BOOL:
        return valueOf<bool>(element);
    case dom::element_type::INT64:
        return qint64(valueOf<int64_t>(element));
    case dom::element_type::UINT64:
        return double(valueOf<uint64_t>(element));
    case dom::element_type::DOUBLE:
        return valueOf<double>(element);
    case dom::element_type::STRING:
        return toString();
    default:
        return {};
    }
}

QVariant JsonValue::toVariant() const
{
    switch (kind()) {
    case Kind::Null:
        return QVariant::fromValue(nullptr);
    case Kind::Array: {
        QVariantList list;
        for (const JsonValue &element : elements())
            list.append(element.toVariant());
        return list;
    }
    case Kind::Object: {
        QVariantMap map;
        // A later insert of a repeated key replaces the earlier: the last one counts.
        for (const dom::key_value_pair field : valueOf<dom::object>(elementOf(element_)))
            map.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())),
                       JsonValue(document_, bytesOf(field.value)).toVariant());
        return map;
    }
    default:
        return toScalar();
    }
}

} // namespace platform::foundation
