#pragma once

#include "platform/foundation/KeyedCoding.h"
#include "platform/foundation/PropertyList.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <plist/plist.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::foundation {

class BinaryPlistReader;

// Reads what KeyedArchiver writes. Record classes are made only from the
// caller's table of classes expected in that archive; anything else (an
// unknown class, a damaged file, a wrong layout, a reference cycle) makes the
// whole archive read as nothing, never a partial graph.
class KeyedUnarchiver {
public:
    using Factory = std::function<KeyedObject()>;
    using Classes = QHash<QString, Factory>;

    // The table for records of the given types (default-constructible).
    template <class... T>
    static Classes classesOf()
    {
        Classes classes;
        (classes.insert(T().className(), [] { return KeyedObject(std::make_shared<T>()); }), ...);
        return classes;
    }

    // The root object; an invalid QVariant when the data is not such an archive.
    static QVariant unarchiveObject(const QByteArray &data, const Classes &classes);
    static QVariant unarchiveObjectWithFile(const QString &path, const Classes &classes);
    // For an archive whose root is a list, read once: hands the list's first
    // count items to firstItems as soon as they are decoded (fewer when the
    // list is shorter; none when the root is not a list or they do not read),
    // then returns the root object as unarchiveObjectWithFile does. Called
    // exactly once, firstItems may see items of an archive that is damaged
    // further on and so reads as nothing.
    static QVariant unarchiveListWithFile(const QString &path, const Classes &classes, qsizetype count,
                                          const std::function<void(const QVariantList &)> &firstItems);

    // The record a graph value holds, when it is a T.
    template <class T>
    static std::shared_ptr<T> record(const QVariant &value)
    {
        if (value.metaType() != QMetaType::fromType<KeyedObject>())
            return nullptr;
        return std::dynamic_pointer_cast<T>(value.value<KeyedObject>());
    }

    // The T records of a list value, in order; other elements are skipped.
    template <class T>
    static QList<std::shared_ptr<T>> records(const QVariant &list)
    {
        QList<std::shared_ptr<T>> result;
        for (const QVariant &item : list.toList()) {
            if (auto typed = record<T>(item))
                result.append(typed);
        }
        return result;
    }

    // For KeyedCoding::decode: values of the record being read. A missing key
    // gives an invalid QVariant (decodeInt: 0).
    QVariant decodeObject(const QString &key);
    qint64 decodeInt(const QString &key);

private:
    static QVariant unarchive(plist_t archive, const Classes &classes);
    // A binary file's list's first items, touching only their objects; what
    // they decoded goes to decoded (by uid), for the whole to go on from.
    static QVariantList firstItemsLazily(const BinaryPlistReader &reader, const Classes &classes, qsizetype count,
                                         std::vector<QVariant> &decoded);

    // A member of a record's entry: its key node and its value.
    struct Member {
        plist_t key;
        plist_t value;
    };
    // The record being decoded. Its members are listed once: libplist finds
    // a dictionary item only by comparing every key before it. decode()
    // mostly asks for members in the order encode() wrote them, so a lookup
    // starts after the member found last.
    struct Record {
        std::vector<Member> members;
        size_t next = 0;
    };

    KeyedUnarchiver(plist_t objects, const Classes &classes);
    // Objects decoded from the file as they are first asked for.
    KeyedUnarchiver(const BinaryPlistReader &reader, std::vector<quint64> objectIndexes, const Classes &classes);

    QVariant objectAt(plist_t uidNode);
    QVariantList firstItemsOfList(plist_t uidNode, qsizetype count);
    QVariant decodeEntry(plist_t entry);
    QVariant decodeClassed(plist_t entry, const QString &className);
    QVariant decodeRecord(plist_t entry, const Factory &factory);
    QVariant decodeArray(plist_t entry);
    QVariant decodeDictionary(plist_t entry);
    QVariant decodeDate(plist_t entry);
    QVariant decodeIndexSet(plist_t entry);
    QVariantList objectsOf(plist_t array);
    QString classNameOf(plist_t entry);
    // The "$objects" item uid (nullptr, failing, when it does not read).
    plist_t objectEntry(size_t uid);
    QVariant fail();
    // The record's value under key (nullptr when there is none).
    plist_t itemFor(const QString &key) const;

    // The items of "$objects", listed once: libplist finds an item by index
    // only by walking the list from its start.
    std::vector<plist_t> objects_;
    // When reading lazily: the file, where each item lies in it, and the
    // trees decoded so far.
    const BinaryPlistReader *reader_ = nullptr;
    std::vector<quint64> objectIndexes_;
    std::vector<PlistPtr> loaded_;
    // By uid; invalid until that object is decoded (a decoded object is
    // never invalid: a failure fails the whole archive).
    std::vector<QVariant> decoded_;
    std::vector<bool> inProgress_;
    const Classes &classes_;
    // Records nest; levels keep their capacity for the next record. Lookups
    // move their cursors.
    mutable std::vector<Record> records_;
    size_t recordDepth_ = 0;
    qsizetype depth_ = 0;
    mutable std::string keyBuffer_;
    bool failed_ = false;
};

} // namespace platform::foundation
