#pragma once

#include "platform/foundation/BinaryPlistWriter.h"
#include "platform/foundation/KeyedCoding.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <vector>

namespace platform::foundation {

// Writes an object graph as a keyed archive: a binary property list with
// "$archiver", "$version", "$top" {"root"} and "$objects" ("$null" first),
// each non-scalar object naming its class through a "$class" entry.
//
// A graph is a QVariant of: records (see KeyedCoding), QVariantList or
// QStringList (NSArray), QVariantMap (NSDictionary), QString, bool, integers,
// doubles, QByteArray, QDateTime (NSDate) and IndexSet (NSIndexSet).
class KeyedArchiver {
public:
    static QByteArray archivedData(const QVariant &root);
    // Replaces the file atomically; false when it could not be written.
    static bool archiveRootObject(const QVariant &root, const QString &path);

    template <class T>
    static QVariant object(const std::shared_ptr<T> &record)
    {
        return record ? QVariant::fromValue(KeyedObject(record)) : QVariant();
    }

    template <class Range>
    static QVariantList objects(const Range &records)
    {
        QVariantList list;
        for (const auto &record : records)
            list.append(object(record));
        return list;
    }

    // For KeyedCoding::encode. A null value leaves the key out.
    void encodeObject(const QVariant &value, const QString &key);
    // A text without wrapping it in a QVariant: records hold many. A null
    // text leaves the key out.
    void encodeText(const QString &value, const QString &key);
    void encodeInt(qint64 value, const QString &key);

private:
    using Ref = BinaryPlistWriter::Ref;

    KeyedArchiver();
    QByteArrayList finish(const QVariant &root);

    quint64 add(const QVariant &value);
    quint64 addScalar(const QVariant &value);
    quint64 addRecord(const KeyedObject &record);
    quint64 addDate(const QDateTime &date);
    template <class List>
    quint64 addArray(const List &list);
    quint64 addDictionary(const QVariantMap &map);
    quint64 addIndexSet(const IndexSet &indexes);
    quint64 classFor(const QString &name);

    // A keyed object is stored once its members are known: open() takes its
    // uid, put() adds members, close() stores it. Records nest, so the
    // objects being filled form a stack.
    quint64 open();
    void put(const QString &key, Ref value);
    void close(quint64 uid, quint64 classUid);
    quint64 append(Ref object);
    // Equal texts and numbers share one "$objects" entry (the writer gives
    // them one ref), as in the platform's own archives.
    quint64 shared(Ref scalar);
    // The object that refers to uid, made once per uid.
    Ref reference(quint64 uid);

    // The archive is built straight into its binary form: a catalogue of
    // thousands of records has hundreds of thousands of values.
    BinaryPlistWriter writer_;
    // "$objects", by uid.
    std::vector<Ref> objects_;
    // The members (key, value, key, ...) of the objects being filled, innermost
    // last; levels keep their capacity for the next object.
    std::vector<std::vector<Ref>> open_;
    size_t depth_ = 0;
    // By the writer's ref: the uid of a shared scalar, 0 until it has one.
    std::vector<quint32> sharedUids_;
    // By uid: the writer's ref to it, plus one; 0 until made.
    std::vector<Ref> references_;
    QHash<const KeyedCoding *, quint64> recordUids_;
    QHash<QString, quint64> classUids_;
};

} // namespace platform::foundation
