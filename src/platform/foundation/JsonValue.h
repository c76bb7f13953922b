#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <memory>

namespace platform::foundation {

// A value of a JSON document read with simdjson. Every value shares its
// document, so a value stays readable after the bytes and the first value are
// gone. Texts stay in the document until a caller asks for them, and what is
// decoded of one is bounded (TextBound): a record keeps no more of a text than
// a screen shows.
//
// The rules: bytes that are not JSON give an undefined value; integers read as
// qint64 and other numbers (an integer past qint64 too) as double; a repeated
// key gives its last value.
class JsonValue {
public:
    enum class Kind : quint8 { Undefined, Null, Bool, Integer, Real, String, Array, Object };

    JsonValue() = default;

    // The document's root; undefined when the bytes are not JSON, and then
    // `error`, when given, tells why. A leading byte-order mark is skipped.
    static JsonValue parse(const QByteArray &bytes, QString *error = nullptr);

    Kind kind() const;
    bool isUndefined() const { return !document_; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }

    // An object's member (the last one, when a key repeats); undefined when
    // absent or when this is not an object.
    JsonValue member(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const { return !member(key).isUndefined(); }
    // An array's elements, or an object's member values, in order.
    QList<JsonValue> elements() const;

    // A string's text, bounded as TextBound bounds outside text (only that
    // much of it is decoded); null for anything else.
    QString toString() const;
    // A boolean, number (qint64 or double) or string; invalid for anything else.
    QVariant toScalar() const;
    // The whole value: objects as QVariantMap, arrays as QVariantList, null as
    // a nullptr QVariant, undefined as an invalid QVariant.
    QVariant toVariant() const;

private:
    struct Document;
    // A simdjson element, kept as its bytes so that its header (large and slow
    // to compile) stays out of every file that reads JSON.
    using Element = std::array<std::byte, 16>;

    JsonValue(std::shared_ptr<const Document> document, const Element &element);

    std::shared_ptr<const Document> document_;
    Element element_{};
};

} // namespace platform::foundation
