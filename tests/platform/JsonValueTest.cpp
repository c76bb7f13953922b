#include "platform/foundation/JsonValue.h"
#include "platform/foundation/TextBound.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

using namespace std::literals;
using platform::foundation::JsonValue;
using platform::foundation::TextBound;
using Kind = JsonValue::Kind;

namespace {

// What this process holds in memory now, in MiB.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// A value written out with its kinds: i for an integer, d for a double.
std::string shape(const JsonValue &value)
{
    switch (value.kind()) {
    case Kind::Undefined:
        return "undefined";
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return value.toScalar().toBool() ? "true" : "false";
    case Kind::Integer:
        return 'i' + std::to_string(value.toScalar().toLongLong());
    case Kind::Real: {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value.toScalar().toDouble()).ptr;
        return 'd' + std::string(digits, end);
    }
    case Kind::String:
        return '"' + value.toString().toStdString() + '"';
    case Kind::Array: {
        std::string text = "[";
        for (const JsonValue &element : value.elements())
            text += (text.size() > 1 ? "," : "") + shape(element);
        return text + ']';
    }
    case Kind::Object: {
        std::string text = "{";
        for (const QString &key : value.toVariant().toMap().keys()) {
            const QByteArray name = key.toLatin1();
            text +=
                (text.size() > 1 ? "," : "") + name.toStdString() + ':' + shape(value.member(QLatin1StringView(name)));
        }
        return text + '}';
    }
    }
    return {};
}

struct Case {
    std::string_view json;
    std::string expected; // "undefined": not JSON
};

// The text as an answer brings it, with room past its end, where the parser
// reads it. The room holds what would mend a broken text, or break a whole
// one, were it read as part of it.
QByteArray withRoomPastEnd(std::string_view json)
{
    QByteArray bytes(json.data(), qsizetype(json.size()));
    bytes.append(QByteArray(" ]}\"1,").repeated(20));
    bytes.resize(qsizetype(json.size()));
    return bytes;
}

// Each text is read twice: as it stands and with room past its end.
void expectShapes(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        EXPECT_EQ(shape(JsonValue::parse(QByteArray(c.json.data(), qsizetype(c.json.size())))), c.expected) << c.json;
        EXPECT_EQ(shape(JsonValue::parse(withRoomPastEnd(c.json))), c.expected) << "with room past its end: " << c.json;
    }
}

} // namespace

TEST(JsonValue, MalformedJsonIsNotADocument)
{
    expectShapes({
        {"", "undefined"},
        {"  ", "undefined"},
        {"<html><body>500</body></html>", "undefined"},
        {"[1,]", "undefined"},
        {"[,1]", "undefined"},
        {"[1 2]", "undefined"},
        {"[1]]", "undefined"},
        {R"({"a":1,})", "undefined"},
        {R"({"a"})", "undefined"},
        {R"({'a':1})", "undefined"},
        {R"({"a":1)", "undefined"},
        {"[01]", "undefined"},
        {"[.5]", "undefined"},
        {"[+1]", "undefined"},
        {"[1e]", "undefined"},
        {"[NaN]", "undefined"},
        {"[1e400]", "undefined"},
        {"[tru]", "undefined"},
        {"[True]", "undefined"},
        {"[\"\x01\"]", "undefined"},
        {"[\"\xC0\x80\"]", "undefined"},
        {"[\"\xFF\"]", "undefined"},
        {R"(["\ud800"])", "undefined"},
        {R"(["\x"])", "undefined"},
        {R"(["abc)", "undefined"},
        // A long integer does not rescue a document that is broken elsewhere.
        {"[123456789012345678901234567890,]", "undefined"},
        {"[0123456789012345678901234567890]", "undefined"},
    });

    QString error;
    EXPECT_TRUE(JsonValue::parse("[1,", &error).isUndefined());
    EXPECT_FALSE(error.isEmpty());
}

TEST(JsonValue, NumbersAreIntegersOnlyWhenWrittenAsIntegers)
{
    expectShapes({
        {"[0,-0,42,-7]", "[i0,i0,i42,i-7]"},
        {"[9223372036854775807,-9223372036854775808]", "[i9223372036854775807,i-9223372036854775808]"},
        {"[1.5,1.0,1e3,1E+2,-1.25e-2,-0.0]", "[d1.5,d1,d1000,d100,d-0.0125,d-0]"},
        {"[5e-324,1e-400]", "[d5e-324,d0]"},
        // Past qint64, an integer reads as a double rather than failing the answer.
        {"[9223372036854775808]", "[d9223372036854775808]"},
        {"[18446744073709551616,-9223372036854775809]", "[d18446744073709551616,d-9223372036854775808]"},
        {R"({"n":123456789012345678901234567890,"s":"123456789012345678901234567890","e":"\"1234567890123456789012"})",
         R"({e:""1234567890123456789012",n:d1.2345678901234568e+29,s:"123456789012345678901234567890"})"},
    });
}

TEST(JsonValue, ReadsStringsStructureAndRepeatedKeys)
{
    expectShapes({
        {R"(["\u00e9\n\"\\\/","\ud83d\ude00","","中文"])", "[\"é\n\"\\/\",\"😀\",\"\",\"中文\"]"},
        {R"(["a\u0000b"])", "[\"a\0b\"]"s},
        {R"({"a":1,"a":{"b":2},"b":[true,false,null]})", "{a:{b:i2},b:[true,false,null]}"},
        {R"({"a":{"x":1},"a":[2]})", "{a:[i2]}"},
        {" { \"a\" : [ ] , \"\" : {} } ", "{:{},a:[]}"},
        {"\xEF\xBB\xBF[]", "[]"},
        {"1", "i1"},
        {R"("x")", "\"x\""},
        {"null", "null"},
    });
}

// A text is read only as far as a screen shows it (TextBound), in whole
// characters wherever the bound falls among its bytes.
TEST(JsonValue, ATextIsReadUpToTheTextBound)
{
    const qsizetype bound = TextBound::kCharacters;
    const QString rare = QString::fromUtf8("𠀀"); // four bytes of UTF-8
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"short", QStringLiteral("东京")},
        {"at the bound", QString(bound, u'字')},
        {"Latin", QString(50 * bound, u'a')},
        {"Chinese", QString(3 * bound, u'字')},
        {"beyond the basic plane", rare.repeated(3 * bound)},
        {"a letter, then beyond the basic plane", u'a' + rare.repeated(3 * bound)},
        {"two letters, then Chinese", QStringLiteral("ab") + QString(3 * bound, u'字')},
        {"emoji", QString::fromUtf8("😀").repeated(bound)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString read = JsonValue::parse("[\"" + c.text.toUtf8() + "\"]").elements().value(0).toString();
        EXPECT_EQ(read, TextBound::shown(c.text));
        EXPECT_LE(read.size(), 2 * bound + 1);
    }
}

TEST(JsonValue, ValuesOutliveTheirBytesAndRoot)
{
    JsonValue name;
    QList<JsonValue> tags;
    {
        QByteArray bytes = R"({"data":{"name":"东京","tags":["a","b"]}})";
        const JsonValue data = JsonValue::parse(bytes).member(QLatin1StringView("data"));
        bytes.fill('x');
        name = data.member(QLatin1StringView("name"));
        tags = data.member(QLatin1StringView("tags")).elements();
    }
    EXPECT_EQ(name.toString(), QStringLiteral("东京"));
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[1].toString(), QStringLiteral("b"));
}

TEST(JsonValue, AnswersQuestionsThatDoNotFitTheValue)
{
    const JsonValue root = JsonValue::parse(R"({"list":[1,"x"],"none":null,"empty":{},"ab":3})");
    const JsonValue list = root.member(QLatin1StringView("list"));
    const JsonValue number = list.elements().value(0);
    const JsonValue text = list.elements().value(1);
    const JsonValue unset;

    EXPECT_FALSE(root.contains(QLatin1StringView("a")));
    EXPECT_TRUE(root.contains(QLatin1StringView("none")));
    for (const JsonValue &value : {list, text, number, unset}) {
        EXPECT_TRUE(value.member(QLatin1StringView("x")).isUndefined()) << shape(value);
        EXPECT_FALSE(value.contains(QLatin1StringView("x"))) << shape(value);
    }
    for (const JsonValue &value : {text, number, unset})
        EXPECT_TRUE(value.elements().isEmpty()) << shape(value);
    for (const JsonValue &value : {number, root, unset})
        EXPECT_TRUE(value.toString().isNull()) << shape(value);
    for (const JsonValue &value : {root.member(QLatin1StringView("none")), list, unset})
        EXPECT_FALSE(value.toScalar().isValid()) << shape(value);
    EXPECT_FALSE(unset.toVariant().isValid());
    EXPECT_TRUE(root.member(QLatin1StringView("none")).toVariant().isNull());
    EXPECT_EQ(root.elements().size(), 4);
}

// Bytes that end where an unreadable page begins, as bytes another owner
// hands over may: with no room past their end they are read by copy, so the
// parser, which reads past the end of what it parses where it lies, never
// touches the page.
TEST(JsonValue, BytesWithoutRoomPastTheirEndAreReadByCopy)
{
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    auto *pages =
        static_cast<char *>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    for (const Case &c : {Case{R"({"name":"途笺"})", R"({name:"途笺"})"}, Case{R"(["a",1])", R"(["a",i1])"},
                          Case{R"("a")", R"("a")"}, Case{R"(["a")", "undefined"}}) {
        char *at = pages + page - c.json.size();
        std::copy(c.json.begin(), c.json.end(), at);
        EXPECT_EQ(shape(JsonValue::parse(QByteArray::fromRawData(at, qsizetype(c.json.size())))), c.expected) << c.json;
    }
    munmap(pages, 2 * page);
}

// A thread keeps the buffers of its last document for the next one, but only
// up to a size: those a document of 40 MiB grew (its copy of the text, its
// strings) go back to the system with it.
TEST(JsonValue, TheBuffersOfALargeDocumentGoBackToTheSystem)
{
    double grownMiB = 0;
    std::thread reader([&grownMiB] {
        const double before = residentMiB();
        {
            const QByteArray text = "[\"" + QByteArray(40 * 1024 * 1024, 'x') + "\"]";
            const JsonValue document = JsonValue::parse(text);
            EXPECT_EQ(document.elements().size(), 1);
        }
        grownMiB = residentMiB() - before;
    });
    reader.join();
    EXPECT_LT(grownMiB, 16);
}
