/*
 * Parses JSON bytes in one pass into a flat vector of nodes, which the Value handles then read on
 * demand. The Parser follows Qt's recursive descent and error codes. It checks each string for
 * valid escapes and UTF-8 but stores only the string's byte offsets. Numbers, booleans and
 * container bounds are stored in the node itself. Each container's descendants follow it in the
 * vector up to its end index, so skipping a subtree is one jump. Object members are a key node
 * followed by a value node, with the keys chained backwards for member(); texts are decoded only
 * when asked, from the document's own copy of the bytes.
 */
#include "core/FlatJson.h"

#include <algorithm>
#include <cstring>

namespace {

// Qt's parser reads no deeper than this.
constexpr int kNestingLimit = 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// UTF-8 trailing bytes have the form 10xxxxxx.
bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// One UTF-8 character, refusing overlong forms, surrogates and values past
// U+10FFFF as Qt does; non-characters are accepted.
bool scanUtf8(const char *&at, const char *end, char32_t &ch)
{
    const auto lead = uchar(*at);
    if (lead < 0x80) {
        ch = lead;
        ++at;
        return true;
    }
    int trailing;
    char32_t minimum;
    // The lead byte's high bits give the number of continuation bytes and its low bits the first
    // payload bits; e.g. C3 A9 starts with 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1, minimum = 0x80, ch = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2, minimum = 0x800, ch = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3, minimum = 0x10000, ch = lead & 0x07;
    } else {
        return false;
    }
    // The lead byte and all its trailing bytes must lie before end.
    if (end - at <= trailing)
        return false;
    for (int i = 1; i <= trailing; ++i) {
        const auto byte = uchar(at[i]);
        if (!isContinuation(byte))
            return false;
        ch = (ch << 6) | (byte & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return false;
    at += trailing + 1;
    return true;
}

bool hexDigit(char c, char32_t &ch)
{
    int digit;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    else
        return false;
    ch = (ch << 4) | char32_t(digit);
    return true;
}

// The character after a backslash; Qt takes an unknown escape as the
// character itself (a byte, even past ASCII) and \u as one UTF-16 unit.
bool scanEscape(const char *&at, const char *end, char32_t &ch)
{
    // at starts on the backslash; on success it is left just past the whole escape.
    ++at;
    if (at >= end)
        return false;
    const char escaped = *at++;
    switch (escaped) {
    case 'b': ch = 0x8; return true;
    case 'f': ch = 0xC; return true;
    case 'n': ch = 0xA; return true;
    case 'r': ch = 0xD; return true;
    case 't': ch = 0x9; return true;
    case 'u':
        // Exactly four hex digits must follow; a surrogate pair arrives as two separate escapes,
        // one unit each.
        if (end - at < 4)
            return false;
        ch = 0;
        for (int i = 0; i < 4; ++i) {
            if (!hexDigit(*at++, ch))
                return false;
        }
        return true;
    default:
        ch = uchar(escaped);
        return true;
    }
}

// A key's length and first, middle and last bytes: one comparison rules out
// nearly every other key of a record.
quint32 keySample(const char *bytes, qsizetype length)
{
    if (length == 0)
        return 0;
    // Example: "name" gives 4<<24 ^ 'n'<<16 ^ 'm'<<8 ^ 'e' = 0x046E6D65; only the low 8 bits of
    // the length survive the shift. An empty key samples 0, which member() takes as "compare the
    // texts".
    return quint32(length) << 24 ^ quint32(uchar(bytes[0])) << 16 ^ quint32(uchar(bytes[length / 2])) << 8
           ^ uchar(bytes[length - 1]);
}

// A checked string's text: plain runs decoded whole, escapes one by one.
QString decodeEscaped(const char *at, const char *end)
{
    QString text;
    // UTF-8 never needs more UTF-16 units than bytes, and escapes only shrink the text, so the
    // byte count bounds the length.
    text.reserve(end - at);
    for (;;) {
        const char *escape = std::find(at, end, '\\');
        text.append(QString::fromUtf8(at, escape - at));
        if (escape == end)
            return text;
        at = escape;
        char32_t ch = 0;
        // The string already passed parseString, so each escape here is well formed and the result
        // needs no check.
        scanEscape(at, end, ch);
        // Each escape becomes one UTF-16 unit, so the two halves of an escaped surrogate pair join
        // up in the text.
        text.append(QChar(char16_t(ch)));
    }
}

// A plain run of up to 18 digits cannot overflow; longer ones go to Qt.
bool smallInteger(const char *begin, const char *end, qint64 &value)
{
    const bool negative = begin < end && *begin == '-';
    const char *digits = begin + (negative ? 1 : 0);
    // 18 digits reach at most 10^18 − 1, below 2^63; a lone "-" or 19 or more digits fall back to
    // Qt's conversion.
    if (end == digits || end - digits > 18)
        return false;
    qint64 magnitude = 0;
    // Only digits lie here: parseNumber marks a number whole only when it has no fraction or
    // exponent.
    for (const char *at = digits; at < end; ++at)
        magnitude = magnitude * 10 + (*at - '0');
    value = negative ? -magnitude : magnitude;
    return true;
}

// Qt keeps a whole double that qint64 holds as an integer.
bool wholeInteger(double value, qint64 &integer)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    // The negated range test also refuses NaN. Inside the range the cast is defined, and a round
    // trip that changes the value marks a fraction; e.g. 2.5 becomes 2 and is refused.
    if (!(value >= -limit && value < limit) || value != double(qint64(value)))
        return false;
    integer = qint64(value);
    return true;
}

} // namespace

// Recursive descent in the shape of Qt's own parser, so that the same
// documents pass and fail.
class FlatJson::Parser {
public:
    Parser(const QByteArray &bytes, std::vector<Node> &nodes)
        : m_start(bytes.constData()), m_at(m_start), m_end(m_start + bytes.size()), m_nodes(nodes)
    {
    }

    QJsonParseError::ParseError parse()
    {
        // A UTF-8 byte order mark is skipped.
        if (m_end - m_at >= 3 && std::memcmp(m_at, "\xEF\xBB\xBF", 3) == 0)
            m_at += 3;
        // As with QJsonDocument, only an array or an object may sit at the top.
        const char token = nextToken();
        if (token == '[')
            parseArray();
        else if (token == '{')
            parseObject();
        else
            fail(QJsonParseError::IllegalValue);
        if (m_error == QJsonParseError::NoError) {
            eatSpace();
            // Anything but whitespace after the top value, as in "{} x", is an error.
            if (m_at < m_end)
                fail(QJsonParseError::GarbageAtEnd);
        }
        return m_error;
    }

    // The position where parsing stopped; after a failure parse() reports it as the error offset.
    qsizetype offset() const { return m_at - m_start; }

private:
    bool fail(QJsonParseError::ParseError error)
    {
        m_error = error;
        return false;
    }

    bool eatSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
        return m_at < m_end;
    }

    // A structural character, consumed; 0 for anything else (also consumed).
    char nextToken()
    {
        if (!eatSpace())
            return 0;
        const char token = *m_at++;
        // The NUL test is needed because strchr would match the string's own terminator. A byte
        // that is not a structural character is still consumed.
        return token && std::strchr("[{:,]}\"", token) ? token : 0;
    }

    qsizetype open(Value::Kind kind)
    {
        m_nodes.emplace_back(kind);
        // A container is appended before its descendants, so its index precedes all of theirs.
        return qsizetype(m_nodes.size()) - 1;
    }

    void close(qsizetype container, qsizetype count)
    {
        m_nodes[container].count = count;
        // end is one past the last descendant, so next() jumps from a container straight to the
        // node that follows its subtree.
        m_nodes[container].end = qsizetype(m_nodes.size());
    }

    bool parseObject()
    {
        // Objects and arrays share one depth count, limited as in Qt.
        if (++m_nesting > kNestingLimit)
            return fail(QJsonParseError::DeepNesting);
        const qsizetype object = open(Value::Kind::Object);
        qsizetype members = 0;
        // The first key's previousKey is the object's own index, which stops member()'s backward
        // walk; an empty object keeps lastKey at its own index.
        qsizetype lastKey = object;
        char token = nextToken();
        while (token == '"') {
            // The key's index is taken before parsing because the key is the next node appended;
            // its value follows at key + 1.
            const auto key = qsizetype(m_nodes.size());
            if (!parseMember())
                return false;
            m_nodes[key].previousKey = lastKey;
            lastKey = key;
            ++members;
            token = nextToken();
            if (token != ',')
                break;
            token = nextToken();
            // A comma followed by '}', as in {"a":1,}, is refused the way Qt refuses it.
            if (token == '}')
                return fail(QJsonParseError::MissingObject);
        }
        if (token != '}')
            return fail(QJsonParseError::UnterminatedObject);
        close(object, members);
        m_nodes[object].lastKey = lastKey;
        // The depth is restored only on success, because a failure ends the whole parse.
        --m_nesting;
        return true;
    }

    bool parseMember()
    {
        if (!parseString())
            return false;
        // The reference is used only here, before parseValue, whose appends may reallocate the
        // vector.
        Node &key = m_nodes.back();
        if (!key.escaped)
            key.sample = keySample(m_start + key.begin, key.end - key.begin);
        if (nextToken() != ':')
            return fail(QJsonParseError::MissingNameSeparator);
        // A value must start after the colon; if nothing is left, the object was cut short.
        if (!eatSpace())
            return fail(QJsonParseError::UnterminatedObject);
        return parseValue();
    }

    bool parseArray()
    {
        if (++m_nesting > kNestingLimit)
            return fail(QJsonParseError::DeepNesting);
        const qsizetype array = open(Value::Kind::Array);
        qsizetype elements = 0;
        if (!eatSpace())
            return fail(QJsonParseError::UnterminatedArray);
        if (*m_at == ']') {
            ++m_at;
        } else {
            for (;;) {
                if (!eatSpace())
                    return fail(QJsonParseError::UnterminatedArray);
                if (!parseValue())
                    return false;
                ++elements;
                const char token = nextToken();
                if (token == ']')
                    break;
                if (token != ',')
                    return fail(eatSpace() ? QJsonParseError::MissingValueSeparator
                                           : QJsonParseError::UnterminatedArray);
            }
        }
        close(array, elements);
        --m_nesting;
        return true;
    }

    bool parseLiteral(const char *rest, Node node)
    {
        const auto length = qsizetype(std::strlen(rest));
        // One byte must remain after the literal, because it sits inside a container whose closer
        // is still due; e.g. "tru}" fails the memcmp and gives IllegalValue.
        if (m_end - m_at < length + 1 || std::memcmp(m_at, rest, size_t(length)) != 0)
            return fail(QJsonParseError::IllegalValue);
        m_at += length;
        m_nodes.push_back(node);
        return true;
    }

    bool parseValue()
    {
        // Callers have run eatSpace(), so m_at holds a byte. A failing case steps back so that the
        // error offset points at the offending byte.
        switch (*m_at++) {
        case 'n':
            return parseLiteral("ull", Node(Value::Kind::Null));
        case 't': {
            Node node(Value::Kind::Bool);
            node.boolean = true;
            return parseLiteral("rue", node);
        }
        case 'f': {
            Node node(Value::Kind::Bool);
            node.boolean = false;
            return parseLiteral("alse", node);
        }
        case '"':
            return parseString();
        case '[':
            return parseArray();
        case '{':
            return parseObject();
        case ',':
            --m_at;
            return fail(QJsonParseError::IllegalValue);
        case ']':
        case '}':
            --m_at;
            return fail(QJsonParseError::MissingObject);
        default:
            --m_at;
            // Any other byte is tried as a number. One that starts no number, such as 'x', ends as
            // IllegalNumber, since neither conversion reads an empty text.
            return parseNumber();
        }
    }

    // Called after the opening quote; leaves the closing one behind.
    bool parseString()
    {
        Node node(Value::Kind::String);
        // begin is the offset just past the opening quote.
        node.begin = m_at - m_start;
        const char *at = m_at;
        // Only checked here; the text is decoded when a record asks for it.
        while (at < m_end && *at != '"') {
            char32_t ch;
            if (*at == '\\') {
                // The flag makes toString() and member() decode the text instead of reading the
                // raw bytes.
                node.escaped = true;
                if (!scanEscape(at, m_end, ch))
                    return fail(QJsonParseError::IllegalEscapeSequence);
            } else if (uchar(*at) < 0x80) {
                ++at;
            } else if (!scanUtf8(at, m_end, ch)) {
                return fail(QJsonParseError::IllegalUTF8String);
            }
        }
        // m_at moves to the stop point first, so a failure reports where the string ran out.
        m_at = at;
        // The closing quote and at least one more byte, the container's closer, must remain; with
        // fewer, the text ended unterminated.
        if (m_end - at < 2)
            return fail(QJsonParseError::UnterminatedString);
        node.end = at - m_start;
        // Steps over the closing quote.
        ++m_at;
        m_nodes.push_back(node);
        return true;
    }

    void skipDigits()
    {
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    }

    bool parseNumber()
    {
        // The shape is scanned loosely: an optional '-', then a single '0' or a run of digits,
        // then optional fraction and exponent parts. The conversions in appendNumber decide
        // whether the text is really a number.
        const char *begin = m_at;
        bool whole = true;
        if (m_at < m_end && *m_at == '-')
            ++m_at;
        if (m_at < m_end && *m_at == '0')
            ++m_at;
        else
            skipDigits();
        if (m_at < m_end && *m_at == '.') {
            whole = false;
            ++m_at;
            skipDigits();
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            ++m_at;
            if (m_at < m_end && (*m_at == '-' || *m_at == '+'))
                ++m_at;
            skipDigits();
        }
        // A number that runs to the end of the bytes cannot be inside a closed container.
        if (m_at >= m_end)
            return fail(QJsonParseError::TerminationByNumber);
        return appendNumber(begin, m_at, whole);
    }

    bool appendNumber(const char *begin, const char *end, bool whole)
    {
        Node node(Value::Kind::Integer);
        if (whole && smallInteger(begin, end, node.integer)) {
            m_nodes.push_back(node);
            return true;
        }
        // fromRawData wraps the document's bytes without copying; text is used only within this
        // call.
        const QByteArray text = QByteArray::fromRawData(begin, end - begin);
        bool ok = false;
        if (whole) {
            // Values of 19 digits that still fit, such as 9223372036854775807, are read here.
            node.integer = text.toLongLong(&ok);
            if (ok) {
                m_nodes.push_back(node);
                return true;
            }
        }
        const double real = text.toDouble(&ok);
        if (!ok)
            return fail(QJsonParseError::IllegalNumber);
        // A real that holds a whole qint64 stays an Integer, as in Qt: "1.0" and "1e3" read as 1
        // and 1000, while 9223372036854775808 reads as 2^63 and stays Real.
        if (!wholeInteger(real, node.integer)) {
            node.kind = Value::Kind::Real;
            node.real = real;
        }
        m_nodes.push_back(node);
        return true;
    }

    const char *m_start;
    const char *m_at;
    const char *m_end;
    // Nodes go straight into the document's own vector.
    std::vector<Node> &m_nodes;
    int m_nesting = 0;
    QJsonParseError::ParseError m_error = QJsonParseError::NoError;
};

FlatJson FlatJson::parse(const QByteArray &bytes, QJsonParseError *error)
{
    FlatJson document;
    document.m_bytes = bytes;
    // A node per value and key; answers average one per dozen bytes.
    document.m_nodes.reserve(size_t(bytes.size() / 12 + 1));
    Parser parser(document.m_bytes, document.m_nodes);
    const QJsonParseError::ParseError result = parser.parse();
    // A failed parse leaves no nodes, which makes isValid() false and root() undefined.
    if (result != QJsonParseError::NoError)
        document.m_nodes.clear();
    if (error)
        *error = {int(result == QJsonParseError::NoError ? 0 : parser.offset()), result};
    return document;
}

FlatJson::Value FlatJson::root() const
{
    // The top container is always node 0.
    return isValid() ? Value(this, 0) : Value();
}

const FlatJson::Node &FlatJson::Value::node() const
{
    // Callers must have a document; kind() is the guard for a default-constructed Value.
    return m_document->m_nodes[size_t(m_index)];
}

FlatJson::Value::Kind FlatJson::Value::kind() const
{
    return m_document ? node().kind : Kind::Undefined;
}

qsizetype FlatJson::Value::next() const
{
    const Kind here = node().kind;
    // For a container, the next node is the one after its whole subtree.
    return here == Kind::Array || here == Kind::Object ? node().end : m_index + 1;
}

FlatJson::Value FlatJson::Value::member(QLatin1StringView key) const
{
    if (!isObject())
        return {};
    // A lookup key with bytes past ASCII gets sample 0, and so does an empty key. The Latin-1
    // bytes of such a key would not match the document's UTF-8, so it is compared by text.
    const bool ascii = std::all_of(key.data(), key.data() + key.size(), [](char c) { return uchar(c) < 0x80; });
    const quint32 sample = ascii ? keySample(key.data(), key.size()) : 0;
    const Node *nodes = m_document->m_nodes.data();
    const char *bytes = m_document->m_bytes.constData();
    // The walk goes from the last key backwards, so the first match is the key's last occurrence,
    // the one Qt keeps.
    for (qsizetype name = nodes[m_index].lastKey; name > m_index; name = nodes[name].previousKey) {
        const Node &raw = nodes[name];
        // Escaped keys carry no sample and are decoded for comparison. Other keys are matched by
        // sample, then length, then bytes.
        const bool equal = raw.escaped || sample == 0
                               ? Value(m_document, name).toString() == key
                               : raw.sample == sample && raw.end - raw.begin == key.size()
                                     && std::memcmp(bytes + raw.begin, key.data(), size_t(key.size())) == 0;
        if (equal)
            return Value(m_document, name + 1);
    }
    return {};
}

bool FlatJson::Value::contains(QLatin1StringView key) const
{
    return member(key).kind() != Kind::Undefined;
}

QList<FlatJson::Value> FlatJson::Value::elements() const
{
    const Kind here = kind();
    if (here != Kind::Array && here != Kind::Object)
        return {};
    QList<Value> values;
    values.reserve(node().count);
    const qsizetype end = node().end;
    // For objects, step skips each key. For {"a":1,"b":[2]}, the nodes are 0 object, 1 "a", 2 1, 3
    // "b", 4 array, 5 2, and the object's end is 6. The walk starts at 2; next() gives 3, plus 1
    // is 4; the array's next() gives 6, plus 1 is 7, and the walk stops.
    const qsizetype step = here == Kind::Object ? 1 : 0;
    for (Value value(m_document, m_index + 1 + step); value.m_index < end;) {
        values.append(value);
        value.m_index = value.next() + step;
    }
    return values;
}

QString FlatJson::Value::toString() const
{
    if (!isString())
        return {};
    const Node &raw = node();
    const char *bytes = m_document->m_bytes.constData();
    if (raw.escaped)
        return decodeEscaped(bytes + raw.begin, bytes + raw.end);
    return QString::fromUtf8(bytes + raw.begin, raw.end - raw.begin);
}

QVariant FlatJson::Value::toScalar() const
{
    switch (kind()) {
    case Kind::Bool:
        return node().boolean;
    case Kind::Integer:
        return node().integer;
    case Kind::Real:
        return node().real;
    case Kind::String:
        return toString();
    default:
        // Null, arrays and objects have no scalar form.
        return {};
    }
}

QVariant FlatJson::Value::toVariant() const
{
    switch (kind()) {
    case Kind::Null:
        return QVariant::fromValue(nullptr);
    case Kind::Array: {
        QVariantList list;
        for (const Value &element : elements())
            list.append(element.toVariant());
        return list;
    }
    case Kind::Object: {
        QVariantMap map;
        const qsizetype end = node().end;
        for (Value name(m_document, m_index + 1); name.m_index < end;) {
            const Value value(m_document, name.m_index + 1);
            // QVariantMap::insert replaces an earlier entry, so a repeated key keeps its last
            // value, as in Qt.
            map.insert(name.toString(), value.toVariant());
            // value.next() skips the value's whole subtree and lands on the next key.
            name.m_index = value.next();
        }
        return map;
    }
    default:
        return toScalar();
    }
}
