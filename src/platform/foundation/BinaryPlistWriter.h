#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <plist/plist.h>

#include <optional>
#include <vector>

namespace platform::foundation {

// Builds a binary property list ("bplist00") object by object, then writes
// it. Texts are stored once per distinct text; every other object once per
// call. Large keyed archives are built with it directly: libplist's own
// writer slows down sharply with the number of nodes (a catalogue of
// thousands of guides took seconds), and its node tree costs an allocation
// per value.
class BinaryPlistWriter {
public:
    using Ref = quint32;

    Ref text(const QString &value);
    Ref integer(qint64 value);
    Ref real(double value);
    Ref boolean(bool value);
    // Seconds since the property-list reference date (2001-01-01 UTC).
    Ref date(double seconds);
    Ref data(const QByteArray &value);
    Ref uid(quint64 value);
    // Empty containers, filled in any order with the calls below.
    Ref array();
    Ref dictionary();
    void append(Ref array, Ref item);
    // Replaces the value of a key already in the dictionary.
    void insert(Ref dictionary, Ref key, Ref value);

    // The whole property list with root as its top object.
    QByteArray finish(Ref root) const;

    // A libplist tree in binary form; empty when a node has no binary form.
    static QByteArray write(plist_t root);

private:
    enum class Kind : quint8 { Text, Integer, Real, Boolean, Date, Data, Uid, Array, Dictionary };
    struct Object {
        Kind kind;
        quint64 value; // the scalar's bits, or an index into texts_, datas_ or containers_
    };

    Ref add(Kind kind, quint64 value);
    Ref addContainer(Kind kind);
    std::optional<Ref> addNode(plist_t node);

    std::vector<Object> objects_;
    std::vector<QString> texts_;
    QHash<QString, Ref> textRefs_;
    std::vector<QByteArray> datas_;
    // Array items; dictionary keys and values in turn (key, value, key, ...).
    std::vector<std::vector<Ref>> containers_;
};

} // namespace platform::foundation
