#pragma once

#include "platform/foundation/BinaryPlistWriter.h"
#include "platform/foundation/KeyedCoding.h"
#include "platform/foundation/PropertyList.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>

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
    void encodeInt(qint64 value, const QString &key);

private:
    using Ref = BinaryPlistWriter::Ref;

    KeyedArchiver();
    QByteArray finish(const QVariant &root);

    quint64 add(const QVariant &value);
    quint64 addScalar(const QVariant &value);
    quint64 addRecord(const KeyedObject &record);
    quint64 addDate(const QDateTime &date);
    quint64 addArray(const QVariantList &list);
    quint64 addDictionary(const QVariantMap &map);
    quint64 addIndexSet(const IndexSet &indexes);
    quint64 addClass(const QString &name, const QStringList &chain);
    // A new object entry of the given class, filled in by the caller.
    Ref addClassed(const QString &name, const QStringList &chain, quint64 *uid);
    // A new array stored in dictionary under key.
    Ref arrayMember(Ref dictionary, const QString &key);
    void setUid(Ref dictionary, const QString &key, quint64 uid);
    quint64 append(Ref object);

    // The archive is built straight into its binary form: a catalogue of
    // thousands of records has hundreds of thousands of values.
    BinaryPlistWriter writer_;
    Ref objects_;
    quint64 objectCount_ = 0;
    Ref current_ = 0;
    QHash<const KeyedCoding *, quint64> recordUids_;
    QHash<QString, quint64> classUids_;
};

} // namespace platform::foundation
