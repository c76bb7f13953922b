/*
 * Checks FlatJson's parser against QJsonDocument on the same bytes: both must agree on validity,
 * on whether an error is reported, and on the kind and value of every node. readsLikeQt parses
 * with both, then sameTree walks Qt's tree, descending through sameArray and sameObject. It
 * compares each node with FlatJson's kind, elements, member, toString and toScalar accessors,
 * building a path such as $.data[0].name for failure messages. The tests feed it tables of number,
 * string and structure edge cases, nesting around a depth of 1024, and random byte edits of a
 * sample answer. A last test checks how Value answers questions that do not fit its kind.
 */
#include "core/FlatJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string_view>

using namespace std::string_view_literals;
using Kind = FlatJson::Value::Kind;

namespace {

// The table is indexed by the enum's value, so it must list Kind's enumerators in their
// declaration order.
const char *kindName(Kind kind)
{
    static const char *const names[] = {"Undefined", "Null", "Bool", "Integer", "Real", "String", "Array", "Object"};
    return names[int(kind)];
}

// Qt keeps numbers that are whole and fit a qint64 as integers; toVariant() shows which.
Kind kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return Kind::Null;
    case QJsonValue::Bool: return Kind::Bool;
    case QJsonValue::Double:
        // FlatJson must make the same integer-or-real split Qt makes, or sameTree reports a kind
        // mismatch.
        return value.toVariant().metaType() == QMetaType::fromType<qlonglong>() ? Kind::Integer : Kind::Real;
    case QJsonValue::String: return Kind::String;
    case QJsonValue::Array: return Kind::Array;
    case QJsonValue::Object: return Kind::Object;
    case QJsonValue::Undefined: break;
    }
    return Kind::Undefined;
}

// Percent-encoded so that a failing document can be pasted back into a table.
std::string show(const QByteArray &bytes)
{
    // The first argument lists characters left unencoded, so the JSON punctuation stays readable
    // while control bytes, NULs and non-ASCII bytes become %XX.
    return '"' + bytes.toPercentEncoding(" []{}:,\"\\+").toStdString() + '"';
}

// Prints the type name before the value, so a qint64 7 and a double 7 read differently.
std::string show(const QVariant &value)
{
    return std::string(value.metaType().name() ? value.metaType().name() : "invalid") + ' '
        + value.toString().toStdString();
}

// Lists UTF-16 code units in hex, so lone surrogates show; the "null:" prefix tells a null QString
// from an empty one.
std::string codeUnits(const QString &text)
{
    std::string units = text.isNull() ? "null:" : "";
    for (QChar unit : text)
        units += ' ' + QString::number(unit.unicode(), 16).toStdString();
    return units;
}

// Doubles compare by bits so that a sign or rounding difference shows.
bool sameScalar(const QVariant &a, const QVariant &b)
{
    // Differing types fail at once, so qint64 7 does not match double 7.
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType() == QMetaType::fromType<double>())
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    return a == b;
}

// Declared ahead because sameArray and sameObject recurse through sameTree.
testing::AssertionResult sameTree(const FlatJson::Value &flat, const QJsonValue &qt, const std::string &path);

testing::AssertionResult sameArray(const FlatJson::Value &flat, const QJsonArray &qt, const std::string &path)
{
    const QList<FlatJson::Value> elements = flat.elements();
    // The counts are checked first, so the loop can index both sides safely; the first differing
    // element ends the walk.
    if (elements.size() != qt.size())
        return testing::AssertionFailure() << path << ": " << elements.size() << " elements, Qt has " << qt.size();
    for (qsizetype i = 0; i < qt.size(); ++i) {
        if (auto same = sameTree(elements[i], qt[i], path + '[' + std::to_string(i) + ']'); !same)
            return same;
    }
    return testing::AssertionSuccess();
}

// Repeated keys stay in elements() while Qt keeps only the last, so only a lower bound on the count holds.
testing::AssertionResult sameObject(const FlatJson::Value &flat, const QJsonObject &qt, const std::string &path)
{
    if (flat.elements().size() < qt.size())
        return testing::AssertionFailure() << path << ": " << flat.elements().size() << " members, Qt has " << qt.size();
    for (auto it = qt.begin(); it != qt.end(); ++it) {
        const QString key = it.key();
        // member() takes a QLatin1StringView, so keys with characters above U+00FF cannot be asked
        // for and are skipped.
        if (std::any_of(key.begin(), key.end(), [](QChar c) { return c.unicode() > 0xff; }))
            continue;
        const QByteArray latin1 = key.toLatin1();
        // The view refers to latin1, which lives until the end of this iteration.
        const QLatin1StringView name(latin1);
        const std::string memberPath = path + '.' + key.toStdString();
        // Checked before member() so that a missing key is reported as such rather than as an
        // Undefined kind.
        if (!flat.contains(name))
            return testing::AssertionFailure() << memberPath << ": missing";
        if (auto same = sameTree(flat.member(name), it.value(), memberPath); !same)
            return same;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult sameTree(const FlatJson::Value &flat, const QJsonValue &qt, const std::string &path)
{
    const Kind kind = kindOf(qt);
    // A kind mismatch is reported before any value comparison, because the accessors of the wrong
    // kind would give empty answers.
    if (flat.kind() != kind)
        return testing::AssertionFailure() << path << ": " << kindName(flat.kind()) << ", Qt reads " << kindName(kind);
    switch (kind) {
    case Kind::Array: return sameArray(flat, qt.toArray(), path);
    case Kind::Object: return sameObject(flat, qt.toObject(), path);
    case Kind::String:
        // Strings are compared code unit by code unit first, then fall through so that toScalar
        // must carry the same string.
        if (flat.toString() != qt.toString())
            return testing::AssertionFailure() << path << ": units" << codeUnits(flat.toString()) << ", Qt reads"
                                               << codeUnits(qt.toString());
        [[fallthrough]];
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Real:
        if (!sameScalar(flat.toScalar(), qt.toVariant()))
            return testing::AssertionFailure() << path << ": " << show(flat.toScalar()) << ", Qt reads "
                                               << show(qt.toVariant());
        break;
    case Kind::Null:
    case Kind::Undefined: break;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult readsLikeQt(const QByteArray &bytes)
{
    QJsonParseError qtError;
    const QJsonDocument qt = QJsonDocument::fromJson(bytes, &qtError);
    const bool qtValid = qtError.error == QJsonParseError::NoError;
    QJsonParseError error;
    const FlatJson flat = FlatJson::parse(bytes, &error);
    // FlatJson must match Qt both in isValid() and in whether it fills in an error, so a parse
    // that is rejected silently also fails.
    if (flat.isValid() != qtValid || (error.error == QJsonParseError::NoError) != qtValid) {
        return testing::AssertionFailure() << show(bytes) << ": Qt "
                                           << (qtValid ? "accepts" : "rejects (" + qtError.errorString().toStdString() + ')')
                                           << ", FlatJson " << (flat.isValid() ? "accepts" : "rejects")
                                           << " and reports " << error.errorString().toStdString();
    }
    if (!qtValid) {
        // A rejected document must leave no partial tree behind.
        if (flat.root().kind() != Kind::Undefined)
            return testing::AssertionFailure() << show(bytes) << ": invalid document has a root";
        return testing::AssertionSuccess();
    }
    // A valid document here is an array or an object, so the root is wrapped as whichever one Qt
    // read.
    const QJsonValue qtRoot = qt.isArray() ? QJsonValue(qt.array()) : QJsonValue(qt.object());
    if (auto same = sameTree(flat.root(), qtRoot, "$"); !same)
        return same << " in " << show(bytes);
    // toVariant() is compared over the whole tree as well, which also covers repeated keys
    // collapsing to the last one.
    if (flat.root().toVariant() != qt.toVariant())
        return testing::AssertionFailure() << show(bytes) << ": toVariant() differs from Qt's";
    return testing::AssertionSuccess();
}

void expectAllReadLikeQt(std::initializer_list<std::string_view> documents)
{
    for (std::string_view document : documents)
        EXPECT_TRUE(readsLikeQt(QByteArray(document.data(), qsizetype(document.size()))));
}

// For example, depth 2 with "[", "" and "]" gives "[[]]".
QByteArray nested(int depth, const QByteArray &open, const QByteArray &inner, const QByteArray &close)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

} // namespace

TEST(FlatJson, ReadsNumbersAsQtDoes)
{
    // The tables list no expected outcome; Qt's reading of each document is the expectation.
    expectAllReadLikeQt({
        // Forms Qt's number scanner lets through or turns away.
        R"([.5])", R"([-.5])", R"([1.])", R"([1.0])", R"([1.5E+2])", R"([12.5])", R"([1e3])", R"([-1.25e-2])",
        R"([0.1])", R"([1e])", R"([1e+])", R"([-])", R"([+1])", R"([.])", R"([0.0e])", R"([1.e5])", R"([-e5])",
        R"([NaN])", R"([Infinity])",
        // Range ends: subnormals, underflow, overflow and the qint64 limits.
        R"([5e-324])", R"([1e-310])", R"([1e-400])", R"([0e-400])", R"([1e400])", R"([1.7976931348623157e308])",
        R"([-0])", R"([-0.0])", R"([-0e5])", R"([9223372036854775807])", R"([9223372036854775808])",
        R"([-9223372036854775808])", R"([-9223372036854775809])", R"([9223372036854775807.0])",
        R"([9007199254740993])", R"([123456789012345678901234567890])", R"([1e18])", R"([1e19])",
    });
}

TEST(FlatJson, ReadsStringsAsQtDoes)
{
    expectAllReadLikeQt({
        // Escapes, including surrogates Qt keeps as lone code units.
        R"(["\ud800"])", R"(["\ud800\udc00"])", R"(["\udc00"])", R"(["\ud800x"])", R"(["\ud800\u0041"])",
        R"(["\uDBFF\uDFFF"])", R"(["a\xb"])", R"(["\/"])", R"(["\u0000"])", R"(["\u00e9"])",
        R"(["\b\f\n\r\t\"\\"])", R"(["\u12"])", R"(["\uZZZZ"])", R"(["\"])", "[\"\\\xC3\xA9\"]",
        // Raw bytes: controls pass, malformed UTF-8 does not.
        "[\"\x01\"]", "[\"a\0b\"]"sv, "[\"\x7F\"]", "[\"\t\"]", "[\"\xEF\xBF\xBE\"]", "[\"\xE4\xB8\xAD\xE6\x96\x87\"]",
        "[\"\xF0\x9F\x98\x80\"]", "[\"\xC0\x80\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xE4\xB8\"]",
        "[\"\x80\"]", "[\"\xFF\"]", R"(["abc)",
        // Keys: escaped, Latin-1, repeated (the last one wins) and prefixes of each other.
        R"({"\u0069d":7,"a\/b":1})", R"({"\u00e9":1,"é":2})", R"({"a":1,"ab":2,"b":{"a":3}})",
        R"({"ab":1,"a":2})", R"({"a":{"x":1},"a":[2]})", R"({"":0})",
    });
}

TEST(FlatJson, ReadsStructureAsQtDoes)
{
    expectAllReadLikeQt({
        R"([00])", R"([01])", R"([0x10])", R"([1 2])", R"([1,])", R"([,1])", R"([1,,2])", R"({"a"})", R"({1:2})",
        R"({'a':1})", R"({"a" 1})", R"({"a"::1})", R"({"a":1,})", R"({,"a":1})", R"([1:2])", R"(["a" "b"])",
        R"([1,2)", R"({"a":1)", R"([1]])", R"([tru])", R"([nul])", R"([True])", R"([true false])",
        R"([null,true,false])", R"({"a":1,"a":2})", R"({"a":[1,{"b":null}],"c":{}})", R"([[],{},[[]]])",
        R"({})", R"([])", R"( [] )", "\xEF\xBB\xBF[]", "\xEF\xBB\xBF", "\xEF\xBB[]", "\xEF\xBB\xBF\xEF\xBB\xBF[]",
        "[]\0"sv, R"([] [])", R"([]x)", R"(1)", R"("x")", R"(true)", R"(null)", "",
        // Only space, tab, CR and LF separate tokens.
        "[\f]", "[\v]", "\f[]", "[1\v]", "[\t\r\n 1 ]", R"( { "a" : 1 , "b" : [ ] } )",
    });
}

TEST(FlatJson, AcceptsNestingToQtsDepthLimit)
{
    // Both sides of Qt's limit are tried, so FlatJson must accept the same deepest document and
    // reject the next.
    for (int depth : {1024, 1025}) {
        EXPECT_TRUE(readsLikeQt(nested(depth, "[", "", "]"))) << depth;
        EXPECT_TRUE(readsLikeQt(nested(depth, R"({"a":)", "1", "}"))) << depth;
        // depth - 1 objects around an empty array reach the same nesting depth as the line above,
        // with an array innermost.
        EXPECT_TRUE(readsLikeQt(nested(depth - 1, R"({"a":)", "[]", "}"))) << depth;
    }
}

TEST(FlatJson, ReadsMutatedAnswersAsQtDoes)
{
    const QByteArray sample = R"({"status":1,"data":[
        {"id":1234,"name":"东京","enname":"Tokyo","cover":"http:\/\/h\/c\/1234.jpg","size":12.5,
         "download":1e3,"offset":-0,"brief":"\u4e2d\u6587 \"quoted\"\n","tags":[],"author":null,"free":true,
         "pad_guide":{"file":"http:\/\/h\/z.zip","update_time":"1370000001"}},
        {"id":15,"name":"大阪","size":3,"ratio":-1.25E-2,"tags":["a","b"],"free":false,"pad_guide":{}}
    ]})";
    // The sample must be valid before editing, or the edits would test nothing.
    ASSERT_TRUE(QJsonDocument::fromJson(sample).isObject());

    static const char significant[] = "{}[]:,\"\\ \t\n0123456789.eE+-utfnlrsa";
    // A fixed seed makes the sweep repeat the same edits on every run.
    std::mt19937 random(20240517);
    // Returns a value in [0, bound).
    const auto below = [&](qsizetype bound) { return std::uniform_int_distribution<qsizetype>(0, bound - 1)(random); };
    const auto byte = [&]() {
        // One byte in four is fully random; the others come from the bytes that matter to JSON,
        // with sizeof - 1 leaving out the array's terminating NUL.
        return below(4) == 0 ? char(below(256)) : significant[below(sizeof significant - 1)];
    };
    const auto mutate = [&](QByteArray &bytes) {
        // The position can equal the size, so inserting or truncating at the end is possible; a
        // replacement there is skipped and a removal there removes nothing.
        const qsizetype at = below(bytes.size() + 1);
        switch (below(4)) {
        case 0: if (at < bytes.size()) bytes[at] = byte(); break;
        case 1: bytes.remove(at, 1); break;
        case 2: bytes.insert(at, byte()); break;
        default: bytes.truncate(at); break;
        }
    };

    int valid = 0;
    int mismatches = 0;
    // The sweep stops after 10 mismatches to keep the output readable.
    for (int i = 0; i < 4000 && mismatches < 10; ++i) {
        QByteArray bytes = sample;
        // Each copy of the sample gets one or two edits.
        for (qsizetype edits = 1 + below(2); edits > 0; --edits)
            mutate(bytes);
        const auto same = readsLikeQt(bytes);
        EXPECT_TRUE(same) << "iteration " << i;
        mismatches += same ? 0 : 1;
        valid += QJsonDocument::fromJson(bytes).isNull() ? 0 : 1;
    }
    // The sweep must reach both outcomes to test anything.
    EXPECT_GT(valid, 0);
    // At least one edited document must still be valid and at least one invalid, or one side of
    // the comparison went unexercised.
    EXPECT_LT(valid, 4000);
}

TEST(FlatJson, AnswersQuestionsThatDoNotFitTheValue)
{
    const FlatJson document = FlatJson::parse(R"({"\u0069d":7,"list":[1,"x"],"none":null,"empty":{}})");
    const FlatJson::Value root = document.root();
    // The key is written escaped in the document, so the lookup must match the decoded key.
    const FlatJson::Value id = root.member(QLatin1StringView("id"));
    EXPECT_EQ(id.toScalar(), QVariant(qint64(7)));
    // A prefix of a key is not a match.
    EXPECT_FALSE(root.contains(QLatin1StringView("i")));
    EXPECT_EQ(root.member(QLatin1StringView("missing")).kind(), Kind::Undefined);

    const FlatJson::Value list = root.member(QLatin1StringView("list"));
    const FlatJson::Value string = list.elements().value(1);
    const FlatJson::Value unset;
    // member() and contains() on an array, a string, an integer or a default Value give Undefined
    // and false rather than failing.
    for (const FlatJson::Value &value : {list, string, id, unset}) {
        EXPECT_EQ(value.member(QLatin1StringView("x")).kind(), Kind::Undefined) << kindName(value.kind());
        EXPECT_FALSE(value.contains(QLatin1StringView("x"))) << kindName(value.kind());
    }
    for (const FlatJson::Value &value : {string, id, unset})
        EXPECT_TRUE(value.elements().isEmpty()) << kindName(value.kind());
    // toString() gives a null QString, not just an empty one, for anything that is not a string,
    // objects included.
    for (const FlatJson::Value &value : {list.elements().value(0), id, root, unset})
        EXPECT_TRUE(value.toString().isNull()) << kindName(value.kind());
    // toScalar() is invalid for null, for containers and for an unset Value.
    for (const FlatJson::Value &value : {root.member(QLatin1StringView("none")), list,
                                         root.member(QLatin1StringView("empty")), unset})
        EXPECT_FALSE(value.toScalar().isValid()) << kindName(value.kind());

    // Keys whose lengths differ by 256 but share first, middle and last bytes.
    const QByteArray longKey = "a" + QByteArray(128, 'x') + "b" + QByteArray(127, 'x') + "b";
    const FlatJson shortKeyed = FlatJson::parse(R"({"ab":1})");
    const FlatJson longKeyed = FlatJson::parse("{\"" + longKey + "\":2}");
    EXPECT_FALSE(shortKeyed.root().contains(QLatin1StringView(longKey)));
    EXPECT_FALSE(longKeyed.root().contains(QLatin1StringView("ab")));
    EXPECT_EQ(longKeyed.root().member(QLatin1StringView(longKey)).toScalar(), QVariant(qint64(2)));

    QJsonParseError error;
    // A failed parse still returns an object, whose root is Undefined, while the error is filled
    // in.
    const FlatJson invalid = FlatJson::parse("[1,", &error);
    EXPECT_FALSE(invalid.isValid());
    EXPECT_NE(error.error, QJsonParseError::NoError);
    EXPECT_EQ(invalid.root().kind(), Kind::Undefined);
}
