#pragma once

#include <QByteArray>
#include <QJsonParseError>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// A JSON document read once into a flat list of nodes that point into its
// bytes; texts and numbers are read only when asked for. Large answers read
// this way in a fraction of the time that QJsonDocument and QJsonObject
// lookups take. It accepts exactly the documents QJsonDocument::fromJson
// accepts (an object or array at the top) and its values read as Qt's do.
//
// Values refer to their document: the document must outlive them.
class FlatJson {
public:
    class Value;

    // An invalid document (root() is undefined) when the bytes are not JSON;
    // `error`, when given, then tells why and where.
    static FlatJson parse(const QByteArray &bytes, QJsonParseError *error = nullptr);

    bool isValid() const { return !m_nodes.empty(); }
    Value root() const;

private:
    struct Node;
    class Parser;

    QByteArray m_bytes;
    std::vector<Node> m_nodes;
};

class FlatJson::Value {
public:
    enum class Kind : quint8 { Undefined, Null, Bool, Integer, Real, String, Array, Object };

    Value() = default;

    Kind kind() const;
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }

    // An object's member (the last one, when a key repeats); undefined when
    // absent or when this is not an object.
    Value member(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const;
    // An array's elements, or an object's member values, in order.
    QList<Value> elements() const;

    // A string's text; null for anything else.
    QString toString() const;
    // A boolean, number (qint64 or double, as Qt reads it) or string as a
    // QVariant; invalid for anything else.
    QVariant toScalar() const;
    // The whole value as QJsonValue::toVariant gives it (objects as
    // QVariantMap, arrays as QVariantList, null as a nullptr QVariant).
    QVariant toVariant() const;

private:
    friend class FlatJson;
    Value(const FlatJson *document, qsizetype index) : m_document(document), m_index(index) {}

    const Node &node() const;
    qsizetype next() const;

    const FlatJson *m_document = nullptr;
    qsizetype m_index = 0;
};

// A string's bytes lie between `begin` and `end` (the closing quote). A
// container's descendants follow it up to `end`; an object's as key node,
// value node pairs, its keys linked from the last one backwards, so that a
// lookup finds the value that Qt keeps for a repeated key first.
struct FlatJson::Node {
    explicit Node(Value::Kind kind) : kind(kind) {}

    Value::Kind kind;
    bool escaped = false;  // a string with escape sequences
    quint32 sample = 0;    // a key without escapes: see keySample()
    union {
        qsizetype begin = 0;
        qsizetype lastKey; // an object's: its own index when it has no members
    };
    qsizetype end = 0;
    union {
        qint64 integer = 0;
        double real;
        bool boolean;
        qsizetype count;       // a container's elements (an object's members)
        qsizetype previousKey; // a key's: its object's index for the first key
    };
};
