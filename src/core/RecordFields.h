#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform::foundation {
class KeyedArchiver;
class KeyedUnarchiver;
}

// How the server's records read their JSON and keep their fields in keyed
// archives. A record's optional number is a QVariant (invalid when absent, so
// it reads as 0 and prints as "(null)"); an optional text is a QString, null
// when absent.
class RecordFields {
public:
    // The JSON values that are records in an answer (read with the open-API
    // client's responseJSON): "data" when present,
    // then an array's elements, an object's `listMember` elements (none
    // when that member is not an array), or the object itself. Only objects
    // are kept.
    static QVariantList replyObjects(const QByteArray &reply, const QString &listMember);

    // One record per object of an answer (see replyObjects).
    template <class Record>
    static QList<std::shared_ptr<Record>> parseReply(const QByteArray &reply, const QString &listMember)
    {
        QList<std::shared_ptr<Record>> records;
        for (const QVariant &object : replyObjects(reply, listMember))
            records.append(std::make_shared<Record>(object.toMap()));
        return records;
    }

    // The object itself, or its `wrapper` member when it has one.
    static QVariantMap unwrapped(const QVariantMap &object, const QString &wrapper);

    static bool isNumberOrText(const QVariant &value);

    // A number or text member as qint64 (leading-integer rule); absent otherwise.
    static QVariant integerOrAbsent(const QVariantMap &object, const QString &key);
    // A number or text member as double; absent otherwise.
    static QVariant realOrAbsent(const QVariantMap &object, const QString &key);
    // A text member; a number as its decimal text; null otherwise.
    static QString text(const QVariantMap &object, const QString &key);
    // A text member split at every ","; empty (absent) when it is not text.
    static QStringList splitIds(const QVariantMap &object, const QString &key);

    // Archiving: absent values leave the key out; reading keeps only values
    // of the field's kind.
    static void encodeText(platform::foundation::KeyedArchiver &archiver, const QString &value, const QString &key);
    static void encodeTextList(platform::foundation::KeyedArchiver &archiver, const QStringList &value, const QString &key);
    static void encodeNumber(platform::foundation::KeyedArchiver &archiver, const QVariant &value, const QString &key);
    static QString decodeText(platform::foundation::KeyedUnarchiver &unarchiver, const QString &key);
    static QVariant decodeNumber(platform::foundation::KeyedUnarchiver &unarchiver, const QString &key);
    static QStringList decodeTextList(platform::foundation::KeyedUnarchiver &unarchiver, const QString &key);

    // A record's plain fields, each archived under its own key and read
    // from a JSON key (none: the record reads that field itself).
    template <class Record>
    struct TextField {
        const char *archiveKey;
        const char *jsonKey;
        QString Record::*member;
    };
    template <class Record>
    struct IntegerField {
        const char *archiveKey;
        const char *jsonKey;
        QVariant Record::*member;
    };

    template <class Record, class Texts, class Integers>
    static void readJson(Record &record, const QVariantMap &json, const Texts &texts, const Integers &integers)
    {
        for (const auto &field : texts) {
            if (field.jsonKey)
                record.*field.member = text(json, QLatin1String(field.jsonKey));
        }
        for (const auto &field : integers) {
            if (field.jsonKey)
                record.*field.member = integerOrAbsent(json, QLatin1String(field.jsonKey));
        }
    }

    template <class Record, class Texts, class Numbers>
    static void encodeFields(const Record &record, platform::foundation::KeyedArchiver &archiver,
                             const Texts &texts, const Numbers &numbers)
    {
        for (const auto &field : texts)
            encodeText(archiver, record.*field.member, QLatin1String(field.archiveKey));
        for (const auto &field : numbers)
            encodeNumber(archiver, record.*field.member, QLatin1String(field.archiveKey));
    }

    template <class Record, class Texts, class Numbers>
    static void decodeFields(Record &record, platform::foundation::KeyedUnarchiver &unarchiver,
                             const Texts &texts, const Numbers &numbers)
    {
        for (const auto &field : texts)
            record.*field.member = decodeText(unarchiver, QLatin1String(field.archiveKey));
        for (const auto &field : numbers)
            record.*field.member = decodeNumber(unarchiver, QLatin1String(field.archiveKey));
    }
};
