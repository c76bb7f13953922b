#pragma once

#include "platform/foundation/JsonValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform::foundation {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform::foundation

// How the server's records read their JSON and keep their fields in keyed
// archives. A record's optional number is a QVariant (invalid when absent, so
// it reads as 0 and prints as "(null)"); an optional text is a QString, null
// when absent.
class RecordFields {
public:
    using JsonValue = platform::foundation::JsonValue;
    // Whether a record read from an answer is kept; null keeps every one.
    template <class Record>
    using Keep = bool (*)(const Record &record);

    // The values that are records in an answer: "data" when present, then an
    // array's elements, an object's `listMember` elements (none when that
    // member is not an array), or the object itself.
    static QList<JsonValue> replyValues(const JsonValue &root, QLatin1StringView listMember);
    // replyValues, keeping only the objects.
    static QList<JsonValue> replyObjects(const JsonValue &root, QLatin1StringView listMember);

    // One record per object of an answer (see replyObjects) that `keep`
    // keeps, read with the open-API client's responseDocument.
    template <class Record>
    static QList<std::shared_ptr<Record>> parseReply(const QByteArray &reply, QLatin1StringView listMember,
                                                     Keep<Record> keep = nullptr)
    {
        return parseReply<Record>(answerDocument(reply), listMember, keep);
    }
    template <class Record>
    static QList<std::shared_ptr<Record>> parseReply(const JsonValue &root, QLatin1StringView listMember,
                                                     Keep<Record> keep = nullptr)
    {
        const QList<JsonValue> objects = replyObjects(root, listMember);
        QList<std::shared_ptr<Record>> records;
        records.reserve(objects.size());
        for (const JsonValue &object : objects) {
            auto record = std::make_shared<Record>(object);
            if (!keep || keep(*record))
                records.append(std::move(record));
        }
        return records;
    }

    // The object itself, or its `wrapper` member when it has one (undefined
    // when that member is not an object).
    static JsonValue unwrapped(const JsonValue &object, QLatin1StringView wrapper);

    static bool isNumberOrText(const QVariant &value);

    // A number or text member as qint64 (leading-integer rule); 0 otherwise.
    static qint64 integer(const JsonValue &object, QLatin1StringView key);
    // integer, saturated to 32 bits rather than wrapped.
    static qint32 integer32(const JsonValue &object, QLatin1StringView key);
    // A number or text member as qint64 (leading-integer rule); absent otherwise.
    static QVariant integerOrAbsent(const JsonValue &object, QLatin1StringView key);
    // A number or text member as double; absent otherwise.
    static QVariant realOrAbsent(const JsonValue &object, QLatin1StringView key);
    // A text member; a number as its decimal text; null otherwise.
    static QString text(const JsonValue &object, QLatin1StringView key);
    static QString text(const QVariantMap &object, const QString &key);
    // A text member split at every ","; empty (absent) when it is not text.
    static QStringList splitIds(const JsonValue &object, QLatin1StringView key);

    // Archiving: absent values leave the key out; reading keeps only values
    // of the field's kind.
    static void encodeText(platform::foundation::KeyedArchiver &archiver, const QString &value, const QString &key);
    static void encodeTextList(platform::foundation::KeyedArchiver &archiver, const QStringList &value,
                               const QString &key);
    static void encodeNumber(platform::foundation::KeyedArchiver &archiver, const QVariant &value, const QString &key);
    static QString decodeText(platform::foundation::KeyedUnarchiver &unarchiver, const QString &key);
    static QVariant decodeNumber(platform::foundation::KeyedUnarchiver &unarchiver, const QString &key);
    static QStringList decodeTextList(platform::foundation::KeyedUnarchiver &unarchiver, const QString &key);

    // A record's plain fields, each archived under its own key and read
    // from a JSON key (null: the record reads that field itself).
    template <class Record>
    struct TextField {
        QString archiveKey;
        QLatin1StringView jsonKey;
        QString Record::*member;
    };
    template <class Record>
    struct IntegerField {
        QString archiveKey;
        QLatin1StringView jsonKey;
        QVariant Record::*member;
    };

    template <class Record, class Texts, class Integers>
    static void readJson(Record &record, const JsonValue &json, const Texts &texts, const Integers &integers)
    {
        for (const auto &field : texts) {
            if (!field.jsonKey.isNull())
                record.*field.member = text(json, field.jsonKey);
        }
        for (const auto &field : integers) {
            if (!field.jsonKey.isNull())
                record.*field.member = integerOrAbsent(json, field.jsonKey);
        }
    }

    template <class Record, class Texts, class Numbers>
    static void encodeFields(const Record &record, platform::foundation::KeyedArchiver &archiver, const Texts &texts,
                             const Numbers &numbers)
    {
        for (const auto &field : texts)
            encodeText(archiver, record.*field.member, field.archiveKey);
        for (const auto &field : numbers)
            encodeNumber(archiver, record.*field.member, field.archiveKey);
    }

    template <class Record, class Texts, class Numbers>
    static void decodeFields(Record &record, platform::foundation::KeyedUnarchiver &unarchiver, const Texts &texts,
                             const Numbers &numbers)
    {
        for (const auto &field : texts)
            record.*field.member = decodeText(unarchiver, field.archiveKey);
        for (const auto &field : numbers)
            record.*field.member = decodeNumber(unarchiver, field.archiveKey);
    }

private:
    static JsonValue answerDocument(const QByteArray &reply);
};
